// The colour formulas, checked exhaustively against a plain restatement in
// 64-bit arithmetic with floor divisions in place of shifts, and at the
// colours whose results are known.
#include "convert/colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using travex::Bgr;
using travex::Yuv;

// C++ division truncates toward zero, so a quotient with a remainder and operands of opposite
// signs is lowered by one: -3 / 2 gives -1 and becomes -2. An arithmetic right shift rounds the
// same way.
int64_t FloorDiv(int64_t x, int64_t d) {
  int64_t q = x / d;
  if (x % d != 0 && (x < 0) != (d < 0)) --q;
  return q;
}

// floor(a * k / 65536), exact.
int64_t High(int64_t a, int64_t k) { return FloorDiv(a * k, 65536); }

// The comparison is made in 64 bits and the value narrowed only once it is within 0 to 255.
int Clamp(int64_t x) { return x < 0 ? 0 : (x > 255 ? 255 : static_cast<int>(x)); }

// Holds either Y, U, V or B, G, R, in that order, so both conversions can share one comparison and
// one printer.
struct Triple {
  int a;
  int b;
  int c;
  bool operator==(const Triple& o) const { return a == o.a && b == o.b && c == o.c; }
};

std::string Show(const Triple& t) {
  std::ostringstream s;
  s << "(" << t.a << ", " << t.b << ", " << t.c << ")";
  return s.str();
}

// (Y, U, V) of B, G, R.
Triple ReferenceRgbToYuv(int64_t b, int64_t g, int64_t r) {
  // Luma at 64 times scale. Green's weight, about 0.587, would not fit a signed 16-bit factor at
  // the scale used for red and blue, so the sample is doubled and the factor halved. White gives
  // 9580 + 4880 + 1860 = 16320, which is 255 * 64.
  const int64_t l = High(g * 128, 19237) + High(r * 64, 19597) + High(b * 64, 7471);
  // Results are in 32nds: 528 is 16 * 32 plus a half step of 16, and 4112 is 128 * 32 plus the
  // same half. For white, High(16320, 28142) is 7008, and (7008 + 528) / 32 floors to 235; both
  // chroma differences are 0 and give 128.
  return {Clamp(FloorDiv(High(l, 28142) + 528, 32)),
          Clamp(FloorDiv(High(b * 64 - l, 16244) + 4112, 32)),
          Clamp(FloorDiv(High(r * 64 - l, 20530) + 4112, 32))};
}

// (B, G, R) of Y, U, V.
Triple ReferenceYuvToRgb(int64_t y, int64_t u, int64_t v) {
  // Luma below 16 counts as 16, so it cannot pull the channels below black.
  const int64_t yd = y > 16 ? y - 16 : 0;
  // The 16 is half a step of the 32 that red is divided by; doubled for blue and green, it is half
  // of their 64.
  const int64_t ls = High(yd * 128, 19079) + 16;
  const int64_t vd = (v - 128) * 128;
  const int64_t ud = (u - 128) * 128;
  // Blue's factor, about 2.017, is applied as a quarter and multiplied by 4 afterwards. For Y 255
  // and U 255 the sum is 17844 + 16392 = 34236, beyond a signed 16-bit value, which is why the
  // clamp must see the full sum.
  return {Clamp(FloorDiv(2 * ls + 4 * High(ud, 16525), 64)),
          Clamp(FloorDiv(2 * ls + High(vd, -26639) - High(ud, 12836), 64)),
          Clamp(FloorDiv(ls + High(vd, 26150), 32))};
}

Triple ReferenceYuvToRgbCoarse(int64_t y, int64_t u, int64_t v) {
  const int64_t yd = y > 16 ? y - 16 : 0;
  // No half step is added here, and each product is floored on its own before the sum. White
  // therefore reaches only High(876, 19071) = 254, where the finer formula gives 255.
  const int64_t lc = High(yd * 4, 19071);
  const int64_t vd = (v - 128) * 4;
  const int64_t ud = u - 128;
  return {Clamp(lc + High(ud * 8, 16523)), Clamp(lc + High(vd, -13320) - High(ud, 25690)),
          Clamp(lc + High(vd, 26149))};
}

