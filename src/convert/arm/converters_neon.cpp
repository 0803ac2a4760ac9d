// NEON versions of the row converters and compositing rows. Each produces
// exactly the bytes of its plain version. The structure loads and stores
// (vld4/vst4, vst3) split interleaved pixels into one register per channel
// and join them again; where a 4:2:2 row has to spread or interleave bytes
// otherwise, it does so with a table lookup (tbl).
//
// The colour formulas run in signed 16-bit lanes. Every MulHigh in them has
// an even operand or an even constant, so it is one doubling multiply-high
// (sqdmulh, floor(2 * a * b / 65536)) of half the operand, or of half the
// constant: exact, and it saturates only when both factors are -32768, which
// no constant is. The shift and clamp that end each formula are one
// saturating narrowing shift (sqshrun, Sat8(x >> n)), or a saturating narrow
// (sqxtun, Sat8(x)) where there is no shift.
//
// Each row converts whole groups inside its n pixels and hands the pixels
// after its last group to the plain row.
#include "convert/arm/converters_neon.h"

#include <arm_neon.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "convert/colour.h"
#include "convert/converters.h"
#include "convert/row_groups.h"

namespace travex {
namespace {

inline int16x8_t Signed(uint16x8_t v) { return vreinterpretq_s16_u16(v); }

// Bytes less 128 (zero chroma), as signed bytes.
inline int8x8_t LessZeroChroma(uint8x8_t v) {
  return vreinterpret_s8_u8(veor_u8(v, vdup_n_u8(0x80)));
}

inline int16x8_t Constant(ColourConstant index) { return vdupq_n_s16(ColourConstants[index]); }

// MulHigh(2 * half, constant).
template <ColourConstant kIndex>
inline int16x8_t MulHighOfDoubled(int16x8_t half) {
  return vqdmulhq_n_s16(half, ColourConstants[kIndex]);
}

// MulHigh(a, constant) for an even constant: the doubling multiply by half
// the constant.
template <ColourConstant kIndex>
inline int16x8_t MulHighByEven(int16x8_t a) {
  static_assert(ColourConstants[kIndex] % 2 == 0, "the constant must be even");
  return vqdmulhq_n_s16(a, ColourConstants[kIndex] / 2);
}

// ---- RgbToYuv and YuvToRgb on eight pixels, one channel per register.

struct Yuv8 {
  uint8x8_t y, u, v;
};

inline Yuv8 RgbToYuv8(uint8x8_t b, uint8x8_t g, uint8x8_t r) {
  const int16x8_t b32 = Signed(vshll_n_u8(b, 5));  // B * 64, halved
  const int16x8_t g64 = Signed(vshll_n_u8(g, 6));  // G * 128, halved
  const int16x8_t r32 = Signed(vshll_n_u8(r, 5));  // R * 64, halved
  const int16x8_t luma =
      vaddq_s16(vaddq_s16(MulHighOfDoubled<RGB2YUV_G>(g64), MulHighOfDoubled<RGB2YUV_R>(r32)),
                MulHighOfDoubled<RGB2YUV_B>(b32));
  const int16x8_t cbias = Constant(RGB2YUV_CBIAS);
  Yuv8 out;
  out.y = vqshrun_n_s16(vaddq_s16(MulHighByEven<RGB2YUV_YSCALE>(luma), Constant(RGB2YUV_YBIAS)), 5);
  out.v = vqshrun_n_s16(
      vaddq_s16(MulHighByEven<RGB2YUV_VSCALE>(vsubq_s16(vaddq_s16(r32, r32), luma)), cbias), 5);
  out.u = vqshrun_n_s16(
      vaddq_s16(MulHighByEven<RGB2YUV_USCALE>(vsubq_s16(vaddq_s16(b32, b32), luma)), cbias), 5);
  return out;
}

struct Bgr8 {
  uint8x8_t b, g, r;
};

inline Bgr8 YuvToRgb8(uint8x8_t y, uint8x8_t u, uint8x8_t v) {
  const auto black = static_cast<uint8_t>(ColourConstants[YUV2RGB_BLACK]);
  // (Y - 16) * 128, halved, with luma below black counted as black.
  const int16x8_t above_black = Signed(vshll_n_u8(vqsub_u8(y, vdup_n_u8(black)), 6));
  const int16x8_t luma =
      vaddq_s16(MulHighOfDoubled<YUV2RGB_YGAIN>(above_black), Constant(YUV2RGB_BLACK));
  const int16x8_t vd = vshll_n_s8(LessZeroChroma(v), 6);  // (V - 128) * 128, halved
  const int16x8_t ud = vshll_n_s8(LessZeroChroma(u), 6);  // (U - 128) * 128, halved
  Bgr8 out;
  out.r = vqshrun_n_s16(vaddq_s16(luma, MulHighOfDoubled<YUV2RGB_RV>(vd)), 5);
  out.g =
      vqshrun_n_s16(vsubq_s16(vaddq_s16(vaddq_s16(luma, luma), MulHighOfDoubled<YUV2RGB_GV>(vd)),
                              MulHighOfDoubled<YUV2RGB_GU>(ud)),
                    6);
  // (2 * luma + 4 * bu) >> 6 is (luma + 2 * bu) >> 5, and that sum stays
  // within 16 bits where the doubled one would not.
  out.b = vqshrun_n_s16(vaddq_s16(luma, vshlq_n_s16(MulHighOfDoubled<YUV2RGB_BU>(ud), 1)), 5);
  return out;
}

// ---- YuvToRgbCoarse: chroma terms (one pair or pixel per lane) and luma.

struct CoarseTerms {
  int16x8_t b, g, r;
};

inline CoarseTerms CoarseChroma(uint8x8_t u, uint8x8_t v) {
  const int8x8_t us = LessZeroChroma(u);
  const int16x8_t vd = vshll_n_s8(LessZeroChroma(v), 1);  // (V - 128) * 4, halved
  CoarseTerms t;
  t.r = MulHighOfDoubled<YUV2RGBC_RV>(vd);
  t.g = vsubq_s16(MulHighOfDoubled<YUV2RGBC_GV>(vd), MulHighByEven<YUV2RGBC_GU>(vmovl_s8(us)));
  t.b = MulHighOfDoubled<YUV2RGBC_BU>(vshll_n_s8(us, 2));  // (U - 128) * 8, halved
  return t;
}

inline int16x8_t CoarseLuma(uint8x8_t y) {
  const auto black = static_cast<uint8_t>(ColourConstants[YUV2RGBC_ZERO] >> 3);
  // (Y - 16) * 4, halved, with luma below black counted as black.
  return MulHighOfDoubled<YUV2RGBC_YGAIN>(Signed(vshll_n_u8(vqsub_u8(y, vdup_n_u8(black)), 1)));
}

inline Bgr8 CoarseColour(int16x8_t luma, const CoarseTerms& c) {
  return Bgr8{vqmovun_s16(vaddq_s16(luma, c.b)), vqmovun_s16(vaddq_s16(luma, c.g)),
              vqmovun_s16(vaddq_s16(luma, c.r))};
}

// ---- 16-bit RGB words from B, G, R: each shift-right-insert keeps the bits
// above the field it fills.

inline uint16x8_t Pack565(const Bgr8& c) {
  const uint16x8_t rg = vsriq_n_u16(vshll_n_u8(c.r, 8), vshll_n_u8(c.g, 8), 5);
  return vsriq_n_u16(rg, vshll_n_u8(c.b, 8), 11);
}

inline uint16x8_t Pack555(const Bgr8& c) {
  // Red from bit 7 up leaves bit 15 clear.
  const uint16x8_t rg = vsriq_n_u16(vshll_n_u8(c.r, 7), vshll_n_u8(c.g, 8), 6);
  return vsriq_n_u16(rg, vshll_n_u8(c.b, 8), 11);
}

// ---- 32-bit RGB and 4:4:4 YUV rows: 8 pixels per group.

void BGRAToVUYARow(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 8) {
    const uint8x8x4_t s = vld4_u8(src + 4 * i);
    const Yuv8 c = RgbToYuv8(s.val[0], s.val[1], s.val[2]);
    vst4_u8(dst + 4 * i, (uint8x8x4_t{{c.v, c.u, c.y, s.val[3]}}));
  }
}

void VUYAToBGRARow(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 8) {
    const uint8x8x4_t s = vld4_u8(src + 4 * i);
    const Bgr8 c = YuvToRgb8(s.val[2], s.val[1], s.val[0]);
    vst4_u8(dst + 4 * i, (uint8x8x4_t{{c.b, c.g, c.r, s.val[3]}}));
  }
}

