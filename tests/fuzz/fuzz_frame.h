// Frames of the fuzz target, laid out as the header documents them (packed
// rows; planar frames with their two chroma planes after the luma plane,
// at half the pitch by an arithmetic shift) and placed between guard pages
// with every byte between the rows poisoned, so that any access outside the
// rows stops the run.
#ifndef TRAVEX_TESTS_FUZZ_FUZZ_FRAME_H
#define TRAVEX_TESTS_FUZZ_FUZZ_FRAME_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/call_input.h"
#include "support/guarded.h"

namespace travex_fuzz {

inline bool IsPlanar(FourCC c) { return c == FOURCC_I420 || c == FOURCC_YV12; }

// Bytes of a row of n pixels (the luma row for planar codes). Codes the
// library does not know get 4 bytes a pixel: their calls are refused.
inline int64_t RowBytes(FourCC c, int64_t n) {
  switch (c) {
    case FOURCC_BGR3:
    case FOURCC_RGB3:
      return 3 * n;
    case FOURCC_G565:
    case FOURCC_G555:
    case FOURCC_YUYV:
    case FOURCC_UYVY:
      return 2 * n;
    case FOURCC_GRAY:
    case FOURCC_LUT8:
    case FOURCC_I420:
    case FOURCC_YV12:
      return n;
    default:
      return 4 * n;
  }
}

inline bool SizeOk(int32_t v) { return v >= 1 && v <= 65536; }

// No frame holds more than this many bytes of rows, so every input runs fast.
constexpr int64_t kMaxFrameBytes = 1 << 16;

struct Row {
  int64_t offset;  // from the base address
  int64_t bytes;
  int32_t pixels;
};

// The rows of a frame: the frame's sizes, its pitch and, for planar codes,
// its three planes. Sizes out of range give no rows (the call must be
// refused before it touches the frame).
struct FrameShape {
  FourCC code;
  int32_t width, height, pitch;
  std::vector<Row> rows;
};

inline FrameShape ShapeOf(const FrameSpec& s) {
  FrameShape f{s.code, s.width, s.height, 0, {}};
  if (!SizeOk(s.width) || !SizeOk(s.height)) return f;
  const int64_t rowBytes = RowBytes(s.code, s.width);
  // Keep the frame small: fewer rows for wide frames.
  const int64_t room = std::max<int64_t>(1, kMaxFrameBytes / (rowBytes + s.padding));
  f.height = static_cast<int32_t>(std::min<int64_t>(s.height, room));
  const bool padded =
      s.pitchKind == PitchKind::kPadded || s.pitchKind == PitchKind::kBottomUpPadded;
  const int64_t stride = rowBytes + (padded ? s.padding : 0);
  const bool bottomUp =
      s.pitchKind == PitchKind::kBottomUp || s.pitchKind == PitchKind::kBottomUpPadded;
  f.pitch = s.pitchKind == PitchKind::kZero ? 0 : static_cast<int32_t>(bottomUp ? -stride : stride);
  for (int32_t y = 0; y < f.height; ++y)
    f.rows.push_back({int64_t{f.pitch} * y, rowBytes, f.width});
  if (IsPlanar(s.code)) {
    const int32_t cw = f.width >> 1, ch = f.height >> 1, cp = f.pitch >> 1;
    int64_t plane = int64_t{f.pitch} * f.height;
    for (int p = 0; p < 2; ++p, plane += int64_t{cp} * ch) {
      for (int32_t y = 0; y < ch && cw > 0; ++y)
        f.rows.push_back({plane + int64_t{cp} * y, cw, cw});
    }
  }
  return f;
}

// A small fast generator for frame contents.
inline uint32_t NextRandom(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// A frame in guarded memory. Its rows hold contents made from seed; every
// other byte of the block holds pad and is poisoned.
class FuzzFrame {
 public:
  FuzzFrame(const FrameShape& shape, uint32_t seed, uint8_t kind, uint8_t pad, bool touchStart)
      : shape_(shape) {
    int64_t lo = 0, hi = 0;
    for (const Row& r : shape.rows) {
      lo = std::min(lo, r.offset);
      hi = std::max(hi, r.offset + r.bytes);
    }
    block_ = std::make_unique<travex_test::GuardedBlock>(
        static_cast<size_t>(hi - lo), touchStart ? travex_test::GuardedBlock::Touch::kStart
                                                 : travex_test::GuardedBlock::Touch::kEnd);
    base_ = block_->data() - lo;
    inRow_.assign(block_->size(), 0);
    for (const Row& r : shape.rows)
      std::fill_n(inRow_.begin() + (r.offset - lo), r.bytes, uint8_t{1});
    uint8_t* d = block_->data();
    std::memset(d, pad, inRow_.size());
    uint32_t s = seed | 1;
    const uint8_t v = static_cast<uint8_t>(seed);
    for (const Row& r : shape.rows) {
      uint8_t* row = base_ + r.offset;
      for (int64_t i = 0; i < r.bytes; ++i) {
        row[i] = kind == 0   ? static_cast<uint8_t>(NextRandom(s))
                 : kind == 1 ? v
                             : static_cast<uint8_t>(v + (i >> (kind - 1)));
      }
    }
    for (size_t i = 0; i < inRow_.size();) {
      size_t j = i;
      while (j < inRow_.size() && inRow_[j] == inRow_[i]) ++j;
      if (!inRow_[i]) travex_test::GuardedBlock::Poison(d + i, j - i);
      i = j;
    }
  }

  uint8_t* base() const { return base_; }
  const FrameShape& shape() const { return shape_; }
  void SetReadOnly() { block_->SetReadOnly(true); }

  // Every byte of the block, padding included.
  std::vector<uint8_t> Snapshot() const {
    std::vector<uint8_t> out(block_->size());
    travex_test::CopyUnchecked(out.data(), block_->data(), out.size());
    return out;
  }
  // The bytes of the rows, in row order.
  std::vector<uint8_t> Rows() const {
    std::vector<uint8_t> out;
    for (const Row& r : shape_.rows)
      out.insert(out.end(), base_ + r.offset, base_ + r.offset + r.bytes);
    return out;
  }
  // True when no byte outside the rows differs from the snapshot.
  bool PaddingAsIn(const std::vector<uint8_t>& before) const {
    const std::vector<uint8_t> now = Snapshot();
    for (size_t i = 0; i < now.size(); ++i)
      if (!inRow_[i] && now[i] != before[i]) return false;
    return true;
  }

 private:
  FrameShape shape_;
  std::unique_ptr<travex_test::GuardedBlock> block_;
  uint8_t* base_ = nullptr;
  std::vector<uint8_t> inRow_;
};

}  // namespace travex_fuzz

#endif
