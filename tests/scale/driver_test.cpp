// The scaling driver, exercised through the 32-bit kernel and through a
// copy of its record whose row operations note which source rows they read.
#include "scale/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "api/options.h"
#include "scale/resample_packed.h"
#include "scale/row_filters.h"
#include "scale/vertical_rows.h"
#include "support/frame.h"
#include "support/kernels.h"

namespace travex {
namespace {

using travex_test::Frame;
using travex_test::RunKernel;
using Bytes = std::vector<uint8_t>;

CropRect Whole(int32_t w, int32_t h) { return {0, 0, (w - 1) * 256, (h - 1) * 256}; }

void Scale(const Frame& src, int32_t sw, int32_t sh, Frame& dst, int32_t dw, int32_t dh,
           uint32_t flags, const CropRect& crop, const RowSink* sink = nullptr) {
  travex_test::Scale<kKernel_BGRA_BGRA>(src.data(), src.pitch(), sw, sh, dst.data(), dst.pitch(),
                                        dw, dh, nullptr, flags, &crop, sink);
}

Bytes Pixel(const Frame& f, int32_t x, int32_t y) {
  return Bytes(f.row(y) + 4 * x, f.row(y) + 4 * x + 4);
}

TEST(Driver, SameSizeIsAnExactCopyUnderEveryFilterAndAlignment) {
  for (bool bottomUp : {false, true}) {
    Frame src(37 * 4, 23, 5, bottomUp);
    src.FillRandom(11);
    for (uint32_t filter : {FILTER_POINT, FILTER_SMOOTH, FILTER_LINEAR, 15u}) {
      for (uint32_t align = 0; align < 4; ++align) {
        Frame dst(37 * 4, 23, 9, !bottomUp);
        Scale(src, 37, 23, dst, 37, 23, filter | TRAVEX_ALIGN_H(align) | TRAVEX_ALIGN_V(align),
              Whole(37, 23));
        EXPECT_EQ(dst.Pixels(), src.Pixels()) << "filter " << filter << " align " << align;
        EXPECT_TRUE(dst.GuardsIntact());
      }
    }
  }
}

TEST(Driver, MirroredSpansReverseExactly) {
  Frame src(16 * 4, 9);
  src.FillRandom(3);
  Frame dst(16 * 4, 9);
  Scale(src, 16, 9, dst, 16, 9, FILTER_LINEAR, CropRect{15 * 256, 8 * 256, 0, 0});
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(Pixel(dst, x, y), Pixel(src, 15 - x, 8 - y));
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST(Driver, PointReductionFourToOneHalvesTwice) {
  // Point-sampled at full source resolution (W = N = 4 x dstWidth), then
  // halved twice; rows taken at the whole part of their positions.
  Frame src(64 * 4, 16);
  src.FillRandom(5);
  Frame dst(16 * 4, 4);
  Scale(src, 64, 16, dst, 16, 4, FILTER_POINT, Whole(64, 16));
  SampleEntry rows[4];
  BuildSampleTable(rows, 4, 0, 15 * 256, ALIGN_CENTER | SAMPLE_POINT, 1, 0, 15);
  for (int y = 0; y < 4; ++y) {
    Bytes row(src.row(rows[y].offset), src.row(rows[y].offset) + 64 * 4);
    HalveRow4(row.data(), 64);
    HalveRow4(row.data(), 32);
    ASSERT_EQ(Bytes(dst.row(y), dst.row(y) + 64), Bytes(row.begin(), row.begin() + 64));
  }
  EXPECT_EQ(rows[1].offset, 5);  // positions 1.5, 5.5, 9.5, 13.5
}

TEST(Driver, SmoothingStartsAtFourThirdsOfTheWorkingWidth) {
  // N = 3 x dstWidth: W = 2 x dstWidth and 3N >= 4W, so FILTER_SMOOTH smooths
  // and differs from FILTER_LINEAR. N = 2.5 x dstWidth: it does not.
  struct Case {
    int32_t srcWidth, dstWidth;
    bool smoothed;
  } cases[] = {{60, 20, true}, {70, 20, true}, {50, 20, false}, {40, 20, false}, {80, 20, false}};
  for (const Case& c : cases) {
    Frame src(c.srcWidth * 4, 3);
    src.FillRandom(9);
    Frame smooth(c.dstWidth * 4, 3), linear(c.dstWidth * 4, 3);
    Scale(src, c.srcWidth, 3, smooth, c.dstWidth, 3, FILTER_SMOOTH, Whole(c.srcWidth, 3));
    Scale(src, c.srcWidth, 3, linear, c.dstWidth, 3, FILTER_LINEAR, Whole(c.srcWidth, 3));
    EXPECT_EQ(smooth.Pixels() != linear.Pixels(), c.smoothed) << c.srcWidth;
  }
}

// A copy of the 32-bit record whose resampling notes each source row it is
// given, to observe the row cache.
std::vector<const uint8_t*> g_rowsRead;
void CountingLinear(const SampleEntry* t, const SampleEntry* c, int32_t n, const uint8_t* src,
                    uint8_t* out, const uint8_t* p) {
  g_rowsRead.push_back(src);
  ResampleLinearPacked<4, 4>(t, c, n, src, out, p);
}
void CountingNearest(const SampleEntry* t, const SampleEntry* c, int32_t n, const uint8_t* src,
                     uint8_t* out, const uint8_t* p) {
  g_rowsRead.push_back(src);
  ResampleNearestPacked<4, 4>(t, c, n, src, out, p);
}
KernelOps CountingOps() {
  KernelOps ops = travex_test::PlainKernel(kKernel_BGRA_BGRA);
  ops.linear = CountingLinear;
  ops.nearest = CountingNearest;
  ops.planned = nullptr;  // every linear row through CountingLinear
  return ops;
}

std::vector<int> RowsRead(const Frame& src) {
  std::vector<int> rows;
  for (const uint8_t* p : g_rowsRead)
    rows.push_back(static_cast<int>((p - src.data()) / src.pitch()));
  return rows;
}

TEST(Driver, VerticalEnlargementResamplesEachSourceRowOnce) {
  for (bool mirrored : {false, true}) {
    Frame src(8 * 4, 6, 3, mirrored);
    src.FillRandom(4);
    Frame dst(5 * 4, 24);
    g_rowsRead.clear();
    const CropRect crop = mirrored ? CropRect{0, 5 * 256, 7 * 256, 0} : Whole(8, 6);
    RunKernel(CountingOps(), src.data(), src.pitch(), 8, 6, dst.data(), dst.pitch(), 5, 24, nullptr,
              DecodeOptions(FILTER_LINEAR), &crop, nullptr);
    std::vector<int> rows = RowsRead(src);
    std::vector<int> expected = {0, 1, 2, 3, 4, 5};
    if (mirrored) std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
  }
  // The last destination rows, past the last source row, take it in full.
  Frame src(4 * 4, 4);
  src.FillRandom(8);
  Frame dst(4 * 4, 16);
  Scale(src, 4, 4, dst, 4, 16, FILTER_LINEAR, Whole(4, 4));
  EXPECT_EQ(Bytes(dst.row(15), dst.row(15) + 16), Bytes(src.row(3), src.row(3) + 16));
  EXPECT_EQ(Bytes(dst.row(0), dst.row(0) + 16), Bytes(src.row(0), src.row(0) + 16));
}

TEST(Driver, VerticalReductionReadsOnlyTheBlendedRows) {
  // Mirrored horizontally, so that every row is resampled (and seen).
  Frame src(4 * 4, 16);
  src.FillRandom(6);
  Frame dst(4 * 4, 4);
  g_rowsRead.clear();
  const CropRect crop{3 * 256, 0, 0, 15 * 256};
  RunKernel(CountingOps(), src.data(), src.pitch(), 4, 16, dst.data(), dst.pitch(), 4, 4, nullptr,
            DecodeOptions(FILTER_SMOOTH), &crop, nullptr);
  EXPECT_EQ(RowsRead(src), (std::vector<int>{1, 2, 5, 6, 9, 10, 13, 14}));
  // Each destination row is the half-way blend of its two rows.
  for (int x = 0; x < 4; ++x) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(dst.row(1)[4 * x + c],
                LerpByte(src.row(5)[4 * (3 - x) + c], src.row(6)[4 * (3 - x) + c], 32768));
    }
  }
}

TEST(Driver, OneToOneSpansInsideTheFrameCopyTheirPixels) {
  // Columns 2..5 of an 8-wide frame, rows 1..3 enlarged: the columns are
  // taken exactly (read in place), the rows blended.
  Frame src(8 * 4, 5);
  src.FillRandom(16);
  Frame dst(4 * 4, 6);
  g_rowsRead.clear();
  const CropRect crop{2 * 256, 256, 5 * 256, 3 * 256};
  RunKernel(CountingOps(), src.data(), src.pitch(), 8, 5, dst.data(), dst.pitch(), 4, 6, nullptr,
            DecodeOptions(FILTER_LINEAR | TRAVEX_ALIGN_V(ALIGN_CORNERS)), &crop, nullptr);
  EXPECT_TRUE(g_rowsRead.empty());
  EXPECT_EQ(Bytes(dst.row(0), dst.row(0) + 16), Bytes(src.row(1) + 8, src.row(1) + 24));
  EXPECT_EQ(Bytes(dst.row(5), dst.row(5) + 16), Bytes(src.row(3) + 8, src.row(3) + 24));
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(dst.row(1)[x], LerpByte(src.row(1)[8 + x], src.row(2)[8 + x], 26215));
  }
  EXPECT_TRUE(dst.GuardsIntact());
}