void VUYAToBGR3Row(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 8) {
    const uint8x8x4_t s = vld4_u8(src + 4 * i);
    const Bgr8 c = YuvToRgb8(s.val[2], s.val[1], s.val[0]);
    vst3_u8(dst + 3 * i, (uint8x8x3_t{{c.b, c.g, c.r}}));
  }
}

// ---- 16-bit RGB rows: 8 pixels per group.

template <uint16x8_t (*kPack)(const Bgr8&)>
void BGRAToRgb16Row(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 8) {
    const uint8x8x4_t s = vld4_u8(src + 4 * i);
    vst1q_u8(dst + 2 * i, vreinterpretq_u8_u16(kPack(Bgr8{s.val[0], s.val[1], s.val[2]})));
  }
}

template <uint16x8_t (*kPack)(const Bgr8&)>
void VUYAToRgb16Row(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 8) {
    const uint8x8x4_t s = vld4_u8(src + 4 * i);
    const Bgr8 c = CoarseColour(CoarseLuma(s.val[2]), CoarseChroma(s.val[1], s.val[0]));
    vst1q_u8(dst + 2 * i, vreinterpretq_u8_u16(kPack(c)));
  }
}

// ---- 4:2:2 rows. The byte positions within a pair (a structure load of 8
// pairs puts each in its own register).

