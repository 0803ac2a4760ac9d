// Planar 4:2:0 frames: three planes, each scaled by the single-plane kernel.
#include "scale/planar420.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "api/options.h"
#include "kernel_check.h"
#include "support/kernels.h"

namespace travex {
namespace {

using travex_test::Bytes;
using travex_test::FrameOf;
using travex_test::RunChecked;
using travex_test::Shape;

// Fills the whole allocation before the pixels go in, so an untouched destination plane holds this
// value too, and GuardsIntact looks just at bytes outside the planes.
constexpr uint8_t kGuard = 0xA5;

// A planar frame laid out as the library locates its planes: luma at the
// base, the first chroma plane pitch x frameHeight bytes on, the second
// (pitch >> 1) x (frameHeight >> 1) bytes after that. Every byte outside
// the three planes is a guard.
class PlanarFrame {
 public:
  // A frameHeight of 0 stands for height. It moves the chroma planes, while height alone decides
  // how many rows each plane has.
  PlanarFrame(int32_t pitch, int32_t width, int32_t height, int32_t frameHeight = 0)
      : pitch_(pitch),
        width_(width),
        height_(height),
        frameHeight_(frameHeight ? frameHeight : height) {
    // Starting both bounds at 0 keeps base_ inside the buffer for either sign of pitch. With a
    // negative pitch the rows run downward in memory: pitch -22 at 18x10 gives lo = -319 (last row
    // of the second chroma plane) and hi = 18.
    int64_t lo = 0, hi = 0;
    for (int p = 0; p < 3; ++p) {
      for (int32_t y = 0; y < Height(p); ++y) {
        lo = std::min(lo, RowOffset(p, y));
        hi = std::max(hi, RowOffset(p, y) + Width(p));
      }
    }
    mem_.assign(static_cast<size_t>(hi - lo + 2 * kBand), kGuard);
    // Subtracting lo puts the lowest plane byte exactly kBand into the buffer. For lo = -319 the
    // base lands at index 383.
    base_ = mem_.data() + kBand - lo;
  }

  uint8_t* data() { return base_; }
  int32_t pitch() const { return pitch_; }
  int32_t Width(int p) const { return p ? width_ >> 1 : width_; }
  int32_t Height(int p) const { return p ? height_ >> 1 : height_; }
  int32_t Pitch(int p) const { return p ? pitch_ >> 1 : pitch_; }
  // Works in 64 bits and accepts a negative pitch. The shift rounds a negative odd pitch down, so
  // -17 gives a chroma pitch of -9.
  int64_t RowOffset(int p, int32_t y) const {
    const int64_t first = int64_t{pitch_} * frameHeight_;
    const int64_t start = p == 0   ? 0
                          : p == 1 ? first
                                   : first + int64_t{pitch_ >> 1} * (frameHeight_ >> 1);
    return start + int64_t{Pitch(p)} * y;
  }
  uint8_t* Row(int p, int32_t y) { return base_ + RowOffset(p, y); }

  // Packs the rows top to bottom without the pitch gaps, so planes from frames with different
  // pitches, or with opposite signs of pitch, compare directly. A plane with no row or column
  // gives an empty result.
  Bytes Plane(int p) {
    Bytes out;
    for (int32_t y = 0; y < Height(p); ++y) out.insert(out.end(), Row(p, y), Row(p, y) + Width(p));
    return out;
  }
  // Writes pixels but no guard byte. The same seed and plane sizes give the same pixels, whatever
  // the pitch.
  void FillPlanes(uint32_t seed) {
    std::mt19937 rng(seed);
    for (int p = 0; p < 3; ++p)
      for (int32_t y = 0; y < Height(p); ++y)
        for (int32_t x = 0; x < Width(p); ++x) Row(p, y)[x] = static_cast<uint8_t>(rng());
  }
  // Marks the plane bytes by their index in mem_, then tests the remaining ones: the outer bands,
  // the gaps at row ends and any gap between planes. Pixels have to be left out because they may
  // hold any value.
  bool GuardsIntact() {
    std::vector<bool> inPlane(mem_.size());
    for (int p = 0; p < 3; ++p)
      for (int32_t y = 0; y < Height(p); ++y)
        for (int32_t x = 0; x < Width(p); ++x) inPlane[Row(p, y) + x - mem_.data()] = true;
    for (size_t i = 0; i < mem_.size(); ++i)
      if (!inPlane[i] && mem_[i] != kGuard) return false;
    return true;
  }
  const Bytes& Memory() const { return mem_; }