struct SinkCall {
  uintptr_t context;
  uint8_t* dstRow;
  Bytes row;
  int32_t count;
};
void RecordingSink(uintptr_t context, void* dstRow, const void* srcRow, int32_t n) {
  auto* calls = reinterpret_cast<std::vector<SinkCall>*>(context);
  const uint8_t* p = static_cast<const uint8_t*>(srcRow);
  calls->push_back({context, static_cast<uint8_t*>(dstRow), Bytes(p, p + 4 * n), n});
}

TEST(Driver, SinkReceivesEveryRowTopFirstAndNothingIsStored) {
  Frame src(10 * 4, 7);
  src.FillRandom(2);
  Frame direct(6 * 4, 5);
  Scale(src, 10, 7, direct, 6, 5, FILTER_LINEAR, Whole(10, 7));
  std::vector<SinkCall> calls;
  const RowSink sink{RecordingSink, reinterpret_cast<uintptr_t>(&calls)};
  Frame dst(6 * 4, 5);
  Scale(src, 10, 7, dst, 6, 5, FILTER_LINEAR, Whole(10, 7), &sink);
  ASSERT_EQ(calls.size(), 5u);
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(calls[y].dstRow, dst.row(y));
    EXPECT_EQ(calls[y].count, 6);
    EXPECT_EQ(calls[y].row, Bytes(direct.row(y), direct.row(y) + 24));
  }
  Frame untouched(6 * 4, 5);
  EXPECT_EQ(dst.Memory(), untouched.Memory());
}

