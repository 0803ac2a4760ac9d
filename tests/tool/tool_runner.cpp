#include "tool_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tool_test {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Ran RunProgram(const std::string& program, const std::vector<std::string>& args,
               const RunOptions& options) {
  // mkstemp replaces the X's in place, so these must be writable arrays. Files let the parent wait
  // first and read later; a pipe nobody reads would fill up and block the child.
  char outName[] = "/tmp/travex-tool-out-XXXXXX", errName[] = "/tmp/travex-tool-err-XXXXXX";
  const int outFd = mkstemp(outName), errFd = mkstemp(errName);
  if (outFd < 0 || errFd < 0) throw std::runtime_error("mkstemp failed");
  const pid_t pid = fork();
  if (pid == 0) {
    const int in =
        open(options.stdinPath.empty() ? "/dev/null" : options.stdinPath.c_str(), O_RDONLY);
    const int out = options.stdoutPath.empty()
                        ? outFd
                        : open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and stdio buffers copied from the parent by fork, which would
    // otherwise run or be flushed twice.
    if (in < 0 || out < 0) _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(errFd, 2);
    if (options.fileSizeLimit > 0) {
      // Set after the files are opened and kept across execv, so it also bounds the captured
      // output.
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                         static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(outFd);
  close(errFd);
  // A child killed by signal 9 gives 128 + 9 = 137.
  Ran ran{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), Slurp(outName),
          Slurp(errName)};
  unlink(outName);
  unlink(errName);
  return ran;
}

Ran Tool(const std::vector<std::string>& args, const RunOptions& options) {
  return RunProgram(TRAVEX_TOOL, args, options);
}

std::string Ffmpeg() {
  const std::string path = TRAVEX_FFMPEG;
  return !path.empty() && access(path.c_str(), X_OK) == 0 ? path : "";
}

TempDir::TempDir() {
  char name[] = "/tmp/travex-tool-test-XXXXXX";
  if (!mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
  path_ = name;
}

TempDir::~TempDir() { std::filesystem::remove_all(path_); }

std::vector<std::string> TempDir::Entries() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path_))
    names.push_back(e.path().filename().string());
  return names;
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

Bytes Picture(int width, int height, int channels, int seed) {
  Bytes p(static_cast<size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        // The value stays within 128 - 120 = 8 and 128 + 120 = 248, so the clamp below does not
        // flatten any part.
        const double v = 128 + 90 * std::sin(0.11 * x * (c + 1) + 0.07 * y + seed) +
                         30 * std::cos(0.05 * (x + 2 * y) * (3 - c % 3));
        p[(static_cast<size_t>(y) * width + x) * channels + c] =
            static_cast<uint8_t>(std::lround(std::fmin(255, std::fmax(0, v))));
      }
    }
  }
  return p;
}

Bytes PictureStream(int width, int height, int channels, int frames, int seedStep) {
  Bytes all;
  for (int i = 0; i < frames; ++i) {
    const Bytes f = Picture(width, height, channels, seedStep * i);
    all.insert(all.end(), f.begin(), f.end());
  }
  return all;
}

int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

Bytes Pnm(int width, int height, const Bytes& pixels, int channels) {
  const std::string header = std::string(channels == 1 ? "P5" : "P6") + "\n" +
                             std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  Bytes out(header.begin(), header.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

double MeanDifference(const Bytes& a, const Bytes& b) {
  // Unequal lengths or empty input give a huge difference, so a missing output file fails a
  // tolerance check instead of passing as equal.
  if (a.size() != b.size() || a.empty()) return 1e9;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

}  // namespace tool_test
