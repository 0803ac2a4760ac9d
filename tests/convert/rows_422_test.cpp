// The 4:2:2 rows on small hand-made rows: sample placement in both layouts,
// the chroma of an odd row's last pixel, the pack mean and known colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "convert/colour.h"
#include "convert/converters.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The row is filled with 0xEE first, so a byte the converter leaves unwritten shows up as a
// mismatch. The caller must make dst_bytes match n pixels of the output format, such as 12 for
// three 4-byte pixels, because the converter is told only n.
Bytes RunRow(RowSinkFn fn, const Bytes& src, int32_t n, size_t dst_bytes) {
  Bytes dst(dst_bytes, 0xEE);
  fn(0, dst.data(), src.data(), n);
  return dst;
}

// Three pixels: Y 10, 30 sharing U 20, V 40; then Y 50 with U 60 in a half pair.
const Bytes kYuyv3 = {10, 20, 30, 40, 50, 60};
// The same samples as kYuyv3 with each neighbouring luma and chroma byte swapped, so one expected
// result serves both layouts.
const Bytes kUyvy3 = {20, 10, 40, 30, 60, 50};

TEST(Unpack422, SpreadsPairChromaAndTakesPreviousVForHalfPair) {
  // Each group of four is V, U, Y, 255. The third pixel keeps its own U 60 but takes V 40 from the
  // pair before.
  const Bytes want = {40, 20, 10, 255, 40, 20, 30, 255, 40, 60, 50, 255};
  EXPECT_EQ(RunRow(travex::Convert_YUYV_VUYA, kYuyv3, 3, 12), want);
  EXPECT_EQ(RunRow(travex::Convert_UYVY_VUYA, kUyvy3, 3, 12), want);
}

TEST(Unpack422, OnePixelRowTakesZeroChromaForV) {
  // The two source bytes hold only Y and U, and no earlier pair exists to lend a V, so 128 is
  // expected.
  EXPECT_EQ(RunRow(travex::Convert_YUYV_VUYA, Bytes{50, 60}, 1, 4), (Bytes{128, 60, 50, 255}));
  EXPECT_EQ(RunRow(travex::Convert_UYVY_VUYA, Bytes{60, 50}, 1, 4), (Bytes{128, 60, 50, 255}));
}

TEST(Colour422, HalfPairUsesSameChromaChoiceAsUnpack) {
  // Expected pixels come from the scalar formula, so a failure here points to the wrong choice of
  // samples rather than to the arithmetic.
  auto bgra = [](uint8_t y, uint8_t u, uint8_t v) {
    const travex::Bgr c = travex::YuvToRgbCoarse(y, u, v);
    return Bytes{c.b, c.g, c.r, 255};
  };
  Bytes want = bgra(10, 20, 40);
  for (const Bytes& p : {bgra(30, 20, 40), bgra(50, 60, 40)})
    want.insert(want.end(), p.begin(), p.end());
  EXPECT_EQ(RunRow(travex::Convert_YUYV_BGRA, kYuyv3, 3, 12), want);
  EXPECT_EQ(RunRow(travex::Convert_UYVY_BGRA, kUyvy3, 3, 12), want);
  EXPECT_EQ(RunRow(travex::Convert_YUYV_BGRA, Bytes{50, 60}, 1, 4), bgra(50, 60, 128));
  EXPECT_EQ(RunRow(travex::Convert_UYVY_BGRA, Bytes{60, 50}, 1, 4), bgra(50, 60, 128));
}

