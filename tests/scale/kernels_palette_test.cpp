// The palette kernels: indices become colours before anything is
// interpolated, and no pre-filter ever runs on them.
#include <gtest/gtest.h>

#include <set>

#include "kernel_check.h"
#include "support/kernels.h"

namespace travex {
namespace {

using travex_test::Bytes;
using travex_test::Frame;
using travex_test::FrameOf;
using travex_test::Repack;
using travex_test::RunChecked;
using travex_test::Shape;

// A palette whose colours have nothing to do with the order of their
// indices, so interpolating indices could never pass for interpolating
// colours.
Bytes TestPalette() {
  Bytes p(1024);
  for (int i = 0; i < 1024; ++i) p[i] = static_cast<uint8_t>((i * 97 + (i >> 2) * 61) ^ 0x5A);
  return p;
}

Bytes Expand(const Bytes& indices, const Bytes& palette) {
  Bytes out;
  for (uint8_t i : indices) out.insert(out.end(), &palette[4 * i], &palette[4 * i + 4]);
  return out;
}

TEST(PaletteKernels, InterpolateColoursIncludingTheFourthByte) {
  Bytes palette(1024, 7);
  for (int c = 0; c < 4; ++c) palette[c] = 0, palette[4 + c] = 255;
  const Frame src = FrameOf({0, 1}, 2, 1, false);
  const Shape s{"halfway", 2, 1, 3, 1, FILTER_LINEAR | TRAVEX_ALIGN_H(ALIGN_CORNERS)};
  EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(LUT8_BGRA, 4), src, s, palette.data()),
            (Bytes{0, 0, 0, 0, 128, 128, 128, 128, 255, 255, 255, 255}));
  EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(LUT8_BGR3, 3), src, s, palette.data()),
            (Bytes{0, 0, 0, 128, 128, 128, 255, 255, 255}));
}

// Without a pre-filter in play, a palette frame scales exactly as its
// expanded colours do in the 32-bit kernel.
TEST(PaletteKernels, MatchTheThirtyTwoBitKernelOnTheExpandedColours) {
  const Bytes palette = TestPalette();
  const Shape shapes[] = {
      {"same size, smooth", 9, 6, 9, 6, FILTER_SMOOTH},
      {"enlarge", 5, 4, 13, 9, FILTER_LINEAR | TRAVEX_ALIGN_V(ALIGN_CORNERS)},
      {"reduce under 2:1", 15, 8, 11, 5, FILTER_LINEAR},
      {"point 4:1", 40, 9, 10, 3, FILTER_POINT},
      {"mirrored", 12, 5, 7, 5, FILTER_LINEAR, true, {11 * 256, 0, 0, 4 * 256}},
      {"one-pixel column", 1, 3, 1, 5, FILTER_LINEAR},
      {"interlaced", 8, 9, 6, 4, FILTER_LINEAR | FLAG_INTERLACED},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    Frame src(s.sw, s.sh);
    src.FillRandom(static_cast<uint32_t>(s.sw + 17 * s.dh));
    const Bytes colours = Expand(src.Pixels(), palette);
    if ((s.flags & 0xF) == FILTER_POINT) {
      // The 32-bit kernel would halve; here only the point samples count.
      const Bytes got = RunChecked(TRAVEX_TEST_KERNEL(LUT8_BGRA, 4), src, s, palette.data());
      std::set<Bytes> inPalette;
      for (int i = 0; i < 256; ++i) inPalette.insert(Bytes(&palette[4 * i], &palette[4 * i + 4]));
      for (size_t i = 0; i < got.size(); i += 4)
        ASSERT_TRUE(inPalette.count(Bytes(&got[i], &got[i + 4]))) << "pixel " << i / 4;
      continue;
    }
    const Bytes want =
        RunChecked(TRAVEX_TEST_KERNEL(BGRA_BGRA, 4), FrameOf(colours, s.sw * 4, s.sh, false), s);
    EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(LUT8_BGRA, 4), src, s, palette.data()), want);
    EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(LUT8_BGR3, 3), src, s, palette.data()),
              Repack(want, 4, {0, 1, 2}));
  }
}

TEST(PaletteKernels, SameSizeGivesEachIndexItsColourUnderEveryFilter) {
  const Bytes palette = TestPalette();
  Frame src(11, 7);
  src.FillRandom(2);
  const Bytes want = Expand(src.Pixels(), palette);
  for (uint32_t filter : {FILTER_POINT, FILTER_SMOOTH, FILTER_LINEAR}) {
    const Shape s{"same size", 11, 7, 11, 7, filter | TRAVEX_ALIGN_H(2) | TRAVEX_ALIGN_V(1)};
    EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(LUT8_BGRA, 4), src, s, palette.data()), want) << filter;
    EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(LUT8_BGR3, 3), src, s, palette.data()),
              Repack(want, 4, {0, 1, 2}));
  }
}

// A strong reduction is resampled straight at the destination positions:
// eight pixels to two, centre-aligned, sample positions 1.5 and 5.5. The
// smoothing filter changes nothing.
TEST(PaletteKernels, ReduceWithoutAnyPreFilter) {
  const Bytes palette = TestPalette();
  const Bytes indices = {200, 3, 250, 9, 77, 140, 31, 5};
  const Frame src = FrameOf(indices, 8, 1, false);
  const Bytes colours = Expand(indices, palette);
  auto lerp = [](int a, int b) {
    return static_cast<uint8_t>(a + (((b - a) * 32768 + 32768) >> 16));
  };
  Bytes linear, point;
  for (int x : {1, 5}) {
    for (int c = 0; c < 4; ++c) {
      linear.push_back(lerp(colours[4 * x + c], colours[4 * x + 4 + c]));
      point.push_back(colours[4 * x + c]);
    }
  }
  for (uint32_t filter : {FILTER_SMOOTH, FILTER_LINEAR, FILTER_POINT}) {
    const Shape s{"8 to 2", 8, 1, 2, 1, filter};
    const Bytes& want = filter == FILTER_POINT ? point : linear;
    EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(LUT8_BGRA, 4), src, s, palette.data()), want) << filter;
    EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(LUT8_BGR3, 3), src, s, palette.data()),
              Repack(want, 4, {0, 1, 2}))
        << filter;
  }
}

}  // namespace
}  // namespace travex
