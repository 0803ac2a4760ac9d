// SSE2 versions of the row converters and compositing rows. Each produces
// exactly the bytes of its plain version: the colour formulas run in signed
// 16-bit lanes with the same products (_mm_mulhi_epi16 is MulHigh) and the
// final clamp is the unsigned saturation of _mm_packus_epi16 (Sat8). Each row
// converts whole groups with unaligned loads and stores inside its n pixels
// and hands the pixels after its last group to the plain row.
#include "convert/converter_table.h"

#if TRAVEX_X86
#include <emmintrin.h>

#include <cstdint>

#include "convert/colour.h"
#include "convert/converters.h"
#include "convert/row_groups.h"

namespace travex {
namespace {

inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline __m128i Words(int16_t v) { return _mm_set1_epi16(v); }

inline __m128i Dwords(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }

inline __m128i Constant(ColourConstant index) { return _mm_set1_epi16(ColourConstants[index]); }

// Eight 4-byte pixels (two registers of four) split into the low 16-bit word
// (bytes 0, 1) and the high word (bytes 2, 3) of each pixel, in pixel order.
// The words are sign-extended before the signed pack, which keeps them exact.
inline void SplitWords(__m128i p0, __m128i p1, __m128i* lo, __m128i* hi) {
  *lo = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(p0, 16), 16),
                        _mm_srai_epi32(_mm_slli_epi32(p1, 16), 16));
  *hi = _mm_packs_epi32(_mm_srai_epi32(p0, 16), _mm_srai_epi32(p1, 16));
}

// Eight pixels from four channels of 16-bit values, each clamped to 0..255:
// byte c of pixel i is channel c's lane i. Pixels 0..3 go to *p0, 4..7 to *p1.
inline void JoinBytes(__m128i c0, __m128i c1, __m128i c2, __m128i c3, __m128i* p0, __m128i* p1) {
  const __m128i c0c2 = _mm_packus_epi16(c0, c2);
  const __m128i c1c3 = _mm_packus_epi16(c1, c3);
  const __m128i c01 = _mm_unpacklo_epi8(c0c2, c1c3);
  const __m128i c23 = _mm_unpackhi_epi8(c0c2, c1c3);
  *p0 = _mm_unpacklo_epi16(c01, c23);
  *p1 = _mm_unpackhi_epi16(c01, c23);
}

inline __m128i LowBytes(__m128i words) { return _mm_and_si128(words, Words(0x00FF)); }

inline __m128i HighBytes(__m128i words) { return _mm_srli_epi16(words, 8); }

// Clamps signed 16-bit lanes to 0..255, staying in 16-bit lanes.
inline __m128i Clamp8(__m128i x) {
  return _mm_min_epi16(_mm_max_epi16(x, _mm_setzero_si128()), Words(255));
}

// ---- RgbToYuv and YuvToRgb on eight pixels.

// lo holds G:B and hi A:R of each pixel; the results are V, U, Y and A.
inline void RgbToYuv8(__m128i lo, __m128i hi, __m128i* p0, __m128i* p1) {
  const __m128i b64 = _mm_slli_epi16(LowBytes(lo), 6);
  const __m128i g128 = _mm_and_si128(_mm_srli_epi16(lo, 1), Words(0x7F80));
  const __m128i r64 = _mm_slli_epi16(LowBytes(hi), 6);
  const __m128i luma = _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epi16(g128, Constant(RGB2YUV_G)),
                                                   _mm_mulhi_epi16(r64, Constant(RGB2YUV_R))),
                                     _mm_mulhi_epi16(b64, Constant(RGB2YUV_B)));
  const __m128i y = _mm_srai_epi16(
      _mm_add_epi16(_mm_mulhi_epi16(luma, Constant(RGB2YUV_YSCALE)), Constant(RGB2YUV_YBIAS)), 5);
  const __m128i v = _mm_srai_epi16(
      _mm_add_epi16(_mm_mulhi_epi16(_mm_sub_epi16(r64, luma), Constant(RGB2YUV_VSCALE)),
                    Constant(RGB2YUV_CBIAS)),
      5);
  const __m128i u = _mm_srai_epi16(
      _mm_add_epi16(_mm_mulhi_epi16(_mm_sub_epi16(b64, luma), Constant(RGB2YUV_USCALE)),
                    Constant(RGB2YUV_CBIAS)),
      5);
  JoinBytes(v, u, y, HighBytes(hi), p0, p1);
}