// The field order chosen here must match the order in which the reference functions return their
// values.
Triple Of(const Yuv& c) { return {c.y, c.u, c.v}; }
Triple Of(const Bgr& c) { return {c.b, c.g, c.r}; }

TEST(ColourConstants, HoldTheTwentyValues) {
  constexpr int16_t kExpected[] = {19237, 19597, 7471,  28142,  528,    20530, 16244,
                                   4112,  16,    19079, 26150,  -26639, 16525, 12836,
                                   128,   19071, 26149, -13320, 25690,  16523};
  // Comparing sizes stops the build when the table gains or loses an entry, before the loop
  // compares values.
  static_assert(sizeof(kExpected) == sizeof(travex::ColourConstants));
  for (int i = 0; i < travex::COLOUR_CONSTANT_COUNT; ++i) {
    EXPECT_EQ(travex::ColourConstants[i], kExpected[i]) << "constant " << i;
  }
}

TEST(ColourPrimitives, MulHighFloorsAndSat8Clamps) {
  EXPECT_EQ(travex::MulHigh(4, 26149), 1);
  // -104596 / 65536 is about -1.6, which floors to -2; truncation would give -1. The next case
  // covers the largest product of two 16-bit values, 2 to the power 30.
  EXPECT_EQ(travex::MulHigh(-4, 26149), -2);
  EXPECT_EQ(travex::MulHigh(-32768, -32768), 16384);
  EXPECT_EQ(travex::MulHigh(-1, 1), -1);
  EXPECT_EQ(travex::Sat8(-1), 0);
  EXPECT_EQ(travex::Sat8(0), 0);
  EXPECT_EQ(travex::Sat8(255), 255);
  EXPECT_EQ(travex::Sat8(256), 255);
  EXPECT_EQ(travex::Sat8(-40000), 0);
}

