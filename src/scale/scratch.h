// Per-call scratch memory: one block, aligned, released on scope exit.
// Allocation failure is reported, never thrown. A block that fits the
// buffer's own fixed area (on the stack of the call that holds the buffer)
// is taken from there, so small calls allocate nothing. Larger blocks come
// from a ScratchAllocator: the library's own aligned allocation unless the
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
  // allocator is referred to, not copied: it outlives the buffer.
  explicit ScratchBuffer(const ScratchAllocator& allocator = kDefaultScratchAllocator)
      : allocator_(allocator) {}
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;
  ~ScratchBuffer() { Release(); }

  // Bytes of the fixed area, aligned to kLocalAlign.
  static constexpr size_t kLocalBytes = 8192;
  static constexpr size_t kLocalAlign = 64;

  // Obtains at least bytes bytes aligned to align (a power of two); false
  // when the memory cannot be had.
  bool Reserve(size_t bytes, size_t align) {
    Release();
    if (bytes <= kLocalBytes && align <= kLocalAlign) {
      data_ = local_;
      return true;
    }
    data_ = static_cast<uint8_t*>(allocator_.allocate(allocator_.context, bytes, align));
    align_ = align;
    return data_ != nullptr;
  }
  uint8_t* data() const { return data_; }

 private:
  void Release() {
    if (data_ && data_ != local_) allocator_.release(allocator_.context, data_, align_);
    data_ = nullptr;
  }

  alignas(kLocalAlign) uint8_t local_[kLocalBytes];
  const ScratchAllocator& allocator_;  // outlives the buffer
  uint8_t* data_ = nullptr;
  size_t align_ = 0;
};

}  // namespace travex

#endif
