// Memory between two inaccessible pages, for frames that must fault on any
// read or write outside them: the block's last byte (or, on request, its
// first) touches a guard page. Under AddressSanitizer, byte ranges inside
// the block can also be poisoned, so that reading them stops the program.
#ifndef TRAVEX_TESTS_SUPPORT_GUARDED_H
#define TRAVEX_TESTS_SUPPORT_GUARDED_H

#include <sys/mman.h>
#include <unistd.h>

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

class GuardedBlock {
 public:
  enum class Touch { kEnd, kStart };

  explicit GuardedBlock(size_t bytes, Touch touch = Touch::kEnd) : size_(bytes) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t inner = (bytes + page_ - 1) / page_ * page_;
    mapped_ = inner + 2 * page_;
    void* m = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) std::abort();
    map_ = static_cast<uint8_t*>(m);
    if (mprotect(map_, page_, PROT_NONE) != 0 ||
        mprotect(map_ + page_ + inner, page_, PROT_NONE) != 0) {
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
    munmap(map_, mapped_);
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
    if (mprotect(inner_, innerSize_, readOnly ? PROT_READ : PROT_READ | PROT_WRITE) != 0)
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