struct YUYV {
  static constexpr int kY0 = 0, kU = 1, kY1 = 2, kV = 3;
};

struct UYVY {
  static constexpr int kU = 0, kY0 = 1, kV = 2, kY1 = 3;
};

// Unpack: 8 pixels (4 pairs, one register) per group into V, U, Y, 255. A
// table lookup spreads two pairs over four pixels, the chroma of a pair going
// to both of its pixels; alpha is looked up from outside the table, which
// gives 0, and then set.
template <class Order>
constexpr std::array<uint8_t, 16> UnpackIndices(int first_pair) {
  std::array<uint8_t, 16> index{};
  for (int p = 0; p < 4; ++p) {
    const int pair = 4 * (first_pair + p / 2);
    index[4 * p] = static_cast<uint8_t>(pair + Order::kV);
    index[4 * p + 1] = static_cast<uint8_t>(pair + Order::kU);
    index[4 * p + 2] = static_cast<uint8_t>(pair + (p % 2 ? Order::kY1 : Order::kY0));
    index[4 * p + 3] = 0xFF;
  }
  return index;
}

template <class Order>
void UnpackRow(uint8_t* dst, const uint8_t* src, int32_t done) {
  static constexpr std::array<uint8_t, 16> kFirst = UnpackIndices<Order>(0);
  static constexpr std::array<uint8_t, 16> kSecond = UnpackIndices<Order>(2);
  const uint8x16_t first = vld1q_u8(kFirst.data());
  const uint8x16_t second = vld1q_u8(kSecond.data());
  const uint8x16_t opaque = vreinterpretq_u8_u32(vdupq_n_u32(0xFF000000u));
  for (int32_t i = 0; i < done; i += 8) {
    const uint8x16_t s = vld1q_u8(src + 2 * i);
    vst1q_u8(dst + 4 * i, vorrq_u8(vqtbl1q_u8(s, first), opaque));
    vst1q_u8(dst + 4 * i + 16, vorrq_u8(vqtbl1q_u8(s, second), opaque));
  }
}

// Pack: 16 pixels into 8 pairs. The pair chroma is the widened sum
// of its two pixels' chroma, halved with the fraction dropped; alpha is
// ignored.
template <class Order>
[[gnu::always_inline]] inline void PackGroup(uint8_t* dst, const uint8_t* src) {
  const uint8x16x4_t s = vld4q_u8(src);  // V, U, Y, A
  const uint16x8_t y = vreinterpretq_u16_u8(s.val[2]);
  uint8x8x4_t d;
  d.val[Order::kV] = vshrn_n_u16(vpaddlq_u8(s.val[0]), 1);
  d.val[Order::kU] = vshrn_n_u16(vpaddlq_u8(s.val[1]), 1);
  d.val[Order::kY0] = vmovn_u16(y);
  d.val[Order::kY1] = vshrn_n_u16(y, 8);
  vst4_u8(dst, d);
}

// From "BGRA" in one step: 16 pixels into 8 pairs, the bytes of the colour
// row and the pack above.
template <class Order>
[[gnu::always_inline]] inline void PackColourGroup(uint8_t* dst, const uint8_t* src) {
  const uint8x16x4_t s = vld4q_u8(src);  // B, G, R, A
  const Yuv8 first = RgbToYuv8(vget_low_u8(s.val[0]), vget_low_u8(s.val[1]), vget_low_u8(s.val[2]));
  const Yuv8 second =
      RgbToYuv8(vget_high_u8(s.val[0]), vget_high_u8(s.val[1]), vget_high_u8(s.val[2]));
  const uint16x8_t y = vreinterpretq_u16_u8(vcombine_u8(first.y, second.y));
  uint8x8x4_t d;
  d.val[Order::kV] = vshrn_n_u16(vpaddlq_u8(vcombine_u8(first.v, second.v)), 1);
  d.val[Order::kU] = vshrn_n_u16(vpaddlq_u8(vcombine_u8(first.u, second.u)), 1);
  d.val[Order::kY0] = vmovn_u16(y);
  d.val[Order::kY1] = vshrn_n_u16(y, 8);
  vst4_u8(dst, d);
}

