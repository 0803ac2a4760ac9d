// Test frames that catch every access outside their rows: the frame's last
// byte touches an inaccessible page, so reading or writing past it faults;
// guard bytes fill the padding after every row and a band before the frame,
// so a write there breaks a guard; and under AddressSanitizer the padding and
// the band are poisoned, so reading them stops the test too. Optional
// bottom-up (negative) pitch.
#ifndef TRAVEX_TESTS_SUPPORT_FRAME_H
#define TRAVEX_TESTS_SUPPORT_FRAME_H

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "support/guarded.h"

namespace travex_test {

constexpr uint8_t kGuard = 0xA5;

class Frame {
 public:
  // bytesPerRow bytes of pixels per row, padding guard bytes after each row
  // but the last.
  Frame(int32_t bytesPerRow, int32_t rows, int32_t padding = 7, bool bottomUp = false)
      : rowBytes_(bytesPerRow), rows_(rows), stride_(bytesPerRow + padding) {
    const size_t span =
        rows > 0 ? static_cast<size_t>(stride_) * (rows - 1) + static_cast<size_t>(rowBytes_) : 0;
    block_ = std::make_unique<GuardedBlock>(kBand + span);
    std::memset(block_->innerData(), kGuard, block_->innerSize());
    low_ = block_->data() + kBand;
    pitch_ = bottomUp ? -stride_ : stride_;
    base_ = low_ + (bottomUp && rows > 0 ? static_cast<size_t>(stride_) * (rows - 1) : 0);
    // Everything but the rows is poisoned: the slack and band before them,
    // and the padding between them.
    GuardedBlock::Poison(block_->innerData(), static_cast<size_t>(low_ - block_->innerData()));
    for (int32_t y = 0; y + 1 < rows_; ++y)
      GuardedBlock::Poison(low_ + static_cast<size_t>(stride_) * y + rowBytes_, padding);
  }

  uint8_t* data() { return base_; }
  const uint8_t* data() const { return base_; }
  int32_t pitch() const { return pitch_; }
  int32_t rowBytes() const { return rowBytes_; }
  int32_t rows() const { return rows_; }
  uint8_t* row(int32_t y) { return base_ + static_cast<ptrdiff_t>(pitch_) * y; }
  const uint8_t* row(int32_t y) const { return base_ + static_cast<ptrdiff_t>(pitch_) * y; }

  void Fill(uint8_t v) {
    for (int32_t y = 0; y < rows_; ++y) std::memset(row(y), v, rowBytes_);
  }
  void FillRandom(uint32_t seed) {
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < rows_; ++y)
      for (int32_t x = 0; x < rowBytes_; ++x) row(y)[x] = static_cast<uint8_t>(rng());
  }

  // True when no byte outside the rows' pixels has changed.
  bool GuardsIntact() const {
    const std::vector<uint8_t> mem = Memory();
    const ptrdiff_t start = low_ - block_->innerData();
    for (size_t i = 0; i < mem.size(); ++i) {
      const ptrdiff_t rel = static_cast<ptrdiff_t>(i) - start;
      const bool inRows =
          rel >= 0 && rel < static_cast<ptrdiff_t>(stride_) * rows_ && rel % stride_ < rowBytes_;
      if (!inRows && mem[i] != kGuard) return false;
    }
    return true;
  }

  // The pixel bytes, top row first.
  std::vector<uint8_t> Pixels() const {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < rows_; ++y) out.insert(out.end(), row(y), row(y) + rowBytes_);
    return out;
  }
  // Whole memory, guards included, to prove a refused call wrote nothing.
  std::vector<uint8_t> Memory() const {
    std::vector<uint8_t> out(block_->innerSize());
    CopyUnchecked(out.data(), block_->innerData(), out.size());
    return out;
  }

 private:
  static constexpr size_t kBand = 64;
  int32_t rowBytes_, rows_, stride_, pitch_ = 0;
  std::unique_ptr<GuardedBlock> block_;
  uint8_t* low_ = nullptr;
  uint8_t* base_ = nullptr;
};

}  // namespace travex_test

#endif