TEST(Driver, InterlacedFieldsScaleSeparatelyAndSkipTheOddLastRow) {
  // Height 5 into 3: each field has 2 source rows and 1 destination row; the
  // last destination row is in neither field.
  Frame src(4 * 4, 5);
  for (int y = 0; y < 5; ++y) std::fill(src.row(y), src.row(y) + 16, static_cast<uint8_t>(10 * y));
  Frame dst(4 * 4, 3);
  dst.Fill(0xEE);
  Scale(src, 4, 5, dst, 4, 3, FILTER_LINEAR | FLAG_INTERLACED, Whole(4, 5));
  // Field span 0 to (4 x 256) >> 1 = 2 rows, one destination row in its
  // middle: field row 1, that is source row 2 (first field) and 3 (second).
  EXPECT_EQ(dst.row(0)[0], 20);
  EXPECT_EQ(dst.row(1)[0], 30);
  EXPECT_EQ(dst.row(2)[0], 0xEE);
  EXPECT_TRUE(dst.GuardsIntact());

  std::vector<SinkCall> calls;
  const RowSink sink{RecordingSink, reinterpret_cast<uintptr_t>(&calls)};
  Frame dst2(4 * 4, 7);
  Scale(src, 4, 5, dst2, 4, 7, FILTER_POINT | FLAG_INTERLACED, Whole(4, 5), &sink);
  std::vector<uint8_t*> order;
  for (const SinkCall& c : calls) order.push_back(c.dstRow);
  EXPECT_EQ(order, (std::vector<uint8_t*>{dst2.row(0), dst2.row(2), dst2.row(4), dst2.row(1),
                                          dst2.row(3), dst2.row(5)}));
}

