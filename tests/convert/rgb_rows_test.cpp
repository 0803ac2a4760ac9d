// Known colours through the RGB, 4:4:4 YUV and 16-bit RGB rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "convert/converters.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RunRow(RowSinkFn fn, const Bytes& src, int dst_bytes_per_pixel) {
  const int32_t n = static_cast<int32_t>(src.size() / 4);
  Bytes dst(static_cast<size_t>(n) * dst_bytes_per_pixel);
  fn(0, dst.data(), src.data(), n);
  return dst;
}

TEST(ConvertBgraVuya, KnownColoursWithAlphaCopied) {
  struct Case {
    uint8_t b, g, r;
    uint8_t v, u, y;
  };
  const Case kCases[] = {
      {0, 0, 0, 128, 128, 16},         // black
      {255, 255, 255, 128, 128, 235},  // white
      {128, 128, 128, 128, 128, 126},  // grey
      {0, 0, 255, 240, 90, 81},        // red
      {0, 255, 0, 34, 54, 145},        // green
      {255, 0, 0, 110, 240, 41},       // blue
      {0, 255, 255, 146, 16, 210},     // yellow
      {255, 255, 0, 16, 166, 170},     // cyan
      {255, 0, 255, 222, 202, 106},    // magenta
  };
  Bytes src;
  Bytes want;
  uint8_t alpha = 0;
  for (const Case& c : kCases) {
    src.insert(src.end(), {c.b, c.g, c.r, alpha});
    want.insert(want.end(), {c.v, c.u, c.y, alpha});
    alpha = static_cast<uint8_t>(alpha + 37);
  }
  EXPECT_EQ(RunRow(travex::Convert_BGRA_VUYA, src, 4), want);
}

TEST(ConvertBgraVuya, RoundTripThroughVuya) {
  // Black, white and grey come back unchanged; pure red loses one step.
  const Bytes src = {0, 0, 0, 1, 255, 255, 255, 2, 128, 128, 128, 3, 0, 0, 255, 4};
  const Bytes want = {0, 0, 0, 1, 255, 255, 255, 2, 128, 128, 128, 3, 0, 0, 254, 4};
  const Bytes vuya = RunRow(travex::Convert_BGRA_VUYA, src, 4);
  EXPECT_EQ(RunRow(travex::Convert_VUYA_BGRA, vuya, 4), want);
  EXPECT_EQ(RunRow(travex::Convert_VUYA_BGR3, vuya, 3),
            (Bytes{0, 0, 0, 255, 255, 255, 128, 128, 128, 0, 0, 254}));
}

struct Rgb16Case {
  uint8_t p0, p1, p2;  // B, G, R or V, U, Y
  uint16_t g565, g555;
};

// Runs the cases through a 565 and a 555 row as one row each and compares
// the words, read low byte first.
void ExpectWords(RowSinkFn to565, RowSinkFn to555, const std::vector<Rgb16Case>& cases) {
  Bytes src;
  for (const Rgb16Case& c : cases) src.insert(src.end(), {c.p0, c.p1, c.p2, 0x5A});
  const Bytes out565 = RunRow(to565, src, 2);
  const Bytes out555 = RunRow(to555, src, 2);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Rgb16Case& c = cases[i];
    EXPECT_EQ(out565[2 * i] | (out565[2 * i + 1] << 8), c.g565)
        << "pixel " << int{c.p0} << ", " << int{c.p1} << ", " << int{c.p2};
    EXPECT_EQ(out555[2 * i] | (out555[2 * i + 1] << 8), c.g555)
        << "pixel " << int{c.p0} << ", " << int{c.p1} << ", " << int{c.p2};
  }
}

TEST(ConvertToRgb16, BgraKnownColours) {
  ExpectWords(travex::Convert_BGRA_G565, travex::Convert_BGRA_G555,
              {
                  {0, 0, 0, 0x0000, 0x0000},
                  {255, 255, 255, 0xFFFF, 0x7FFF},
                  {0, 0, 255, 0xF800, 0x7C00},
                  {0, 255, 0, 0x07E0, 0x03E0},
                  {255, 0, 0, 0x001F, 0x001F},
                  {128, 128, 128, 0x8410, 0x4210},
                  // The dropped low bits never carry into the kept ones.
                  {7, 3, 7, 0x0000, 0x0000},
                  {8, 4, 8, 0x0821, 0x0401},
              });
}

TEST(ConvertToRgb16, VuyaKnownColours) {
  ExpectWords(travex::Convert_VUYA_G565, travex::Convert_VUYA_G555,
              {
                  {128, 128, 235, 0xFFFF, 0x7FFF},  // white, 254 in each channel
                  {128, 128, 16, 0x0000, 0x0000},
                  {128, 128, 126, 0x8410, 0x4210},
                  {240, 90, 81, 0xF800, 0x7C00},
                  {128, 255, 255, 0xFF3F, 0x7F9F},
              });
}

TEST(ConvertToRgb16, WordIsStoredLowByteFirst) {
  const Bytes red = {0, 0, 255, 255};
  EXPECT_EQ(RunRow(travex::Convert_BGRA_G565, red, 2), (Bytes{0x00, 0xF8}));
  EXPECT_EQ(RunRow(travex::Convert_BGRA_G555, red, 2), (Bytes{0x00, 0x7C}));
}

}  // namespace