// lo holds U:V and hi A:Y of each pixel; the results are B, G and R, not yet
// clamped.
inline void YuvToRgb8(__m128i lo, __m128i hi, __m128i* b, __m128i* g, __m128i* r) {
  const __m128i black = Constant(YUV2RGB_BLACK);
  const __m128i above_black = _mm_subs_epu16(LowBytes(hi), black);
  const __m128i luma = _mm_add_epi16(
      _mm_mulhi_epi16(_mm_slli_epi16(above_black, 7), Constant(YUV2RGB_YGAIN)), black);
  const __m128i vd = _mm_sub_epi16(_mm_slli_epi16(LowBytes(lo), 7), Words(128 * 128));
  const __m128i ud = _mm_sub_epi16(_mm_slli_epi16(HighBytes(lo), 7), Words(128 * 128));
  *r = _mm_srai_epi16(_mm_add_epi16(luma, _mm_mulhi_epi16(vd, Constant(YUV2RGB_RV))), 5);
  *g = _mm_srai_epi16(_mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(luma, luma),
                                                  _mm_mulhi_epi16(vd, Constant(YUV2RGB_GV))),
                                    _mm_mulhi_epi16(ud, Constant(YUV2RGB_GU))),
                      6);
  // (2 * luma + 4 * bu) >> 6 is (luma + 2 * bu) >> 5, and that sum stays
  // within 16 bits where the doubled one would not.
  *b = _mm_srai_epi16(
      _mm_add_epi16(luma, _mm_slli_epi16(_mm_mulhi_epi16(ud, Constant(YUV2RGB_BU)), 1)), 5);
}

// ---- YuvToRgbCoarse.

struct CoarseTerms {
  __m128i b, g, r;
};

// The chroma terms from U and V, one pair (or pixel) per lane.
inline CoarseTerms CoarseChroma(__m128i u, __m128i v) {
  const __m128i zero_chroma = Constant(YUV2RGBC_ZERO);
  const __m128i vd = _mm_slli_epi16(_mm_sub_epi16(v, zero_chroma), 2);
  const __m128i ud = _mm_sub_epi16(u, zero_chroma);
  CoarseTerms t;
  t.r = _mm_mulhi_epi16(vd, Constant(YUV2RGBC_RV));
  t.g = _mm_sub_epi16(_mm_mulhi_epi16(vd, Constant(YUV2RGBC_GV)),
                      _mm_mulhi_epi16(ud, Constant(YUV2RGBC_GU)));
  t.b = _mm_mulhi_epi16(_mm_slli_epi16(ud, 3), Constant(YUV2RGBC_BU));
  return t;
}

inline __m128i CoarseLuma(__m128i y) {
  const __m128i black = Words(ColourConstants[YUV2RGBC_ZERO] >> 3);
  return _mm_mulhi_epi16(_mm_slli_epi16(_mm_subs_epu16(y, black), 2), Constant(YUV2RGBC_YGAIN));
}

// ---- 16-bit RGB words from B, G, R in 0..255.

inline __m128i Pack565(__m128i b, __m128i g, __m128i r) {
  return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_slli_epi16(r, 8), Words(-0x0800)),
                                   _mm_and_si128(_mm_slli_epi16(g, 3), Words(0x07E0))),
                      _mm_srli_epi16(b, 3));
}

inline __m128i Pack555(__m128i b, __m128i g, __m128i r) {
  return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_slli_epi16(r, 7), Words(0x7C00)),
                                   _mm_and_si128(_mm_slli_epi16(g, 2), Words(0x03E0))),
                      _mm_srli_epi16(b, 3));
}

// ---- 32-bit RGB and 4:4:4 YUV rows: 8 pixels per group.

void BgraToVuya(uintptr_t, void* dstRow, const void* srcRow, int32_t n) {
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* src = static_cast<const uint8_t*>(srcRow);
  const int32_t done = GroupedPixels<8>(n);
  for (int32_t i = 0; i < done; i += 8) {
    __m128i lo, hi, p0, p1;
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 16), &lo, &hi);
    RgbToYuv8(lo, hi, &p0, &p1);
    Store(dst + 4 * i, p0);
    Store(dst + 4 * i + 16, p1);
  }
  Convert_BGRA_VUYA(0, dst + 4 * done, src + 4 * done, n - done);
}