TEST(RgbToYuv, MatchesReferenceForEveryColour) {
  // Mismatches are counted and only the first is described, since an assertion for each of the
  // 16.7 million colours would be slow and could flood the log.
  int64_t mismatches = 0;
  std::string first;
  int worst_luma_error = 0;
  for (int b = 0; b < 256; ++b) {
    for (int g = 0; g < 256; ++g) {
      for (int r = 0; r < 256; ++r) {
        const Triple got = Of(travex::RgbToYuv(static_cast<uint8_t>(b), static_cast<uint8_t>(g),
                                               static_cast<uint8_t>(r)));
        const Triple want = ReferenceRgbToYuv(b, g, r);
        // The range is tested apart from the reference, so a fault shared by both formulas would
        // still show if it left 16 to 235 for Y or 16 to 240 for U and V.
        const bool in_range = got.a >= 16 && got.a <= 235 && got.b >= 16 && got.b <= 240 &&
                              got.c >= 16 && got.c <= 240;
        if (!(got == want) || !in_range) {
          if (mismatches++ == 0) {
            first = "BGR " + Show({b, g, r}) + ": " + Show(got) + ", want " + Show(want);
          }
        }
        // Y stays within 1 of the decimal studio-range luma taken to the nearest integer.
        const double luma = 16.0 + (219.0 / 255.0) * (0.299 * r + 0.587 * g + 0.114 * b);
        const int error = std::abs(got.a - static_cast<int>(std::lround(luma)));
        if (error > worst_luma_error) worst_luma_error = error;
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first;
  EXPECT_LE(worst_luma_error, 1);
}

TEST(YuvToRgb, BothFormulasMatchReferenceForEverySample) {
  int64_t fine_mismatches = 0;
  int64_t coarse_mismatches = 0;
  std::string first_fine;
  std::string first_coarse;
  // Both extremes start at 0 and widen with coarse minus fine over all three channels; white alone
  // brings the lowest to -1.
  int lowest = 0;
  int highest = 0;
  for (int y = 0; y < 256; ++y) {
    for (int u = 0; u < 256; ++u) {
      for (int v = 0; v < 256; ++v) {
        const auto y8 = static_cast<uint8_t>(y);
        const auto u8 = static_cast<uint8_t>(u);
        const auto v8 = static_cast<uint8_t>(v);
        const Triple fine = Of(travex::YuvToRgb(y8, u8, v8));
        const Triple coarse = Of(travex::YuvToRgbCoarse(y8, u8, v8));
        const Triple want_fine = ReferenceYuvToRgb(y, u, v);
        const Triple want_coarse = ReferenceYuvToRgbCoarse(y, u, v);
        // The counter is reached only on a mismatch, because && stops at a false left side, and
        // the text is built only while the old count is 0.
        if (!(fine == want_fine) && fine_mismatches++ == 0) {
          first_fine = "YUV " + Show({y, u, v}) + ": " + Show(fine) + ", want " + Show(want_fine);
        }
        if (!(coarse == want_coarse) && coarse_mismatches++ == 0) {
          first_coarse =
              "YUV " + Show({y, u, v}) + ": " + Show(coarse) + ", want " + Show(want_coarse);
        }
        for (int d : {coarse.a - fine.a, coarse.b - fine.b, coarse.c - fine.c}) {
          if (d < lowest) lowest = d;
          if (d > highest) highest = d;
        }
      }
    }
  }
  EXPECT_EQ(fine_mismatches, 0) << "first: " << first_fine;
  EXPECT_EQ(coarse_mismatches, 0) << "first: " << first_coarse;
  // The coarse formula stays between 2 below and 1 above the rounded one.
  EXPECT_GE(lowest, -2);
  EXPECT_LE(highest, 1);
}

// Inputs are listed as Y, U, V but results as B, G, R, so pure red reads 0, 0, 254.
struct YuvCase {
  int y, u, v;
  int b, g, r;
};

std::string Label(const YuvCase& c) {
  return "YUV " + Show({c.y, c.u, c.v}) + " -> BGR " + Show({c.b, c.g, c.r});
}

TEST(YuvToRgb, KnownColours) {
  const YuvCase kCases[] = {
      {16, 128, 128, 0, 0, 0},
      {235, 128, 128, 255, 255, 255},
      {126, 128, 128, 128, 128, 128},
      {81, 90, 240, 0, 0, 254},
      {128, 0, 0, 0, 255, 0},
      {128, 255, 255, 255, 0, 255},
      {128, 127, 127, 128, 132, 129},
      // The blue sum passes the signed 16-bit range here; it must give 255, not wrap.
      {255, 255, 128, 255, 229, 255},
  };
  for (const YuvCase& c : kCases) {
    EXPECT_EQ(Of(travex::YuvToRgb(static_cast<uint8_t>(c.y), static_cast<uint8_t>(c.u),
                                  static_cast<uint8_t>(c.v))),
              (Triple{c.b, c.g, c.r}))
        << Label(c);
  }
  // With neutral chroma only the rounding term is left: 32 / 64 and 16 / 32 both floor to 0, so
  // each Y up to 16 is exact black.
  for (int y = 0; y <= 16; ++y) {
    EXPECT_EQ(Of(travex::YuvToRgb(static_cast<uint8_t>(y), 128, 128)), (Triple{0, 0, 0}))
        << "Y " << y;
  }
}

TEST(YuvToRgbCoarse, KnownColours) {
  // The same inputs can differ from the finer formula: 128, 127, 127 gives 127, 131, 128 because
  // blue is 130 - 3, green 130 + 0 + 1 and red 130 - 2, each product floored first.
  const YuvCase kCases[] = {
      {235, 128, 128, 254, 254, 254}, {126, 128, 128, 128, 128, 128},
      {128, 127, 127, 127, 131, 128}, {255, 255, 128, 255, 229, 255},
      {16, 128, 128, 0, 0, 0},        {0, 128, 128, 0, 0, 0},
  };
  for (const YuvCase& c : kCases) {
    EXPECT_EQ(Of(travex::YuvToRgbCoarse(static_cast<uint8_t>(c.y), static_cast<uint8_t>(c.u),
                                        static_cast<uint8_t>(c.v))),
              (Triple{c.b, c.g, c.r}))
        << Label(c);
  }
}

}  // namespace