// The bytes of the two halves of a register interleaved: 0, 8, 1, 9, ...
inline uint8x16_t InterleaveHalves(uint8x16_t v) {
  static constexpr uint8_t kIndex[16] = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
  return vqtbl1q_u8(v, vld1q_u8(kIndex));
}

// Colour: 16 pixels (8 pairs) into B, G, R, 255; the chroma terms
// are formed once per pair and added to the luma of both its pixels. Each
// channel is narrowed with the first pixels of the pairs in the low half and
// the second pixels in the high half, then interleaved into pixel order.
template <class Order>
[[gnu::always_inline]] inline void ColourGroup(uint8_t* dst, const uint8_t* src) {
  const uint8x8x4_t s = vld4_u8(src);
  const CoarseTerms c = CoarseChroma(s.val[Order::kU], s.val[Order::kV]);
  const int16x8_t first = CoarseLuma(s.val[Order::kY0]);
  const int16x8_t second = CoarseLuma(s.val[Order::kY1]);
  const auto channel = [&](int16x8_t term) {
    return InterleaveHalves(
        vqmovun_high_s16(vqmovun_s16(vaddq_s16(first, term)), vaddq_s16(second, term)));
  };
  vst4q_u8(dst, (uint8x16x4_t{{channel(c.b), channel(c.g), channel(c.r), vdupq_n_u8(255)}}));
}

// A row body from a group of 16 pixels (8 pairs), for done a multiple of 8:
// the whole groups in place, then a last half group through a whole group on
// the stack, which reads and writes only the half group's bytes of the rows.
// (The group is inlined into both places, so that its constants are set up
// once per row.)
template <void (*kGroup)(uint8_t*, const uint8_t*), int kSrcBytes, int kDstBytes>
void GroupsOf16(uint8_t* dst, const uint8_t* src, int32_t done) {
  int32_t i = 0;
  for (; i + 16 <= done; i += 16) kGroup(dst + kDstBytes * i, src + kSrcBytes * i);
  if (i < done) {
    uint8_t in[16 * kSrcBytes] = {};
    uint8_t out[16 * kDstBytes];
    std::memcpy(in, src + kSrcBytes * i, 8 * kSrcBytes);
    kGroup(out, in);
    std::memcpy(dst + kDstBytes * i, out, 8 * kDstBytes);
  }
}

// ---- Compositing: 16 pixels per group and then one group of 8, one channel
// per register.

// (lower * (255 - a) + upper * a + 255) >> 8 in each lane; the sum is at most
// 65280, so the high half of the 16-bit sum is exact.
inline uint8x8_t Mix(uint8x8_t upper, uint8x8_t lower, uint8x8_t a, uint8x8_t not_a) {
  return vaddhn_u16(vmlal_u8(vmull_u8(lower, not_a), upper, a), vdupq_n_u16(255));
}

inline uint8x16_t Mix(uint8x16_t upper, uint8x16_t lower, uint8x16_t a, uint8x16_t not_a) {
  const uint16x8_t bias = vdupq_n_u16(255);
  const uint16x8_t low = vmlal_u8(vmull_u8(vget_low_u8(lower), vget_low_u8(not_a)),
                                  vget_low_u8(upper), vget_low_u8(a));
  const uint16x8_t high = vmlal_high_u8(vmull_high_u8(lower, not_a), upper, a);
  return vaddhn_high_u16(vaddhn_u16(low, bias), high, bias);
}

inline uint8x8_t Not(uint8x8_t v) { return vmvn_u8(v); }
inline uint8x16_t Not(uint8x16_t v) { return vmvnq_u8(v); }

inline uint8x8_t Opaque(uint8x8_t) { return vdup_n_u8(255); }
inline uint8x16_t Opaque(uint8x16_t) { return vdupq_n_u8(255); }

// The finished row's pixels over the destination row's, or under them.
template <bool kOver, class Pixels>
inline Pixels Composite(const Pixels& fresh, const Pixels& old) {
  const Pixels& upper = kOver ? fresh : old;
  const Pixels& lower = kOver ? old : fresh;
  const auto a = upper.val[3];
  const auto not_a = Not(a);
  // The upper alpha counts as 255 in its own channel, which gives the alpha
  // rule.
  return Pixels{
      {Mix(upper.val[0], lower.val[0], a, not_a), Mix(upper.val[1], lower.val[1], a, not_a),
       Mix(upper.val[2], lower.val[2], a, not_a), Mix(Opaque(a), lower.val[3], a, not_a)}};
}