void VuyaToBgra(uintptr_t, void* dstRow, const void* srcRow, int32_t n) {
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* src = static_cast<const uint8_t*>(srcRow);
  const int32_t done = GroupedPixels<8>(n);
  for (int32_t i = 0; i < done; i += 8) {
    __m128i lo, hi, b, g, r, p0, p1;
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 16), &lo, &hi);
    YuvToRgb8(lo, hi, &b, &g, &r);
    JoinBytes(b, g, r, HighBytes(hi), &p0, &p1);
    Store(dst + 4 * i, p0);
    Store(dst + 4 * i + 16, p1);
  }
  Convert_VUYA_BGRA(0, dst + 4 * done, src + 4 * done, n - done);
}

// Four pixels of B, G, R, x to their 12 bytes of B, G, R, in bytes 0..11.
inline __m128i DropFourthBytes(__m128i p) {
  // Within each 64-bit half: the first pixel's three bytes, then the second's.
  const __m128i halves =
      _mm_or_si128(_mm_and_si128(p, _mm_set1_epi64x(0x00FFFFFF)),
                   _mm_and_si128(_mm_srli_epi64(p, 8), _mm_set1_epi64x(0x0000FFFFFF000000)));
  return _mm_or_si128(_mm_move_epi64(halves), _mm_slli_si128(_mm_srli_si128(halves, 8), 6));
}

void VuyaToBgr3(uintptr_t, void* dstRow, const void* srcRow, int32_t n) {
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* src = static_cast<const uint8_t*>(srcRow);
  const int32_t done = GroupedPixels<16>(n);
  for (int32_t i = 0; i < done; i += 16) {
    __m128i q[4];
    for (int k = 0; k < 2; ++k) {
      __m128i lo, hi, b, g, r;
      SplitWords(Load(src + 4 * i + 32 * k), Load(src + 4 * i + 32 * k + 16), &lo, &hi);
      YuvToRgb8(lo, hi, &b, &g, &r);
      JoinBytes(b, g, r, _mm_setzero_si128(), &q[2 * k], &q[2 * k + 1]);
    }
    for (__m128i& x : q) x = DropFourthBytes(x);
    // Four runs of 12 bytes joined into 48.
    uint8_t* d = dst + 3 * i;
    Store(d, _mm_or_si128(q[0], _mm_slli_si128(q[1], 12)));
    Store(d + 16, _mm_or_si128(_mm_srli_si128(q[1], 4), _mm_slli_si128(q[2], 8)));
    Store(d + 32, _mm_or_si128(_mm_srli_si128(q[2], 8), _mm_slli_si128(q[3], 4)));
  }
  Convert_VUYA_BGR3(0, dst + 3 * done, src + 4 * done, n - done);
}

// ---- 16-bit RGB rows: 8 pixels per group.

template <__m128i (*kPack)(__m128i, __m128i, __m128i)>
inline void BgraToRgb16Row(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 8) {
    __m128i lo, hi;  // G:B and A:R
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 16), &lo, &hi);
    Store(dst + 2 * i, kPack(LowBytes(lo), HighBytes(lo), LowBytes(hi)));
  }
}

template <__m128i (*kPack)(__m128i, __m128i, __m128i)>
inline void VuyaToRgb16Row(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 8) {
    __m128i lo, hi;  // U:V and A:Y
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 16), &lo, &hi);
    const CoarseTerms c = CoarseChroma(HighBytes(lo), LowBytes(lo));
    const __m128i luma = CoarseLuma(LowBytes(hi));
    Store(dst + 2 * i, kPack(Clamp8(_mm_add_epi16(luma, c.b)), Clamp8(_mm_add_epi16(luma, c.g)),
                             Clamp8(_mm_add_epi16(luma, c.r))));
  }
}

// ---- 4:2:2 rows. A pair is one 32-bit lane: "YUYV" holds Y0, U, Y1, V from
// its low byte up, "UYVY" U, Y0, V, Y1.

struct Yuyv {
  // V | U << 8 of each pair, in the low word of its lane (high word 0).
  static __m128i ChromaWord(__m128i s) {
    return _mm_or_si128(_mm_srli_epi32(s, 24), _mm_and_si128(s, Dwords(0x0000FF00)));
  }
  static __m128i Luma(__m128i s) { return LowBytes(s); }
  static __m128i U(__m128i s) { return _mm_and_si128(_mm_srli_epi32(s, 8), Dwords(0xFF)); }
  static __m128i V(__m128i s) { return _mm_srli_epi32(s, 24); }
  // A pair from its lumas (Y0, Y1 as the two words of a lane) and the pair
  // chroma word V | U << 8 in the low word of the lane.
  static __m128i Pair(__m128i y, __m128i chroma) {
    return _mm_or_si128(_mm_or_si128(y, _mm_and_si128(chroma, Dwords(0x0000FF00))),
                        _mm_slli_epi32(chroma, 24));
  }
};

