// Per-call scratch memory: one heap block, aligned, released on scope exit.
// Allocation failure is reported, never thrown.
#ifndef TRAVEX_SCALE_SCRATCH_H
#define TRAVEX_SCALE_SCRATCH_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace travex {

class ScratchBuffer {
 public:
  // Obtains at least bytes bytes aligned to align (a power of two); false
  // when the memory cannot be had.
  bool Reserve(size_t bytes, size_t align) {
    if (bytes > SIZE_MAX - align) return false;
    block_.reset(new (std::nothrow) uint8_t[bytes + align]);
    if (!block_) return false;
    const uintptr_t raw = reinterpret_cast<uintptr_t>(block_.get());
    data_ = block_.get() + ((align - (raw & (align - 1))) & (align - 1));
    return true;
  }
  uint8_t* data() const { return data_; }

 private:
  std::unique_ptr<uint8_t[]> block_;
  uint8_t* data_ = nullptr;
};

}  // namespace travex

#endif