TEST(Driver, OnePixelDestinationsAreScaled) {
  // One column from four: resampled to four and halved twice. One row from
  // four: the middle of the span, 1.5.
  Frame src(4 * 4, 4);
  src.FillRandom(12);
  Frame dst(4, 1);
  Scale(src, 4, 1, dst, 1, 1, FILTER_LINEAR, Whole(4, 1));
  for (int c = 0; c < 4; ++c) {
    const uint8_t* s = src.row(0) + c;
    const int o0 = (3 * s[0] + s[4] + 2) >> 2, o1 = (s[4] + 2 * s[8] + s[12] + 2) >> 2;
    EXPECT_EQ(dst.row(0)[c], (3 * o0 + o1 + 2) >> 2);
  }
  Frame column(4, 1);
  Scale(src, 1, 4, column, 1, 1, FILTER_LINEAR, Whole(1, 4));
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(column.row(0)[c], LerpByte(src.row(1)[c], src.row(2)[c], 32768));
  // Corner alignment puts a single row at the start coordinate.
  Frame row(4 * 4, 1);
  Scale(src, 4, 4, row, 4, 1, FILTER_LINEAR | TRAVEX_ALIGN_V(ALIGN_CORNERS), Whole(4, 4));
  EXPECT_EQ(Bytes(row.row(0), row.row(0) + 16), Bytes(src.row(0), src.row(0) + 16));
  EXPECT_TRUE(dst.GuardsIntact() && row.GuardsIntact() && column.GuardsIntact());
}

TEST(Driver, TwoPixelRowsShowTheWholeSpan) {
  // Eight pixels, dark left half and bright right half, into two: the last
  // halving pass halves four samples, so the right pixel is bright.
  Frame src(8 * 4, 1);
  for (int x = 0; x < 8; ++x)
    std::fill(src.row(0) + 4 * x, src.row(0) + 4 * x + 4, x < 4 ? 0 : 240);
  Frame dst(2 * 4, 1);
  Scale(src, 8, 1, dst, 2, 1, FILTER_LINEAR, Whole(8, 1));
  // 0 0 0 0 240 240 240 240 halves to 0 0 180 240, then to 0 150.
  EXPECT_EQ(dst.row(0)[0], 0);
  EXPECT_EQ(dst.row(0)[4], 150);
}

TEST(Driver, SingleSampleAxesArePointSampled) {
  // One source column and one source row under a linear filter: the one
  // sample is repeated, nothing past it is read.
  Frame src(4, 1);
  const uint8_t px[4] = {1, 2, 3, 4};
  std::copy(px, px + 4, src.row(0));
  Frame dst(5 * 4, 3);
  Scale(src, 1, 1, dst, 5, 3, FILTER_SMOOTH, CropRect{-512, -512, 1024, 1024});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(Pixel(dst, x, y), Bytes(px, px + 4));
  // Two source pixels under a span wide enough to smooth: too short to
  // smooth, so the result equals the linear one.
  Frame two(2 * 4, 2);
  two.FillRandom(13);
  Frame a(2 * 4, 2), b(2 * 4, 2);
  const CropRect wide{-2048, 0, 2048, 256};
  Scale(two, 2, 2, a, 2, 2, FILTER_SMOOTH, wide);
  Scale(two, 2, 2, b, 2, 2, FILTER_LINEAR, wide);
  EXPECT_EQ(a.Pixels(), b.Pixels());
}

TEST(Driver, FarCropCoordinatesRepeatTheEdges) {
  Frame src(6 * 4, 5);
  src.FillRandom(14);
  Frame dst(8 * 4, 4);
  // A span of 2^32 / 256 pixels: the working width stops doubling at 65536.
  Scale(src, 6, 5, dst, 8, 4, FILTER_LINEAR, CropRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
  // The outer pixels see only positions far beyond the frame's corners.
  EXPECT_EQ(Pixel(dst, 0, 0), Pixel(src, 0, 0));
  EXPECT_EQ(Pixel(dst, 7, 3), Pixel(src, 5, 4));
  EXPECT_TRUE(dst.GuardsIntact());
  Frame one(8 * 4, 1);
  Scale(src, 6, 5, one, 8, 1, FILTER_POINT, CropRect{INT32_MAX, 0, INT32_MAX, 0});
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(one, x, 0), Pixel(src, 5, 0));
}

