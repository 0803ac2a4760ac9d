// Test frames with guard bytes: padding after every row, a guard band
// before and after the frame, and optional bottom-up (negative) pitch, so
// that a write outside the rows is caught.
#ifndef TRAVEX_TESTS_SUPPORT_FRAME_H
#define TRAVEX_TESTS_SUPPORT_FRAME_H

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace travex_test {

constexpr uint8_t kGuard = 0xA5;

class Frame {
 public:
  // bytesPerRow bytes of pixels per row, padding guard bytes after each.
  Frame(int32_t bytesPerRow, int32_t rows, int32_t padding = 7, bool bottomUp = false)
      : rowBytes_(bytesPerRow), rows_(rows), stride_(bytesPerRow + padding) {
    mem_.assign(static_cast<size_t>(stride_) * rows + 2 * kBand, kGuard);
    pitch_ = bottomUp ? -stride_ : stride_;
    base_ = mem_.data() + kBand + (bottomUp ? static_cast<size_t>(stride_) * (rows - 1) : 0);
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
    for (size_t i = 0; i < mem_.size(); ++i) {
      const ptrdiff_t rel = static_cast<ptrdiff_t>(i) - kBand;
      const bool inRows =
          rel >= 0 && rel < static_cast<ptrdiff_t>(stride_) * rows_ && rel % stride_ < rowBytes_;
      if (!inRows && mem_[i] != kGuard) return false;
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
  const std::vector<uint8_t>& Memory() const { return mem_; }

 private:
  static constexpr ptrdiff_t kBand = 64;
  int32_t rowBytes_, rows_, stride_, pitch_ = 0;
  std::vector<uint8_t> mem_;
  uint8_t* base_ = nullptr;
};

}  // namespace travex_test

#endif