struct Uyvy {
  static __m128i ChromaWord(__m128i s) {
    return _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), Dwords(0xFF)),
                        _mm_and_si128(_mm_slli_epi32(s, 8), Dwords(0x0000FF00)));
  }
  static __m128i Luma(__m128i s) { return HighBytes(s); }
  static __m128i U(__m128i s) { return _mm_and_si128(s, Dwords(0xFF)); }
  static __m128i V(__m128i s) { return _mm_and_si128(_mm_srli_epi32(s, 16), Dwords(0xFF)); }
  static __m128i Pair(__m128i y, __m128i chroma) {
    return _mm_or_si128(
        _mm_or_si128(_mm_slli_epi16(y, 8), _mm_and_si128(_mm_srli_epi16(chroma, 8), Dwords(0xFF))),
        _mm_and_si128(_mm_slli_epi32(chroma, 16), Dwords(0x00FF0000)));
  }
};

// Unpack: 8 pixels (16 bytes) per group into 32 bytes of V, U, Y, 255.
template <class Order>
inline void UnpackRow(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 8) {
    const __m128i s = Load(src + 2 * i);
    __m128i vu = Order::ChromaWord(s);
    vu = _mm_or_si128(vu, _mm_slli_epi32(vu, 16));  // for both pixels of the pair
    const __m128i ya = _mm_or_si128(Order::Luma(s), Words(-0x0100));
    Store(dst + 4 * i, _mm_unpacklo_epi16(vu, ya));
    Store(dst + 4 * i + 16, _mm_unpackhi_epi16(vu, ya));
  }
}

// Pack: 8 pixels (32 bytes) per group into 16 bytes. The pair chroma is the
// floored mean, the rounded-up mean of _mm_avg_epu8 less the odd bit.
template <class Order>
inline void PackRow(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 8) {
    __m128i lo, hi;  // U:V and A:Y
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 16), &lo, &hi);
    const __m128i second = _mm_srli_epi32(lo, 16);
    const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(lo, second),
                                      _mm_and_si128(_mm_xor_si128(lo, second), Words(0x0101)));
    Store(dst + 2 * i, Order::Pair(LowBytes(hi), mean));
  }
}

// Colour: 16 pixels (32 bytes) per group into 64 bytes of B, G, R, 255; the
// chroma terms are formed once per pair and spread over its two pixels.
template <class Order>
inline void ColourRow(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 16) {
    const __m128i s0 = Load(src + 2 * i);
    const __m128i s1 = Load(src + 2 * i + 16);
    const CoarseTerms c = CoarseChroma(_mm_packs_epi32(Order::U(s0), Order::U(s1)),
                                       _mm_packs_epi32(Order::V(s0), Order::V(s1)));
    const __m128i luma0 = CoarseLuma(Order::Luma(s0));
    const __m128i luma1 = CoarseLuma(Order::Luma(s1));
    const __m128i b = _mm_packus_epi16(_mm_add_epi16(luma0, _mm_unpacklo_epi16(c.b, c.b)),
                                       _mm_add_epi16(luma1, _mm_unpackhi_epi16(c.b, c.b)));
    const __m128i g = _mm_packus_epi16(_mm_add_epi16(luma0, _mm_unpacklo_epi16(c.g, c.g)),
                                       _mm_add_epi16(luma1, _mm_unpackhi_epi16(c.g, c.g)));
    const __m128i r = _mm_packus_epi16(_mm_add_epi16(luma0, _mm_unpacklo_epi16(c.r, c.r)),
                                       _mm_add_epi16(luma1, _mm_unpackhi_epi16(c.r, c.r)));
    const __m128i opaque = _mm_set1_epi8(-1);
    const __m128i bg0 = _mm_unpacklo_epi8(b, g);
    const __m128i bg1 = _mm_unpackhi_epi8(b, g);
    const __m128i ra0 = _mm_unpacklo_epi8(r, opaque);
    const __m128i ra1 = _mm_unpackhi_epi8(r, opaque);
    uint8_t* d = dst + 4 * i;
    Store(d, _mm_unpacklo_epi16(bg0, ra0));
    Store(d + 16, _mm_unpackhi_epi16(bg0, ra0));
    Store(d + 32, _mm_unpacklo_epi16(bg1, ra1));
    Store(d + 48, _mm_unpackhi_epi16(bg1, ra1));
  }
}