TEST(Driver, ScratchFollowsTheSpanNotThePitches) {
  ScaleJob a{nullptr,
             0,
             640,
             480,
             nullptr,
             0,
             320,
             240,
             nullptr,
             DecodeOptions(FILTER_LINEAR),
             Whole(640, 480),
             nullptr,
             false};
  const KernelOps ops = travex_test::PlainKernel(kKernel_BGRA_BGRA);
  const size_t whole = JobScratchBytes(ops, a);
  ScaleJob b = a;
  b.srcPitch = 1 << 30;
  b.dstPitch = -(1 << 30);
  EXPECT_EQ(JobScratchBytes(ops, b), whole);
  // Half the span halves the working width (640 to 320 samples).
  b.crop = CropRect{0, 0, 319 * 256, 479 * 256};
  EXPECT_LT(JobScratchBytes(ops, b), whole);
  // The widest span stops at the largest working width, 40960 for 320
  // (tables, two cached rows and the resampling plan of that width).
  b.crop = CropRect{INT32_MIN, 0, INT32_MAX, 256};
  const size_t widest = JobScratchBytes(ops, b);
  EXPECT_GT(widest, whole);
  EXPECT_LT(widest, size_t{40960} * (8 + 2 * 4 + 16) + 240 * 8 + 320 * 4 + 640 * 4 + 7 * 64);
  ScaleJob empty = a;
  empty.dstHeight = 0;
  EXPECT_EQ(JobScratchBytes(ops, empty), 0u);
}

TEST(Driver, EmptyFieldsAndPlanesAreRefusedOrSkipped) {
  ScaleJob job{nullptr,     0,       4,    1,       nullptr,
               0,           4,       2,    nullptr, DecodeOptions(FILTER_LINEAR | FLAG_INTERLACED),
               Whole(4, 1), nullptr, false};
  EXPECT_FALSE(JobIsSound(travex_test::PlainKernel(kKernel_BGRA_BGRA),
                          job));  // a field row from no field row
  job.dstHeight = 1;              // no destination field rows at all
  EXPECT_TRUE(JobIsSound(travex_test::PlainKernel(kKernel_BGRA_BGRA), job));
  EXPECT_FALSE(JobWritesRows(job));
  job.options.interlaced = false;
  job.srcWidth = 0;
  EXPECT_FALSE(JobIsSound(travex_test::PlainKernel(kKernel_BGRA_BGRA), job));
}

}  // namespace
}  // namespace travex

namespace travex {
namespace {

// The vertical weights the driver reads as one row, and the weight it reads
// as the rounding average, checked over every pair of bytes; one step
// further inward some pair already differs.
TEST(Driver, WeightsNearTheEndsTakeOneRowAndTheMiddleAverages) {
  auto all = [](uint32_t w, auto expected) {
    for (uint32_t a = 0; a < 256; ++a) {
      for (uint32_t b = 0; b < 256; ++b) {
        if (LerpByte(a, b, w) != expected(a, b)) return false;
      }
    }
    return true;
  };
  auto top = [](uint32_t a, uint32_t) { return a; };
  auto bottom = [](uint32_t, uint32_t b) { return b; };
  for (uint32_t w = 0; w <= kBlendTopOnly; ++w) EXPECT_TRUE(all(w, top)) << w;
  EXPECT_FALSE(all(kBlendTopOnly + 1, top));
  for (uint32_t w = kBlendBottomOnly; w <= 65536; ++w) EXPECT_TRUE(all(w, bottom)) << w;
  EXPECT_FALSE(all(kBlendBottomOnly - 1, bottom));
  EXPECT_TRUE(all(32768, [](uint32_t a, uint32_t b) { return (a + b + 1) >> 1; }));
}

}  // namespace
}  // namespace travex