template <bool kOver>
void BlendRow(uint8_t* dst, const uint8_t* src, int32_t done) {
  int32_t i = 0;
  for (; i + 16 <= done; i += 16) {
    vst4q_u8(dst + 4 * i, Composite<kOver>(vld4q_u8(src + 4 * i), vld4q_u8(dst + 4 * i)));
  }
  if (i < done) {
    vst4_u8(dst + 4 * i, Composite<kOver>(vld4_u8(src + 4 * i), vld4_u8(dst + 4 * i)));
  }
}

}  // namespace

namespace neon {

// The rows the install function puts in place (init.cpp), one a slot of the
// table: each vector row made of its group body and the plain row for the
// rest.
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_BGRA_VUYA, VectorRow<GroupedPixels<8>, BGRAToVUYARow, travex::Convert_BGRA_VUYA, 4, 4>)
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_VUYA_BGRA, VectorRow<GroupedPixels<8>, VUYAToBGRARow, travex::Convert_VUYA_BGRA, 4, 4>)
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_VUYA_BGR3, VectorRow<GroupedPixels<8>, VUYAToBGR3Row, travex::Convert_VUYA_BGR3, 4, 3>)
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_BGRA_G565,
    VectorRow<GroupedPixels<8>, BGRAToRgb16Row<Pack565>, travex::Convert_BGRA_G565, 4, 2>)
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_BGRA_G555,
    VectorRow<GroupedPixels<8>, BGRAToRgb16Row<Pack555>, travex::Convert_BGRA_G555, 4, 2>)
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_VUYA_G565,
    VectorRow<GroupedPixels<8>, VUYAToRgb16Row<Pack565>, travex::Convert_VUYA_G565, 4, 2>)
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_VUYA_G555,
    VectorRow<GroupedPixels<8>, VUYAToRgb16Row<Pack555>, travex::Convert_VUYA_G555, 4, 2>)
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_YUYV_VUYA,
    VectorRow<GroupedPixels422<8>, UnpackRow<YUYV>, travex::Convert_YUYV_VUYA, 2, 4>)
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_UYVY_VUYA,
    VectorRow<GroupedPixels422<8>, UnpackRow<UYVY>, travex::Convert_UYVY_VUYA, 2, 4>)
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_VUYA_YUYV,
    VectorRow<GroupedPixels<8>, GroupsOf16<PackGroup<YUYV>, 4, 2>, travex::Convert_VUYA_YUYV, 4, 2>)
TRAVEX_DEFINE_CONVERTER_ROW(
    Convert_VUYA_UYVY,
    VectorRow<GroupedPixels<8>, GroupsOf16<PackGroup<UYVY>, 4, 2>, travex::Convert_VUYA_UYVY, 4, 2>)
TRAVEX_DEFINE_CONVERTER_ROW(Convert_YUYV_BGRA,
                            VectorRow<GroupedPixels422<8>, GroupsOf16<ColourGroup<YUYV>, 2, 4>,
                                      travex::Convert_YUYV_BGRA, 2, 4>)
TRAVEX_DEFINE_CONVERTER_ROW(Convert_UYVY_BGRA,
                            VectorRow<GroupedPixels422<8>, GroupsOf16<ColourGroup<UYVY>, 2, 4>,
                                      travex::Convert_UYVY_BGRA, 2, 4>)
TRAVEX_DEFINE_CONVERTER_ROW(Convert_BGRA_YUYV,
                            VectorRow<GroupedPixels<8>, GroupsOf16<PackColourGroup<YUYV>, 4, 2>,
                                      travex::Convert_BGRA_YUYV, 4, 2>)
TRAVEX_DEFINE_CONVERTER_ROW(Convert_BGRA_UYVY,
                            VectorRow<GroupedPixels<8>, GroupsOf16<PackColourGroup<UYVY>, 4, 2>,
                                      travex::Convert_BGRA_UYVY, 4, 2>)
TRAVEX_DEFINE_CONVERTER_ROW(Blend_Over,
                            VectorRow<GroupedPixels<8>, BlendRow<true>, travex::Blend_Over, 4, 4>)
TRAVEX_DEFINE_CONVERTER_ROW(Blend_Under,
                            VectorRow<GroupedPixels<8>, BlendRow<false>, travex::Blend_Under, 4, 4>)

}  // namespace neon
}  // namespace travex
