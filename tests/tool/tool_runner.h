// Running the tool's binary as a user does, and the files its tests need.
#ifndef TRAVEX_TESTS_TOOL_TOOL_RUNNER_H
#define TRAVEX_TESTS_TOOL_TOOL_RUNNER_H

#include <cstdint>
#include <string>
#include <vector>

namespace tool_test {

using Bytes = std::vector<uint8_t>;

struct Ran {
  int status;  // exit status, or 128 + signal
  std::string out, err;
};

struct RunOptions {
  std::string stdinPath;   // empty: /dev/null
  std::string stdoutPath;  // empty: captured into Ran::out
  long fileSizeLimit = 0;  // bytes; 0: none
};

// Runs program with args.
Ran RunProgram(const std::string& program, const std::vector<std::string>& args,
               const RunOptions& options = {});
// Runs the tool.
Ran Tool(const std::vector<std::string>& args, const RunOptions& options = {});
// The ffmpeg binary, or empty when it is not installed.
std::string Ffmpeg();

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);
bool Exists(const std::string& path);

// A smooth picture with some detail: width x height pixels of `channels`
// bytes; seed makes frames of a stream differ.
Bytes Picture(int width, int height, int channels, int seed = 0);
// PPM (channels 3, stored R, G, B) or PGM (channels 1).
Bytes Pnm(int width, int height, const Bytes& pixels, int channels);
// A raw stream of frames pictures, frame i made with seed seedStep * i, so
// that each differs.
Bytes PictureStream(int width, int height, int channels, int frames, int seedStep);

// The lines of s (its newline characters).
int Lines(const std::string& s);

// Mean absolute difference of two equally long byte strings.
double MeanDifference(const Bytes& a, const Bytes& b);

}  // namespace tool_test

#endif