TEST(Pack422, PlacesSamplesAndStoresOwnUInHalfPair) {
  // V, U, Y, A of three pixels.
  const Bytes vuya = {41, 21, 10, 0, 40, 20, 30, 255, 99, 60, 50, 7};
  // U is (21 + 20) / 2 = 20 and V is (41 + 40) / 2 = 40, both floored. The last pixel's V 99 has
  // no place in a half pair and must not appear.
  EXPECT_EQ(RunRow(travex::Convert_VUYA_YUYV, vuya, 3, 6), (Bytes{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(RunRow(travex::Convert_VUYA_UYVY, vuya, 3, 6), (Bytes{20, 10, 40, 30, 60, 50}));
  EXPECT_EQ(RunRow(travex::Convert_VUYA_YUYV, Bytes{99, 60, 50, 7}, 1, 2), (Bytes{50, 60}));
  EXPECT_EQ(RunRow(travex::Convert_VUYA_UYVY, Bytes{99, 60, 50, 7}, 1, 2), (Bytes{60, 50}));
}

TEST(Pack422, ChromaIsFlooredMeanAndAlphaIsIgnored) {
  struct Case {
    uint8_t first, second, mean;
  };
  // Rounding up would turn 3 and 4 into 4, and a sum kept in 8 bits would turn 255 and 255 into
  // 127.
  const Case kCases[] = {{3, 4, 3}, {4, 3, 3}, {0, 1, 0}, {255, 255, 255}, {0, 255, 127}};
  for (const Case& c : kCases) {
    for (uint8_t alpha : {uint8_t{0}, uint8_t{255}}) {
      // The same value pair in U and, swapped, in V.
      const Bytes vuya = {c.second, c.first,  16,  alpha,
                          c.first,  c.second, 235, uint8_t(255 - alpha)};
      EXPECT_EQ(RunRow(travex::Convert_VUYA_YUYV, vuya, 2, 4), (Bytes{16, c.mean, 235, c.mean}))
          << int{c.first} << " and " << int{c.second};
    }
  }
}

TEST(Colour422, KnownColours) {
  struct Case {
    uint8_t y, u, v;
    uint8_t b, g, r;
  };
  // Y 0 and Y 16 give the same black because luma below 16 clamps, while Y 235 reaches 254 and
  // only higher luma reaches 255.
  const Case kCases[] = {
      {16, 128, 128, 0, 0, 0},        {0, 128, 128, 0, 0, 0},
      {128, 128, 128, 130, 130, 130}, {235, 128, 128, 254, 254, 254},
      {255, 128, 128, 255, 255, 255}, {81, 90, 240, 0, 0, 253},
      {145, 54, 34, 0, 255, 0},       {41, 240, 110, 254, 0, 0},
  };
  for (const Case& c : kCases) {
    // Both pixels share one Y in a complete pair, so V is read from the row and the two outputs
    // must be equal.
    const Bytes want = {c.b, c.g, c.r, 255, c.b, c.g, c.r, 255};
    EXPECT_EQ(RunRow(travex::Convert_YUYV_BGRA, Bytes{c.y, c.u, c.y, c.v}, 2, 8), want)
        << "YUV " << int{c.y} << ", " << int{c.u} << ", " << int{c.v};
    EXPECT_EQ(RunRow(travex::Convert_UYVY_BGRA, Bytes{c.u, c.y, c.v, c.y}, 2, 8), want)
        << "YUV " << int{c.y} << ", " << int{c.u} << ", " << int{c.v};
  }
}

// The one-step rows from "BGRA" against the colour row followed by the
// pack, over every colour (each pixel paired with a neighbour of another
// colour) and at odd lengths, where the row ends in a half pair.
TEST(PackColour422, GivesTheBytesOfTheColourRowAndThePack) {
  struct Case {
    const char* name;
    RowSinkFn fused, pack;
  };
  const Case cases[] = {{"YUYV", travex::Convert_BGRA_YUYV, travex::Convert_VUYA_YUYV},
                        {"UYVY", travex::Convert_BGRA_UYVY, travex::Convert_VUYA_UYVY}};
  constexpr uint32_t kColours = 1u << 24;
  Bytes bgra(4 * static_cast<size_t>(kColours));
  for (uint32_t k = 0; k < kColours; ++k) {
    const uint32_t c = (k * 2654435761u) & (kColours - 1);  // every colour once, mixed
    for (int b = 0; b < 3; ++b) bgra[4 * k + b] = static_cast<uint8_t>(c >> (8 * b));
    bgra[4 * k + 3] = static_cast<uint8_t>(k);
  }
  for (const Case& c : cases) {
    for (const int32_t n : {1, 2, 3, 5, 17, 1921, static_cast<int32_t>(kColours)}) {
      const Bytes vuya = RunRow(travex::Convert_BGRA_VUYA, bgra, n, 4 * static_cast<size_t>(n));
      const size_t bytes = 2 * static_cast<size_t>(n);
      ASSERT_EQ(RunRow(c.fused, bgra, n, bytes), RunRow(c.pack, vuya, n, bytes))
          << c.name << ", n " << n;
    }
  }
}

}  // namespace
