#include "files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>

namespace travex_tool {
namespace {

// Temporary paths of open outputs, for RemovePendingOutputs(). A fixed table
// of plain strings, so that a signal handler can walk it.
constexpr int kMaxPending = 8;
char g_pending[kMaxPending][4096];
std::atomic<bool> g_pendingUsed[kMaxPending];
// The signals whose handler removes them.
sigset_t g_handledSignals;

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

// Inputs mapped into memory, for the SIGBUS handler: where each lies, and
// whether the handler has put zeros in for pages its file lost.
struct MappedInput {
  std::atomic<uintptr_t> base{0};
  std::atomic<size_t> size{0};
  std::atomic<bool> patched{false};
};
constexpr int kMaxMapped = 4;
MappedInput g_mapped[kMaxMapped];
struct sigaction g_busBefore;  // SIGBUS's action before the handler's
uintptr_t g_pageSize = 4096;
std::once_flag g_busOnce;

// A read of a mapped input past the end its file has now gives SIGBUS: the
// pages from there to the mapping's end become zeros and the read goes on.
// Any other SIGBUS gets the action there was before.
void OnBus(int sig, siginfo_t* info, void* /*context*/) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (MappedInput& m : g_mapped) {
    const uintptr_t base = m.base.load();
    const size_t size = m.size.load();
    if (info->si_code <= 0 || base == 0 || at < base || at - base >= size) continue;
    const uintptr_t page = at & ~(g_pageSize - 1);
    if (mmap(reinterpret_cast<void*>(page), base + size - page, PROT_READ,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      m.patched.store(true);
      return;
    }
  }
  sigaction(SIGBUS, &g_busBefore, nullptr);
  // A fault happens again on return, now under that action; a signal sent
  // is sent again.
  if (info->si_code <= 0) raise(sig);
}

void InstallBusHandler() {
  g_pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_sigaction = OnBus;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &g_busBefore);
}

// A read of a stream that waits until the stream has data or the interrupt
// pipe a byte.
struct InterruptibleStream {
  int fd, interrupt;
};

ssize_t ReadInterruptible(void* cookie, char* data, size_t n) {
  const InterruptibleStream* s = static_cast<const InterruptibleStream*>(cookie);
  for (;;) {
    pollfd fds[2] = {{s->fd, POLLIN, 0}, {s->interrupt, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (fds[1].revents != 0) {
      errno = ECANCELED;
      return -1;
    }
    const ssize_t r = read(s->fd, data, n);
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return r;
  }
}

int CloseInterruptible(void* cookie) {
  delete static_cast<InterruptibleStream*>(cookie);
  return 0;
}

void OnSignal(int sig) {
  RemovePendingOutputs();
  // The handler was installed to reset itself: raised again, the signal
  // ends the process as it would have.
  raise(sig);
}

// The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t CreationMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The file a path leads to through its symbolic links; the path itself when
// it is no link (or names nothing yet).
std::string FollowLinks(const std::string& name, std::string path) {
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char link[PATH_MAX];
    const ssize_t n = hops < 40 ? readlink(path.c_str(), link, sizeof(link)) : -1;
    if (hops >= 40) errno = ELOOP;
    if (n < 0 || static_cast<size_t>(n) >= sizeof(link)) {
      if (n >= 0) errno = ENAMETOOLONG;
      ThrowSystemError(name, "cannot write");
    }
    const std::string to(link, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
  }
}

// Copies the whole of `from` over `to` from its start and cuts `to` there.
bool CopyOver(int from, int to) {
  if (lseek(from, 0, SEEK_SET) != 0) return false;
  char block[1 << 16];
  off_t at = 0;
  for (;;) {
    const ssize_t n = read(from, block, sizeof(block));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = pwrite(to, block + done, static_cast<size_t>(n - done), at);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
      at += w;
    }
  }
  return ftruncate(to, at) == 0;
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

void RemovePendingOutputsOnSignals() {
  sigemptyset(&g_handledSignals);
  // The signals whose default action ends the process; SIGKILL and SIGSTOP
  // cannot be caught.
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                              SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                              SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPOLL
  signals.push_back(SIGPOLL);
#endif
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGRTMIN
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
#endif
  for (int sig : signals) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    if (sigaction(sig, &action, nullptr) == 0) sigaddset(&g_handledSignals, sig);
  }
}

InputFile::InputFile(const std::string& path)
    : name_(path == "-" ? "standard input" : path), file_(stdin), owned_(false), fd_(-1) {
  if (path == "-") {
    struct stat st;
    if (fstat(STDIN_FILENO, &st) == 0 && !S_ISREG(st.st_mode)) OpenInterruptible();
    return;
  }
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) ThrowSystemError(name_, "cannot open");
  owned_ = true;
  fd_ = fileno(file_);
  struct stat st;
  if (fstat(fileno(file_), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file_);
    errno = EISDIR;
    ThrowSystemError(name_, "cannot read");
  }
}

InputFile::InputFile(FILE* file, std::string name)
    : name_(std::move(name)), file_(file), owned_(false), fd_(-1) {}

// Standard input read through a stream whose reads Interrupt() can end;
// as it was when the system refuses what that needs.
void InputFile::OpenInterruptible() {
  if (pipe2(interrupt_, O_CLOEXEC | O_NONBLOCK) != 0) {
    interrupt_[0] = interrupt_[1] = -1;
    return;
  }
  InterruptibleStream* cookie = new (std::nothrow) InterruptibleStream{STDIN_FILENO, interrupt_[0]};
  FILE* f =
      cookie ? fopencookie(cookie, "rb", {ReadInterruptible, nullptr, nullptr, CloseInterruptible})
             : nullptr;
  if (f) {
    file_ = f;
    owned_ = true;
    return;
  }
  delete cookie;
  close(interrupt_[0]);
  close(interrupt_[1]);
  interrupt_[0] = interrupt_[1] = -1;
}

InputFile::~InputFile() {
  if (owned_) std::fclose(file_);
  for (int fd : interrupt_) {
    if (fd >= 0) close(fd);
  }
  if (map_) {
    g_mapped[mapSlot_].base.store(0);
    munmap(const_cast<uint8_t*>(map_), mapSize_);
    g_mapped[mapSlot_].size.store(0);
    g_mapped[mapSlot_].patched.store(false);
  }
}

void InputFile::Interrupt() {
  if (interrupt_[1] < 0) return;
  const char byte = 1;
  if (write(interrupt_[1], &byte, 1) < 0) {
    // Full already: a byte is there.
  }
}

bool InputFile::Map() {
  struct stat st;
  if (map_ || !ReadsAt() || fstat(fd_, &st) != 0 || st.st_size <= 0) return map_ != nullptr;
  int slot = 0;
  while (slot < kMaxMapped && g_mapped[slot].base.load() != 0) ++slot;
  const size_t size = static_cast<size_t>(st.st_size);
  if (slot == kMaxMapped || static_cast<off_t>(size) != st.st_size) return false;
  std::call_once(g_busOnce, InstallBusHandler);
  void* at = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd_, 0);
  if (at == MAP_FAILED) return false;
  g_mapped[slot].patched.store(false);
  g_mapped[slot].size.store(size);
  g_mapped[slot].base.store(reinterpret_cast<uintptr_t>(at));
  map_ = static_cast<const uint8_t*>(at);
  mapSize_ = size;
  mapSlot_ = slot;
  return true;
}

