// Colour arithmetic shared by the row converters: BT.601 in studio range
// (Y 16..235, U and V 16..240 with 128 as zero chroma), in fixed point.
//
// The formulas are exact integer arithmetic and define the bytes every row
// produces. Each product is the upper half of a signed 16 x 16-bit multiply
// and every intermediate fits in a signed 16-bit value (the blue sum of
// YuvToRgb aside, which is formed in 32 bits here), so a packed 16-bit lane
// version of any row can reproduce these results bit for bit.
#ifndef TRAVEX_CONVERT_COLOUR_H
#define TRAVEX_CONVERT_COLOUR_H

#include <cstdint>

namespace travex {

// Indices into ColourConstants.
enum ColourConstant : int {
  RGB2YUV_G,       // green weight of luma, /32768, applied to G * 128
  RGB2YUV_R,       // red weight of luma, /65536, applied to R * 64
  RGB2YUV_B,       // blue weight of luma, /65536, applied to B * 64
  RGB2YUV_YSCALE,  // luma gain into studio range (219/255), /32768
  RGB2YUV_YBIAS,   // black level 16 plus one half, in 1/32
  RGB2YUV_VSCALE,  // Cr gain, /32768
  RGB2YUV_USCALE,  // Cb gain, /32768
  RGB2YUV_CBIAS,   // chroma zero 128 plus one half, in 1/32
  YUV2RGB_BLACK,   // luma black level 16; also one half in 1/32 steps
  YUV2RGB_YGAIN,   // luma gain (255/219), /16384
  YUV2RGB_RV,      // red from Cr, /16384
  YUV2RGB_GV,      // green from Cr, /32768
  YUV2RGB_BU,      // blue from Cb, /8192
  YUV2RGB_GU,      // green from Cb (subtracted), /32768
  YUV2RGBC_ZERO,   // chroma zero 128; shifted right by 3, the black level 16
  YUV2RGBC_YGAIN,  // luma gain, /16384
  YUV2RGBC_RV,     // red from Cr, /16384
  YUV2RGBC_GV,     // green from Cr, /16384
  YUV2RGBC_GU,     // green from Cb (subtracted), /65536
  YUV2RGBC_BU,     // blue from Cb, /8192
  COLOUR_CONSTANT_COUNT
};

// The multipliers and biases of the colour formulas, read-only.
inline constexpr int16_t ColourConstants[COLOUR_CONSTANT_COUNT] = {
    19237, 19597,  7471,  28142, 528, 20530, 16244, 4112,   16,    19079,
    26150, -26639, 16525, 12836, 128, 19071, 26149, -13320, 25690, 16523,
};

// floor(a * b / 65536): the upper 16 bits of the 32-bit product.
constexpr int32_t MulHigh(int16_t a, int16_t b) {
  return (static_cast<int32_t>(a) * static_cast<int32_t>(b)) >> 16;
}

// Clamps to 0..255.
constexpr uint8_t Sat8(int32_t x) { return static_cast<uint8_t>(x < 0 ? 0 : (x > 255 ? 255 : x)); }

struct Yuv {
  uint8_t y;
  uint8_t u;
  uint8_t v;
};

struct Bgr {
  uint8_t b;
  uint8_t g;
  uint8_t r;
};

namespace colour_internal {

constexpr int16_t K(ColourConstant index) { return ColourConstants[index]; }

// A value held in a signed 16-bit lane; the formulas keep every operand in range.
constexpr int16_t Lane(int32_t x) { return static_cast<int16_t>(x); }

// Luma above the black level; luma below it counts as black.
constexpr int32_t LumaAboveBlack(uint8_t y) {
  const int32_t d = y - K(YUV2RGB_BLACK);
  return d > 0 ? d : 0;
}

}  // namespace colour_internal

// B, G, R to Y, U (Cb), V (Cr), each taken to the nearest step by the halves
// in the biases. Y always lies in 16..235 and U, V in 16..240.
constexpr Yuv RgbToYuv(uint8_t b, uint8_t g, uint8_t r) {
  using colour_internal::K;
  using colour_internal::Lane;
  // Luma in 1/64 steps, 0..16320.
  const int32_t luma = MulHigh(Lane(g * 128), K(RGB2YUV_G)) + MulHigh(Lane(r * 64), K(RGB2YUV_R)) +
                       MulHigh(Lane(b * 64), K(RGB2YUV_B));
  const int32_t y = (MulHigh(Lane(luma), K(RGB2YUV_YSCALE)) + K(RGB2YUV_YBIAS)) >> 5;
  const int32_t v = (MulHigh(Lane(r * 64 - luma), K(RGB2YUV_VSCALE)) + K(RGB2YUV_CBIAS)) >> 5;
  const int32_t u = (MulHigh(Lane(b * 64 - luma), K(RGB2YUV_USCALE)) + K(RGB2YUV_CBIAS)) >> 5;
  return Yuv{Sat8(y), Sat8(u), Sat8(v)};
}

// Y, U, V to B, G, R with 5 (red) or 6 (green, blue) fraction bits, taken to
// the nearest step and clamped.
constexpr Bgr YuvToRgb(uint8_t y, uint8_t u, uint8_t v) {
  using colour_internal::K;
  using colour_internal::Lane;
  const int32_t chroma_zero = K(YUV2RGB_BLACK) * 8;
  // Luma in 1/32 steps plus one half.
  const int32_t luma =
      MulHigh(Lane(colour_internal::LumaAboveBlack(y) * 128), K(YUV2RGB_YGAIN)) + K(YUV2RGB_BLACK);
  const int16_t vd = Lane((v - chroma_zero) * 128);
  const int16_t ud = Lane((u - chroma_zero) * 128);
  const int32_t r = (luma + MulHigh(vd, K(YUV2RGB_RV))) >> 5;
  const int32_t g = (2 * luma + MulHigh(vd, K(YUV2RGB_GV)) - MulHigh(ud, K(YUV2RGB_GU))) >> 6;
  // This sum passes 32767 for bright luma with strong blue chroma; it is kept
  // in 32 bits so that it saturates to 255 instead of wrapping.
  const int32_t b = (2 * luma + 4 * MulHigh(ud, K(YUV2RGB_BU))) >> 6;
  return Bgr{Sat8(b), Sat8(g), Sat8(r)};
}

// The chroma terms of YuvToRgbCoarse, which depend on U and V alone, so that
// pixels sharing their chroma form them once.
struct CoarseChroma {
  int32_t r;
  int32_t g;
  int32_t b;
};

constexpr CoarseChroma CoarseChromaTerms(uint8_t u, uint8_t v) {
  using colour_internal::K;
  using colour_internal::Lane;
  const int16_t vd = Lane((v - K(YUV2RGBC_ZERO)) * 4);
  const int16_t ud = Lane(u - K(YUV2RGBC_ZERO));
  return CoarseChroma{
      MulHigh(vd, K(YUV2RGBC_RV)),
      MulHigh(vd, K(YUV2RGBC_GV)) - MulHigh(ud, K(YUV2RGBC_GU)),
      MulHigh(Lane(ud * 8), K(YUV2RGBC_BU)),
  };
}

// YuvToRgbCoarse from the luma and the pair's chroma terms.
constexpr Bgr YuvToRgbCoarse(uint8_t y, const CoarseChroma& chroma) {
  using colour_internal::K;
  using colour_internal::Lane;
  const int32_t black = K(YUV2RGBC_ZERO) >> 3;
  const int32_t above_black = y > black ? y - black : 0;
  const int32_t luma = MulHigh(Lane(above_black * 4), K(YUV2RGBC_YGAIN));  // 0..278
  return Bgr{Sat8(luma + chroma.b), Sat8(luma + chroma.g), Sat8(luma + chroma.r)};
}

// Y, U, V to B, G, R with no fraction bits: every product floored, then
// clamped. Within 2 below and 1 above YuvToRgb; white gives 254.
constexpr Bgr YuvToRgbCoarse(uint8_t y, uint8_t u, uint8_t v) {
  return YuvToRgbCoarse(y, CoarseChromaTerms(u, v));
}

}  // namespace travex

#endif
