// Per-call scratch memory: one block, aligned, released on scope exit.
// Allocation failure is reported, never thrown. Where the block comes from
// is a ScratchAllocator: the library's own aligned allocation unless the
// caller of the internal interface hands another one (a test that makes
// allocation fail on demand).
#ifndef TRAVEX_SCALE_SCRATCH_H
#define TRAVEX_SCALE_SCRATCH_H

#include <cstddef>
#include <cstdint>
#include <new>

namespace travex {

struct ScratchAllocator {
  // At least bytes bytes aligned to align (a power of two), or null.
  void* (*allocate)(void* context, size_t bytes, size_t align);
  // Gives back a block allocate returned, with the same align.
  void (*release)(void* context, void* block, size_t align);
  void* context;
};

inline void* AllocateAligned(void*, size_t bytes, size_t align) {
  return ::operator new[](bytes, std::align_val_t{align}, std::nothrow);
}

inline void ReleaseAligned(void*, void* block, size_t align) {
  ::operator delete[](block, std::align_val_t{align});
}

constexpr ScratchAllocator kDefaultScratchAllocator = {AllocateAligned, ReleaseAligned, nullptr};

class ScratchBuffer {
 public:
  explicit ScratchBuffer(const ScratchAllocator& allocator = kDefaultScratchAllocator)
      : allocator_(allocator) {}
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;
  ~ScratchBuffer() { Release(); }

  // Obtains at least bytes bytes aligned to align (a power of two); false
  // when the memory cannot be had.
  bool Reserve(size_t bytes, size_t align) {
    Release();
    if (bytes == 0) bytes = 1;  // a valid, unique block even for no bytes
    data_ = static_cast<uint8_t*>(allocator_.allocate(allocator_.context, bytes, align));
    align_ = align;
    return data_ != nullptr;
  }
  uint8_t* data() const { return data_; }

 private:
  void Release() {
    if (data_) allocator_.release(allocator_.context, data_, align_);
    data_ = nullptr;
  }

  ScratchAllocator allocator_;
  uint8_t* data_ = nullptr;
  size_t align_ = 0;
};

}  // namespace travex

#endif