// ---- Compositing: 4 pixels per group, each channel in a 16-bit lane.
//   lower * (255 - a) + upper * a + 255 = lower * 256 - lower + (upper - lower) * a + 255
// holds modulo 2^16 with one multiply, and the true value lies in 0..65280,
// so the wrapped 16-bit result is exact.

inline __m128i CompositeHalf(__m128i upper, __m128i lower) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(upper, _MM_SHUFFLE(3, 3, 3, 3)),
                                            _MM_SHUFFLE(3, 3, 3, 3));
  // The upper alpha counts as 255 in its own lane, which gives the alpha rule.
  const __m128i opaque_upper = _mm_or_si128(upper, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
  const __m128i sum = _mm_add_epi16(
      _mm_sub_epi16(_mm_slli_epi16(lower, 8), lower),
      _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(opaque_upper, lower), alpha), Words(255)));
  return _mm_srli_epi16(sum, 8);
}

inline __m128i Composite4(__m128i upper, __m128i lower) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(
      CompositeHalf(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero)),
      CompositeHalf(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero)));
}

// Whole groups of a compositing row: the finished row over the destination
// row, or the destination row over it.
template <bool kOver>
void BlendRow(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 4) {
    const auto fresh = Load(src + 4 * i), old = Load(dst + 4 * i);
    Store(dst + 4 * i, kOver ? Composite4(fresh, old) : Composite4(old, fresh));
  }
}

}  // namespace

void InitConvertersSse2(ConverterTable* table, CpuLevel level) {
  if (!LevelIncludes(level, kCpuSse2)) return;
  RowSinkFn* fn = table->fn;
  fn[kConvert_BGRA_VUYA] = BgraToVuya;
  fn[kConvert_VUYA_BGRA] = VuyaToBgra;
  fn[kConvert_VUYA_BGR3] = VuyaToBgr3;
  fn[kConvert_BGRA_G565] =
      VectorRow<GroupedPixels<8>, BgraToRgb16Row<Pack565>, Convert_BGRA_G565, 4, 2>;
  fn[kConvert_BGRA_G555] =
      VectorRow<GroupedPixels<8>, BgraToRgb16Row<Pack555>, Convert_BGRA_G555, 4, 2>;
  fn[kConvert_VUYA_G565] =
      VectorRow<GroupedPixels<8>, VuyaToRgb16Row<Pack565>, Convert_VUYA_G565, 4, 2>;
  fn[kConvert_VUYA_G555] =
      VectorRow<GroupedPixels<8>, VuyaToRgb16Row<Pack555>, Convert_VUYA_G555, 4, 2>;
  fn[kConvert_YUYV_VUYA] = VectorRow<GroupedPixels422<8>, UnpackRow<Yuyv>, Convert_YUYV_VUYA, 2, 4>;
  fn[kConvert_UYVY_VUYA] = VectorRow<GroupedPixels422<8>, UnpackRow<Uyvy>, Convert_UYVY_VUYA, 2, 4>;
  fn[kConvert_VUYA_YUYV] = VectorRow<GroupedPixels<8>, PackRow<Yuyv>, Convert_VUYA_YUYV, 4, 2>;
  fn[kConvert_VUYA_UYVY] = VectorRow<GroupedPixels<8>, PackRow<Uyvy>, Convert_VUYA_UYVY, 4, 2>;
  fn[kConvert_YUYV_BGRA] =
      VectorRow<GroupedPixels422<16>, ColourRow<Yuyv>, Convert_YUYV_BGRA, 2, 4>;
  fn[kConvert_UYVY_BGRA] =
      VectorRow<GroupedPixels422<16>, ColourRow<Uyvy>, Convert_UYVY_BGRA, 2, 4>;
  fn[kBlend_Over] = VectorRow<GroupedPixels<4>, BlendRow<true>, Blend_Over, 4, 4>;
  fn[kBlend_Under] = VectorRow<GroupedPixels<4>, BlendRow<false>, Blend_Under, 4, 4>;
}

}  // namespace travex
#endif
