/*
 * Wraps C streams so that input can be inspected before it is consumed and output replaces its
 * destination only when complete. InputFile serves Read from the bytes Peek has buffered before
 * going to the stream. OutputFile writes to a temporary file, which Commit renames into place and
 * the destructor deletes otherwise. The paths of these temporary files are also kept in a global
 * table, from which RemovePendingOutputs can delete them when destructors will not run.
 */
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace travex_tool {
namespace {

// Temporary paths of open outputs, for RemovePendingOutputs(). A fixed table
// of plain strings, so that a signal handler can walk it.
constexpr int kMaxPending = 8;
char g_pending[kMaxPending][4096];
std::atomic<bool> g_pendingUsed[kMaxPending];

// Returns the slot, or -1 if the path is too long or the table is full; such a file is then
// removed only by its OutputFile. The flag is set after the copy, so a handler that sees it finds
// a whole path.
int AddPending(const std::string& path) {
  if (path.size() >= sizeof(g_pending[0])) return -1;
  for (int i = 0; i < kMaxPending; ++i) {
    if (!g_pendingUsed[i].load()) {
      std::memcpy(g_pending[i], path.c_str(), path.size() + 1);
      g_pendingUsed[i].store(true);
      return i;
    }
  }
  return -1;
}

void DropPending(const std::string& path) {
  for (int i = 0; i < kMaxPending; ++i) {
    if (g_pendingUsed[i].load() && path == g_pending[i]) g_pendingUsed[i].store(false);
  }
}

// The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t CreationMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// errno must still be that of the failed call, so callers save or set it after any cleanup.
void ThrowSystemError(const std::string& name, const std::string& what) {
  throw ToolError(name + ": " + what + ": " + std::strerror(errno));
}

void RemovePendingOutputs() {
  for (int i = 0; i < kMaxPending; ++i) {
    if (g_pendingUsed[i].load()) unlink(g_pending[i]);
  }
}

InputFile::InputFile(const std::string& path)
    : name_(path == "-" ? "standard input" : path), file_(stdin), owned_(false) {
  if (path == "-") return;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) ThrowSystemError(name_, "cannot open");
  owned_ = true;
  struct stat st;
  // Opening a directory for reading can succeed and fail only at the first read, so it is rejected
  // here. The stream is closed by hand because a constructor that throws gets no destructor call.
  if (fstat(fileno(file_), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file_);
    errno = EISDIR;
    ThrowSystemError(name_, "cannot read");
  }
}

InputFile::~InputFile() {
  if (owned_) std::fclose(file_);
}

// Peeked bytes still count as remaining: in a 100-byte file, Peek(16) followed by Read of 10
// leaves 90.
int64_t InputFile::RemainingBytes() const {
  struct stat st;
  if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size) - consumed_;
}

size_t InputFile::Read(void* data, size_t n) {
  uint8_t* out = static_cast<uint8_t*>(data);
  const size_t fromPeek = std::min(n, peeked_.size());
  if (fromPeek > 0) {
    std::memcpy(out, peeked_.data(), fromPeek);
    peeked_.erase(peeked_.begin(), peeked_.begin() + static_cast<std::ptrdiff_t>(fromPeek));
  }
  size_t got = fromPeek;
  // After Peek(16), a Read of 20 takes 16 bytes from the buffer and only 4 from the stream.
  if (got < n) {
    got += std::fread(out + got, 1, n - got, file_);
    if (got < n && std::ferror(file_)) ThrowSystemError(name_, "cannot read");
  }
  consumed_ += static_cast<int64_t>(got);
  return got;
}

std::vector<uint8_t> InputFile::Peek(size_t n) {
  if (peeked_.size() < n) {
    const size_t had = peeked_.size();
    peeked_.resize(n);
    const size_t got = std::fread(peeked_.data() + had, 1, n - had, file_);
    if (got < n - had && std::ferror(file_)) ThrowSystemError(name_, "cannot read");
    // Trims the buffer to what arrived, so that padding zeros never pass for file data.
    peeked_.resize(had + got);
  }
  return std::vector<uint8_t>(
      peeked_.begin(), peeked_.begin() + static_cast<std::ptrdiff_t>(std::min(n, peeked_.size())));
}

std::vector<uint8_t> InputFile::ReadAll() {
  std::vector<uint8_t> all;
  uint8_t block[65536];
  for (;;) {
    const size_t got = Read(block, sizeof(block));
    all.insert(all.end(), block, block + got);
    // A short block marks the end. A file of exactly 65536 bytes takes a second Read, which
    // returns 0.
    if (got < sizeof(block)) return all;
  }
}

OutputFile::OutputFile(const std::string& path) : name_(path == "-" ? "standard output" : path) {
  if (path == "-") {
    file_ = stdout;
    owned_ = false;
    return;
  }
  struct stat st;
  const bool exists = stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    ThrowSystemError(name_, "cannot write");
  }
  // Renaming over a device or pipe would replace it with a regular file, so it is opened directly
  // and temp_ stays empty.
  if (exists && !S_ISREG(st.st_mode)) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) ThrowSystemError(name_, "cannot open");
    return;
  }
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) ThrowSystemError(name_, "cannot create");
  // mkstemp creates the file for its owner alone; this gives it the permissions of an ordinarily
  // created file.
  fchmod(fd, CreationMode());
  file_ = fdopen(fd, "wb");
  if (!file_) {
    const int e = errno;
    close(fd);
    unlink(temp.c_str());
    errno = e;
    ThrowSystemError(name_, "cannot create");
  }
  temp_ = temp;
  AddPending(temp_);
}

OutputFile::~OutputFile() {
  if (file_ && owned_) std::fclose(file_);
  if (!temp_.empty()) {
    // Unlinking before dropping the entry leaves no moment at which the file exists untracked.
    unlink(temp_.c_str());
    DropPending(temp_);
  }
}

void OutputFile::Write(const void* data, size_t n) {
  if (std::fwrite(data, 1, n, file_) != n) ThrowSystemError(name_, "cannot write");
}

// Call once, after the last Write. If a step fails, temp_ is still set and the destructor deletes
// the temporary file.
void OutputFile::Commit() {
  if (std::fflush(file_) != 0) ThrowSystemError(name_, "cannot write");
  if (!owned_) return;
  FILE* f = file_;
  // fclose ends the stream even when it reports an error, so the destructor must not see it again.
  file_ = nullptr;
  if (std::fclose(f) != 0) ThrowSystemError(name_, "cannot write");
  if (temp_.empty()) return;
  if (std::rename(temp_.c_str(), name_.c_str()) != 0) ThrowSystemError(name_, "cannot write");
  DropPending(temp_);
  temp_.clear();
}

}  // namespace travex_tool