int64_t InputFile::SizeNow() const {
  struct stat st;
  return fd_ >= 0 && fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

const uint8_t* InputFile::MappedAt(int64_t offset, size_t n) const {
  if (!map_ || offset < 0 || static_cast<uint64_t>(offset) > mapSize_ ||
      n > mapSize_ - static_cast<size_t>(offset))
    return nullptr;
  return map_ + offset;
}

void InputFile::Release(const uint8_t* data, size_t n) {
  // In steps of many frames (each costs the other threads a flush of their
  // address translations), whole pages only: the next frame may start in
  // the last one. Dropping pages still read would only cost a fault.
  constexpr uintptr_t kStep = uintptr_t{32} << 20;
  const uintptr_t base = reinterpret_cast<uintptr_t>(map_);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + n) & ~(g_pageSize - 1);
  if (!map_ || end < base + releasedTo_ + kStep) return;
  madvise(const_cast<uint8_t*>(map_) + releasedTo_, end - base - releasedTo_, MADV_DONTNEED);
  releasedTo_ = end - base;
}

void InputFile::CheckMapping() const {
  if (map_ && g_mapped[mapSlot_].patched.load())
    throw ToolError(name_ + ": the file shrank while it was read");
}

int64_t InputFile::RemainingBytes() const {
  struct stat st;
  const int fd = fileno(file_);
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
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

size_t InputFile::ReadAppend(std::vector<uint8_t>* bytes, size_t n) {
  const size_t had = bytes->size();
  const int64_t left = RemainingBytes();
  size_t step = n;
  if (bytes->capacity() - had < n && !(left >= 0 && static_cast<uint64_t>(left) >= n))
    step = std::min(n, std::max<size_t>(had, size_t{1} << 16));
  size_t got = 0;
  try {
    while (got < n) {
      bytes->resize(had + got + step);
      const size_t r = Read(bytes->data() + had + got, step);
      got += r;
      if (r < step) break;
      // Twice as much again: reallocation stays a small share of the work.
      step = std::min(n - got, std::max(step, had + got));
    }
  } catch (const std::bad_alloc&) {
    ThrowNoMemory(n);
  }
  bytes->resize(had + got);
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

bool InputFile::Is(const std::string& path) const {
  struct stat mine, other;
  const int fd = fileno(file_);
  return fd >= 0 && fstat(fd, &mine) == 0 && S_ISREG(mine.st_mode) &&
         stat(path.c_str(), &other) == 0 && mine.st_dev == other.st_dev &&
         mine.st_ino == other.st_ino;
}

bool InputFile::ReadsAt() const {
  struct stat st;
  return fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

void InputFile::Skip(int64_t n) {
  const int64_t fromPeek = std::min<int64_t>(n, static_cast<int64_t>(peeked_.size()));
  peeked_.erase(peeked_.begin(), peeked_.begin() + static_cast<std::ptrdiff_t>(fromPeek));
  if (n > fromPeek && fseeko(file_, static_cast<off_t>(n - fromPeek), SEEK_CUR) != 0)
    ThrowSystemError(name_, "cannot read");
  consumed_ += n;
}

void InputFile::SizeFor(std::vector<uint8_t>* bytes, size_t n) const {
  try {
    bytes->resize(n);
  } catch (const std::bad_alloc&) {
    ThrowNoMemory(n);
  }
}

void InputFile::ThrowNoMemory(size_t n) const {
  throw ToolError(name_ + ": not enough memory for the " + std::to_string(n) +
                  " bytes to read next");
}

size_t InputFile::ReadAt(int64_t offset, void* data, size_t n) const {
  uint8_t* out = static_cast<uint8_t*>(data);
  size_t got = 0;
  while (got < n) {
    const ssize_t r = pread(fd_, out + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ThrowSystemError(name_, "cannot read");
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

void RefuseInputAsOutput(const InputFile& in, const std::string& outPath) {
  if (outPath != "-" && in.Is(outPath))
    throw ToolError(outPath + ": is the input (" + in.name() +
                    "); write the output to another file");
}

OutputFile::OutputFile(const std::string& path) : name_(path == "-" ? "standard output" : path) {
  if (path == "-") {
    file_ = stdout;
    owned_ = false;
    return;
  }
  target_ = FollowLinks(name_, path);
  struct stat st;
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    ThrowSystemError(name_, "cannot write");
  }
  if (exists && !S_ISREG(st.st_mode)) {
    file_ = std::fopen(target_.c_str(), "wb");
    if (!file_) ThrowSystemError(name_, "cannot open");
    return;
  }
  if (exists) {
    // The rule of opening it for writing decides whether it may be replaced.
    const int fd = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) ThrowSystemError(name_, "cannot write");
    if (st.st_nlink > 1) {
      inPlace_ = fd;
    } else {
      close(fd);
    }
  }
  std::string temp = target_ + ".XXXXXX";
  // Made and listed for the signal handlers with their signals held back,
  // so that no signal comes between the two.
  sigset_t held;
  pthread_sigmask(SIG_BLOCK, &g_handledSignals, &held);
  const int fd = mkstemp(temp.data());
  const int made = errno;
  if (fd >= 0) AddPending(temp);
  pthread_sigmask(SIG_SETMASK, &held, nullptr);
  if (fd >= 0) {
    if (exists && inPlace_ < 0) {
      // Ownership first: a change of owner clears the set-user-ID bits.
      if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Only a privileged user may give a file away; the mode is kept anyway.
      }
      fchmod(fd, st.st_mode & 07777);
    } else if (!exists) {
      fchmod(fd, CreationMode());
    }
    file_ = fdopen(fd, inPlace_ >= 0 ? "w+b" : "wb");
  }
  if (!file_) {
    const int e = fd < 0 ? made : errno;
    if (fd >= 0) {
      close(fd);
      unlink(temp.c_str());
      DropPending(temp);
    }
    if (inPlace_ >= 0) close(inPlace_);
    errno = e;
    ThrowSystemError(name_, "cannot create");
  }
  temp_ = temp;
}

OutputFile::~OutputFile() {
  if (file_ && owned_) std::fclose(file_);
  if (inPlace_ >= 0) close(inPlace_);
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    DropPending(temp_);
  }
}

void OutputFile::Write(const void* data, size_t n) {
  if (std::fwrite(data, 1, n, file_) != n) ThrowSystemError(name_, "cannot write");
}

void OutputFile::Commit() {
  if (std::fflush(file_) != 0) ThrowSystemError(name_, "cannot write");
  if (!owned_) return;
  const bool inPlace = inPlace_ >= 0;
  if (inPlace) {
    const bool copied = CopyOver(fileno(file_), inPlace_);
    const int e = errno;
    const int fd = inPlace_;
    inPlace_ = -1;
    if (close(fd) != 0 || !copied) {
      if (!copied) errno = e;
      ThrowSystemError(name_, "cannot write");
    }
  }
  FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) ThrowSystemError(name_, "cannot write");
  if (temp_.empty()) return;
  if (inPlace) {
    unlink(temp_.c_str());
  } else if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ThrowSystemError(name_, "cannot write");
  }
  DropPending(temp_);
  temp_.clear();
}

}  // namespace travex_tool
