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
#include <utility>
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
constexpr int64_t kMaxFrameBytes = 1 << 15;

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

// The contents of a frame's block, made once per input: the rows from a
// seed, and the gaps between them (the block's bytes outside every row).
struct FrameImage {
  FrameShape shape;
  int64_t low = 0;                              // block start, from the base
  std::vector<uint8_t> bytes;                   // the block, gaps zero
  std::vector<std::pair<size_t, size_t>> gaps;  // [begin, end) in the block
};

inline FrameImage MakeImage(const FrameShape& shape, uint32_t seed, uint8_t kind) {
  FrameImage im{shape, 0, {}, {}};
  int64_t hi = 0;
  std::vector<std::pair<int64_t, int64_t>> spans;
  for (const Row& r : shape.rows) {
    im.low = std::min(im.low, r.offset);
    hi = std::max(hi, r.offset + r.bytes);
    spans.push_back({r.offset, r.offset + r.bytes});
  }
  im.bytes.assign(static_cast<size_t>(hi - im.low), 0);
  uint32_t s = seed | 1;
  const uint8_t v = static_cast<uint8_t>(seed);
  for (const Row& r : shape.rows) {
    uint8_t* row = im.bytes.data() + (r.offset - im.low);
    for (int64_t i = 0; i < r.bytes; ++i) {
      row[i] = kind == 0   ? static_cast<uint8_t>(NextRandom(s))
               : kind == 1 ? v
                           : static_cast<uint8_t>(v + (i >> (kind - 1)));
    }
  }
  std::sort(spans.begin(), spans.end());
  int64_t at = im.low;
  for (const auto& sp : spans) {
    if (sp.first > at) im.gaps.push_back({size_t(at - im.low), size_t(sp.first - im.low)});
    at = std::max(at, sp.second);
  }
  return im;
}

// The bytes of an image's rows, in row order.
inline std::vector<uint8_t> ImageRows(const FrameImage& im) {
  std::vector<uint8_t> out;
  for (const Row& r : im.shape.rows) {
    const uint8_t* row = im.bytes.data() + (r.offset - im.low);
    out.insert(out.end(), row, row + r.bytes);
  }
  return out;
}

// A frame in guarded memory: the image's rows, every gap holding pad and
// poisoned.
class FuzzFrame {
 public:
  FuzzFrame(const FrameImage& image, uint8_t pad, bool touchStart) : image_(image) {
    block_ = std::make_unique<travex_test::GuardedBlock>(
        image.bytes.size(), touchStart ? travex_test::GuardedBlock::Touch::kStart
                                       : travex_test::GuardedBlock::Touch::kEnd);
    base_ = block_->data() - image.low;
    uint8_t* d = block_->data();
    if (!image.bytes.empty()) std::memcpy(d, image.bytes.data(), image.bytes.size());
    for (const auto& g : image.gaps) {
      std::memset(d + g.first, pad, g.second - g.first);
      travex_test::GuardedBlock::Poison(d + g.first, g.second - g.first);
    }
  }

  uint8_t* base() const { return base_; }
  void SetReadOnly() { block_->SetReadOnly(true); }

  // The bytes of the rows, in row order.
  std::vector<uint8_t> Rows() const {
    std::vector<uint8_t> out;
    for (const Row& r : image_.shape.rows)
      out.insert(out.end(), base_ + r.offset, base_ + r.offset + r.bytes);
    return out;
  }
  // The bytes of the gaps.
  std::vector<uint8_t> Gaps() const {
    std::vector<uint8_t> out;
    for (const auto& g : image_.gaps) {
      const size_t n = out.size();
      out.resize(n + g.second - g.first);
      travex_test::CopyUnchecked(out.data() + n, block_->data() + g.first, g.second - g.first);
    }
    return out;
  }

 private:
  const FrameImage& image_;
  std::unique_ptr<travex_test::GuardedBlock> block_;
  uint8_t* base_ = nullptr;
};

}  // namespace travex_fuzz

#endif
