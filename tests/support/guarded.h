// Memory between two inaccessible pages, for frames that must fault on any
// read or write outside them: the block's last byte (or, on request, its
// first) touches a guard page. Under AddressSanitizer, byte ranges inside
// the block can also be poisoned, so that reading them stops the program.
#ifndef TRAVEX_TESTS_SUPPORT_GUARDED_H
#define TRAVEX_TESTS_SUPPORT_GUARDED_H

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAVEX_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TRAVEX_TEST_ASAN)
#define TRAVEX_TEST_ASAN 1
#endif
#if defined(TRAVEX_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace travex_test {

// Reads bytes the program itself has poisoned, for checks that must look at
// guard bytes.
#if defined(TRAVEX_TEST_ASAN)
__attribute__((no_sanitize("address")))
#endif
inline void
CopyUnchecked(uint8_t* to, const uint8_t* from, size_t n) {
  for (size_t i = 0; i < n; ++i) to[i] = static_cast<const volatile uint8_t*>(from)[i];
}

// Pages from the system, and their protection: none, read, or read and
// write.
enum class PageAccess { kNone, kRead, kReadWrite };
#if defined(_WIN32)
inline size_t PageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}
inline uint8_t* MapPages(size_t bytes) {
  return static_cast<uint8_t*>(
      VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}
inline bool ProtectPages(uint8_t* p, size_t bytes, PageAccess access) {
  const DWORD flags = access == PageAccess::kNone   ? PAGE_NOACCESS
                      : access == PageAccess::kRead ? PAGE_READONLY
                                                    : PAGE_READWRITE;
  DWORD old;
  return VirtualProtect(p, bytes, flags, &old) != 0;
}
inline void UnmapPages(uint8_t* p, size_t) { VirtualFree(p, 0, MEM_RELEASE); }
#else
inline size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
inline uint8_t* MapPages(size_t bytes) {
  void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return m == MAP_FAILED ? nullptr : static_cast<uint8_t*>(m);
}
inline bool ProtectPages(uint8_t* p, size_t bytes, PageAccess access) {
  const int flags = access == PageAccess::kNone   ? PROT_NONE
                    : access == PageAccess::kRead ? PROT_READ
                                                  : PROT_READ | PROT_WRITE;
  return mprotect(p, bytes, flags) == 0;
}
inline void UnmapPages(uint8_t* p, size_t bytes) { munmap(p, bytes); }
#endif

class GuardedBlock {
 public:
  enum class Touch { kEnd, kStart };

  explicit GuardedBlock(size_t bytes, Touch touch = Touch::kEnd) : size_(bytes) {
    page_ = PageSize();
    const size_t inner = (bytes + page_ - 1) / page_ * page_;
    mapped_ = inner + 2 * page_;
    map_ = MapPages(mapped_);
    if (!map_ || !ProtectPages(map_, page_, PageAccess::kNone) ||
        !ProtectPages(map_ + page_ + inner, page_, PageAccess::kNone)) {
      std::abort();
    }
    inner_ = map_ + page_;
    innerSize_ = inner;
    data_ = touch == Touch::kEnd ? inner_ + inner - bytes : inner_;
  }
  GuardedBlock(const GuardedBlock&) = delete;
  GuardedBlock& operator=(const GuardedBlock&) = delete;
  ~GuardedBlock() {
    Unpoison(inner_, innerSize_);
    UnmapPages(map_, mapped_);
  }

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  // The accessible pages around the block (the block and its slack).
  uint8_t* innerData() const { return inner_; }
  size_t innerSize() const { return innerSize_; }

  // Makes the pages read-only (a write faults) or writable again.
  void SetReadOnly(bool readOnly) {
    // An empty block has no pages to change (and qemu's user mode refuses
    // an mprotect of length 0).
    if (innerSize_ == 0) return;
    if (!ProtectPages(inner_, innerSize_, readOnly ? PageAccess::kRead : PageAccess::kReadWrite))
      std::abort();
  }

  static void Poison(const uint8_t* p, size_t n) {
#if defined(TRAVEX_TEST_ASAN)
    if (n) ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
  }
  static void Unpoison(const uint8_t* p, size_t n) {
#if defined(TRAVEX_TEST_ASAN)
    if (n) ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
  }

 private:
  size_t page_ = 0, mapped_ = 0, size_ = 0, innerSize_ = 0;
  uint8_t* map_ = nullptr;
  uint8_t* inner_ = nullptr;
  uint8_t* data_ = nullptr;
};

}  // namespace travex_test

#endif