 private:
  // Room on both sides of the planes, so that an overrun of up to this many bytes still lands
  // inside mem_, where GuardsIntact sees it.
  static constexpr int64_t kBand = 64;
  int32_t pitch_, width_, height_, frameHeight_;
  Bytes mem_;
  // Points into mem_, so mem_ must keep its size after construction and a frame must not be
  // copied: the copy's base_ would still point into the first frame's buffer.
  uint8_t* base_;
};

// Corners are in 1/256 of a pixel and name the last pixel itself, not one past it: a width of 18
// ends at 17 * 256 = 4352.
CropRect Whole(int32_t w, int32_t h) { return {0, 0, (w - 1) * 256, (h - 1) * 256}; }

int32_t Scale(FourCC srcCode, PlanarFrame& src, int32_t sw, int32_t sh, FourCC dstCode,
              PlanarFrame& dst, int32_t dw, int32_t dh, uint32_t flags, const CropRect& crop,
              const RowSink* sink = nullptr) {
  return travex_test::ScalePlanarFrame(srcCode, src.data(), src.pitch(), sw, sh, dstCode,
                                       dst.data(), dst.pitch(), dw, dh, nullptr, flags, &crop,
                                       sink);
}

// Destination plane of each source plane: luma stays, chroma planes swap
// between the two orders.
int Target(FourCC srcCode, FourCC dstCode, int plane) {
  // 3 - plane exchanges 1 and 2. Luma needs its own case, since 3 - 0 names no plane.
  return plane == 0 || srcCode == dstCode ? plane : 3 - plane;
}

const FourCC kCodes[] = {FOURCC_I420, FOURCC_YV12};

TEST(Planar420, SameSizePointCopiesEveryPlaneIntoItsComponent) {
  for (FourCC srcCode : kCodes) {
    for (FourCC dstCode : kCodes) {
      // The vertical alignment runs against the horizontal one, (0,3), (1,2), (2,1), (3,0), so
      // each axis meets all four values in four passes. None of them may shift a same-size point
      // copy.
      for (uint32_t align = 0; align < 4; ++align) {
        PlanarFrame src(20, 18, 10), dst(-22, 18, 10);
        src.FillPlanes(align);
        ASSERT_EQ(
            Scale(srcCode, src, 18, 10, dstCode, dst, 18, 10,
                  FILTER_POINT | TRAVEX_ALIGN_H(align) | TRAVEX_ALIGN_V(3 - align), Whole(18, 10)),
            1);
        for (int p = 0; p < 3; ++p)
          EXPECT_EQ(dst.Plane(Target(srcCode, dstCode, p)), src.Plane(p)) << "plane " << p;
        EXPECT_TRUE(dst.GuardsIntact());
      }
    }
  }
}

// Each plane comes out as the grey kernel scales it alone: the frame's
// geometry for luma, halved geometry and the crop halved for chroma.
TEST(Planar420, EachPlaneScalesAsAGreyPlane) {
  struct Case {
    const char* name;
    int32_t srcPitch, sw, sh, dstPitch, dw, dh;
    uint32_t flags;
    CropRect crop;
  };
  // Odd sizes make chroma round down, as 641x9 does to 320x4; negative pitches occur on either
  // side; the mirrored crop has its corners exchanged on both axes; the 3x3 destination leaves
  // chroma planes of a single pixel.
  const Case cases[] = {
      {"641 wide, same size", 645, 641, 9, 641, 641, 9, FILTER_LINEAR, Whole(641, 9)},
      {"641 wide, reduced", -643, 641, 5, 323, 319, 7, FILTER_SMOOTH, Whole(641, 5)},
      {"odd crop",
       40,
       37,
       21,
       -17,
       15,
       11,
       FILTER_LINEAR | TRAVEX_ALIGN_H(ALIGN_END),
       {257, 513, 30 * 256 + 3, 19 * 256 + 255}},
      {"mirrored", 31, 29, 13, 12, 11, 6, FILTER_SMOOTH, {28 * 256, 12 * 256, 0, 0}},
      {"interlaced", 20, 20, 10, 14, 14, 8, FILTER_LINEAR | FLAG_INTERLACED, Whole(20, 10)},
      {"three wide", 16, 16, 8, 3, 3, 3, FILTER_LINEAR, Whole(16, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanarFrame src(c.srcPitch, c.sw, c.sh);
    src.FillPlanes(static_cast<uint32_t>(c.sw));
    PlanarFrame dst(c.dstPitch, c.dw, c.dh);
    ASSERT_EQ(Scale(FOURCC_I420, src, c.sw, c.sh, FOURCC_YV12, dst, c.dw, c.dh, c.flags, c.crop),
              1);
    EXPECT_TRUE(dst.GuardsIntact());
    // The shift drops an odd 1/256: the odd crop {257, 513, 7683, 5119} becomes {128, 256, 3841,
    // 2559}.
    const CropRect half{c.crop.x0 >> 1, c.crop.y0 >> 1, c.crop.x1 >> 1, c.crop.y1 >> 1};
    for (int p = 0; p < 3; ++p) {
      // Sizes come from the frames, so chroma gets the rounded-down halves: for the odd crop,
      // 18x10 into 7x5.
      const Shape s{c.name,        src.Width(p), src.Height(p), dst.Width(p),
                    dst.Height(p), c.flags,      true,          p ? half : c.crop};
      const Bytes want =
          RunChecked(TRAVEX_TEST_KERNEL(GRAY_GRAY, 1), FrameOf(src.Plane(p), s.sw, s.sh, false), s);
      EXPECT_EQ(dst.Plane(Target(FOURCC_I420, FOURCC_YV12, p)), want) << "plane " << p;
    }
  }
}

TEST(Planar420, SameSizeLinearCopiesLumaButInterpolatesChroma) {
  // The whole-frame crop ends half a chroma sample past the last chroma
  // column and row, so chroma is not one to one.
  PlanarFrame src(641, 641, 9), dst(641, 641, 9);
  src.FillPlanes(4);
  ASSERT_EQ(Scale(FOURCC_I420, src, 641, 9, FOURCC_I420, dst, 641, 9, FILTER_LINEAR, Whole(641, 9)),
            1);
  EXPECT_EQ(dst.Plane(0), src.Plane(0));
  // Random pixels matter here, because a flat plane would come out the same whether copied or
  // interpolated.
  EXPECT_NE(dst.Plane(1), src.Plane(1));
  EXPECT_NE(dst.Plane(2), src.Plane(2));
}

// Rows are kept as integers, so they can be compared even where the address has no memory behind
// it.
struct SinkCall {
  uintptr_t row;
  int32_t count;
};

// The context is the address of the caller's vector, which must outlive the scaling call. Nothing
// is written to dstRow.
void Record(uintptr_t context, void* dstRow, const void*, int32_t count) {
  reinterpret_cast<std::vector<SinkCall>*>(context)->push_back(
      {reinterpret_cast<uintptr_t>(dstRow), count});
}

TEST(Planar420, SinkSeesLumaThenTheSourcesChromaPlanesInOrder) {
  PlanarFrame src(12, 12, 8), dst(-8, 6, 5);
  src.FillPlanes(1);
  const Bytes before = dst.Memory();
  std::vector<SinkCall> calls;
  const RowSink sink{Record, reinterpret_cast<uintptr_t>(&calls)};
  ASSERT_EQ(
      Scale(FOURCC_I420, src, 12, 8, FOURCC_YV12, dst, 6, 5, FILTER_LINEAR, Whole(12, 8), &sink),
      1);
  // Five luma rows of 6 pixels, then two rows of 3 for each chroma plane: nine calls, compared in
  // order.
  std::vector<SinkCall> want;
  for (int32_t y = 0; y < 5; ++y) want.push_back({reinterpret_cast<uintptr_t>(dst.Row(0, y)), 6});
  // U (the source's first plane) is the destination's second plane.
  for (int p : {2, 1})
    for (int32_t y = 0; y < 2; ++y) want.push_back({reinterpret_cast<uintptr_t>(dst.Row(p, y)), 3});
  ASSERT_EQ(calls.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(calls[i].row, want[i].row) << "call " << i;
    EXPECT_EQ(calls[i].count, want[i].count) << "call " << i;
  }
  // The comparison takes in pixels and guards alike: with a sink, rows are handed over and the
  // destination stays as it was.
  EXPECT_EQ(dst.Memory(), before);
}

TEST(Planar420, PlaneOffsetsAreSixtyFourBit) {
  // A destination whose pitch times height passes 2^31, reached only
  // through the sink: nothing is written to it.
  PlanarFrame src(4, 4, 4);
  src.FillPlanes(2);
  uint8_t anchor = 0;
  uint8_t* dst = &anchor;
  // Each value fits 32 bits, but the product 2,400,000,000 is above 2,147,483,647. The destination
  // width of 2 leaves chroma one pixel wide.
  const int32_t pitch = 40000, height = 60000;
  std::vector<SinkCall> calls;
  const RowSink sink{Record, reinterpret_cast<uintptr_t>(&calls)};
  const CropRect crop = Whole(4, 4);
  ASSERT_EQ(
      travex_test::ScalePlanarFrame(FOURCC_I420, src.data(), src.pitch(), 4, 4, FOURCC_I420, dst,
                                    pitch, 2, height, nullptr, FILTER_LINEAR, &crop, &sink),
      1);
  // 60000 luma rows and 30000 for each chroma plane, so the chroma planes begin at calls 60000 and
  // 90000.
  ASSERT_EQ(calls.size(), 120000u);
  const uintptr_t base = reinterpret_cast<uintptr_t>(dst);
  // Computed on integers, since a pointer this far from the one-byte anchor would be outside its
  // object.
  const uintptr_t first = base + uintptr_t{40000} * 60000;
  EXPECT_EQ(calls[60000].row, first);
  EXPECT_EQ(calls[90000].row, first + uintptr_t{20000} * 30000);
  EXPECT_EQ(calls[119999].row, first + uintptr_t{20000} * 30000 + uintptr_t{20000} * 29999);
  EXPECT_EQ(calls[119999].count, 1);
}

// One-pixel chroma planes are scaled; chroma planes with no row or column
// are skipped and the call succeeds.
TEST(Planar420, NarrowDestinationsScaleWhatTheyHave) {
  struct Case {
    int32_t dw, dh;
  };
  // The chroma sizes are, in turn, 0x3, 1x3, 1x1, 3x0, 3x1 and 0x0.
  for (const Case& c : {Case{1, 6}, Case{2, 6}, Case{3, 3}, Case{6, 1}, Case{7, 2}, Case{1, 1}}) {
    PlanarFrame src(10, 10, 8), dst(c.dw + 1, c.dw, c.dh);
    src.FillPlanes(3);
    ASSERT_EQ(
        Scale(FOURCC_YV12, src, 10, 8, FOURCC_YV12, dst, c.dw, c.dh, FILTER_SMOOTH, Whole(10, 8)),
        1)
        << c.dw << "x" << c.dh;
    EXPECT_TRUE(dst.GuardsIntact());
    for (int p = 0; p < 3; ++p) {
      // 9 * 128 and 7 * 128 are the whole 10x8 crop halved, and equal codes mean no plane changes
      // place.
      const Shape s{"plane",       src.Width(p),
                    src.Height(p), dst.Width(p),
                    dst.Height(p), FILTER_SMOOTH,
                    true,          p ? CropRect{0, 0, 9 * 128, 7 * 128} : Whole(10, 8)};
      if (s.dw == 0 || s.dh == 0) continue;
      EXPECT_EQ(dst.Plane(p), RunChecked(TRAVEX_TEST_KERNEL(GRAY_GRAY, 1),
                                         FrameOf(src.Plane(p), s.sw, s.sh, false), s))
          << c.dw << "x" << c.dh << " plane " << p;
    }
  }
}

// A destination plane with pixels from a source plane without any is
// refused before anything is written, whichever plane it is.
TEST(Planar420, RefusesPlanesFromEmptySourcePlanes) {
  struct Case {
    const char* name;
    FourCC srcCode, dstCode;
    int32_t sw, sh, dw, dh;
    uint32_t flags;
  };
  // Every 4x4 destination has 2x2 chroma to fill. The first two sources have chroma with no column
  // or no row; the interlaced one has 3 >> 1 = 1 row, which cannot give each of two fields a row.
  const Case cases[] = {
      {"source one pixel wide", FOURCC_I420, FOURCC_I420, 1, 8, 4, 4, FILTER_LINEAR},
      {"source one row high", FOURCC_I420, FOURCC_YV12, 8, 1, 4, 4, FILTER_LINEAR},
      {"interlaced source of three rows", FOURCC_YV12, FOURCC_I420, 8, 3, 4, 4,
       FILTER_LINEAR | FLAG_INTERLACED},
  };
  for (const Case& c : cases) {
    PlanarFrame src(c.sw, c.sw, c.sh), dst(c.dw, c.dw, c.dh);
    src.FillPlanes(5);
    const Bytes before = dst.Memory();
    std::vector<SinkCall> calls;
    const RowSink sink{Record, reinterpret_cast<uintptr_t>(&calls)};
    // Luma alone could be scaled in these cases, so the untouched memory and the empty call list
    // show that the refusal comes before the first plane, with a sink or without.
    for (const RowSink* s : {static_cast<const RowSink*>(nullptr), &sink}) {
      EXPECT_EQ(Scale(c.srcCode, src, c.sw, c.sh, c.dstCode, dst, c.dw, c.dh, c.flags,
                      Whole(c.sw, c.sh), s),
                0)
          << c.name;
    }
    EXPECT_EQ(dst.Memory(), before) << c.name;
    EXPECT_TRUE(calls.empty()) << c.name;
  }
  // The same sources are fine when the matching destination planes are
  // empty too.
  PlanarFrame src(1, 1, 8), dst(1, 1, 4);
  src.FillPlanes(6);
  EXPECT_EQ(Scale(FOURCC_I420, src, 1, 8, FOURCC_I420, dst, 1, 4, FILTER_LINEAR, Whole(1, 8)), 1);
  EXPECT_TRUE(dst.GuardsIntact());
  const Shape luma{"luma", 1, 8, 1, 4, FILTER_LINEAR};
  EXPECT_EQ(dst.Plane(0),
            RunChecked(TRAVEX_TEST_KERNEL(GRAY_GRAY, 1), FrameOf(src.Plane(0), 1, 8, false), luma));
}

// The common area of two frames of different heights: each frame's chroma
// planes stay where that frame has them.
TEST(Planar420, FramedCallsLocateChromaFromEachFramesOwnHeight) {
  PlanarFrame src(12, 12, 10), dst(-14, 12, 9);
  src.FillPlanes(8);
  const Bytes dstBefore = dst.Memory();
  const CropRect crop = Whole(12, 7);
  ASSERT_EQ(travex_test::ScalePlanar(
                travex_test::PlainKernel(kKernel_GRAY_GRAY),
                travex_test::KernelJob(src.data(), src.pitch(), 12, 7, dst.data(), dst.pitch(), 12,
                                       7, nullptr, DecodeOptions(FILTER_POINT), &crop, nullptr),
                10, 9, /*swapChroma=*/true),
            1);
  EXPECT_TRUE(dst.GuardsIntact());
  for (int p = 0; p < 3; ++p) {
    const int q = Target(FOURCC_I420, FOURCC_YV12, p);
    const int32_t rows = p ? 3 : 7;  // the area's rows in this plane
    const int32_t width = src.Width(p);
    for (int32_t y = 0; y < dst.Height(q); ++y) {
      const Bytes got(dst.Row(q, y), dst.Row(q, y) + width);
      if (y < rows) {
        EXPECT_EQ(got, Bytes(src.Row(p, y), src.Row(p, y) + width))
            << "plane " << p << " row " << y;
      } else {
        // Rows past the area keep what they held.
        const size_t at = static_cast<size_t>(dst.Row(q, y) - dst.Memory().data());
        EXPECT_EQ(got, Bytes(dstBefore.begin() + at, dstBefore.begin() + at + width))
            << "plane " << q << " row " << y;
      }
    }
  }
}

}  // namespace
}  // namespace travex
