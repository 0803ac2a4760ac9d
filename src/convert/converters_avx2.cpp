// AVX2 versions of the row converters and compositing rows. Each produces
// exactly the bytes of its plain version, with the same 16-bit lane steps as
// the SSE2 versions on twice the pixels. Most AVX2 packs and unpacks work
// within each 128-bit half; where they would leave pixels out of order, the
// rows reorder 64-bit quarters once, before or after the arithmetic. Every
// function here that uses AVX2 is marked TRAVEX_TARGET_AVX2; the rest of the
// file, and everything it shares with other files, stays baseline.
#include "convert/converter_table.h"

#if TRAVEX_X86
#include <immintrin.h>

#include <cstdint>

#include "convert/colour.h"
#include "convert/converters.h"
#include "convert/row_groups.h"

namespace travex {
namespace {

TRAVEX_TARGET_AVX2 inline __m256i Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

TRAVEX_TARGET_AVX2 inline void Store(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

TRAVEX_TARGET_AVX2 inline __m256i Words(int16_t v) { return _mm256_set1_epi16(v); }

TRAVEX_TARGET_AVX2 inline __m256i Dwords(uint32_t v) {
  return _mm256_set1_epi32(static_cast<int>(v));
}

TRAVEX_TARGET_AVX2 inline __m256i Constant(ColourConstant index) {
  return _mm256_set1_epi16(ColourConstants[index]);
}

// The 64-bit quarters in the order 0, 2, 1, 3: undoes (or prepares for) a
// pack or unpack within the 128-bit halves.
TRAVEX_TARGET_AVX2 inline __m256i SwapMiddleQuarters(__m256i v) {
  return _mm256_permute4x64_epi64(v, _MM_SHUFFLE(3, 1, 2, 0));
}

// Sixteen 4-byte pixels (p0: pixels 0..7, p1: 8..15) split into the low and
// high 16-bit word of each pixel, sign-extended for an exact signed pack.
// Lanes hold pixels 0..3, 8..11 | 4..7, 12..15.
TRAVEX_TARGET_AVX2 inline void SplitWords(__m256i p0, __m256i p1, __m256i* lo, __m256i* hi) {
  *lo = _mm256_packs_epi32(_mm256_srai_epi32(_mm256_slli_epi32(p0, 16), 16),
                           _mm256_srai_epi32(_mm256_slli_epi32(p1, 16), 16));
  *hi = _mm256_packs_epi32(_mm256_srai_epi32(p0, 16), _mm256_srai_epi32(p1, 16));
}

// The inverse of SplitWords: pixels from four channels of 16-bit values in
// its lane order, each clamped to 0..255. Pixels 0..7 go to *p0, 8..15 to *p1.
TRAVEX_TARGET_AVX2 inline void JoinBytes(__m256i c0, __m256i c1, __m256i c2, __m256i c3,
                                         __m256i* p0, __m256i* p1) {
  const __m256i c0c2 = _mm256_packus_epi16(c0, c2);
  const __m256i c1c3 = _mm256_packus_epi16(c1, c3);
  const __m256i c01 = _mm256_unpacklo_epi8(c0c2, c1c3);
  const __m256i c23 = _mm256_unpackhi_epi8(c0c2, c1c3);
  *p0 = _mm256_unpacklo_epi16(c01, c23);
  *p1 = _mm256_unpackhi_epi16(c01, c23);
}

TRAVEX_TARGET_AVX2 inline __m256i LowBytes(__m256i words) {
  return _mm256_and_si256(words, Words(0x00FF));
}

TRAVEX_TARGET_AVX2 inline __m256i HighBytes(__m256i words) { return _mm256_srli_epi16(words, 8); }

TRAVEX_TARGET_AVX2 inline __m256i Clamp8(__m256i x) {
  return _mm256_min_epi16(_mm256_max_epi16(x, _mm256_setzero_si256()), Words(255));
}

// ---- RgbToYuv and YuvToRgb on sixteen pixels.

// lo holds G:B and hi A:R of each pixel; the results are V, U, Y and A.
TRAVEX_TARGET_AVX2 inline void RgbToYuv16(__m256i lo, __m256i hi, __m256i* p0, __m256i* p1) {
  const __m256i b64 = _mm256_slli_epi16(LowBytes(lo), 6);
  const __m256i g128 = _mm256_and_si256(_mm256_srli_epi16(lo, 1), Words(0x7F80));
  const __m256i r64 = _mm256_slli_epi16(LowBytes(hi), 6);
  const __m256i luma =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mulhi_epi16(g128, Constant(RGB2YUV_G)),
                                        _mm256_mulhi_epi16(r64, Constant(RGB2YUV_R))),
                       _mm256_mulhi_epi16(b64, Constant(RGB2YUV_B)));
  const __m256i y = _mm256_srai_epi16(
      _mm256_add_epi16(_mm256_mulhi_epi16(luma, Constant(RGB2YUV_YSCALE)), Constant(RGB2YUV_YBIAS)),
      5);
  const __m256i v = _mm256_srai_epi16(
      _mm256_add_epi16(_mm256_mulhi_epi16(_mm256_sub_epi16(r64, luma), Constant(RGB2YUV_VSCALE)),
                       Constant(RGB2YUV_CBIAS)),
      5);
  const __m256i u = _mm256_srai_epi16(
      _mm256_add_epi16(_mm256_mulhi_epi16(_mm256_sub_epi16(b64, luma), Constant(RGB2YUV_USCALE)),
                       Constant(RGB2YUV_CBIAS)),
      5);
  JoinBytes(v, u, y, HighBytes(hi), p0, p1);
}

// lo holds U:V and hi A:Y of each pixel; the results are B, G and R, not yet
// clamped.
TRAVEX_TARGET_AVX2 inline void YuvToRgb16(__m256i lo, __m256i hi, __m256i* b, __m256i* g,
                                          __m256i* r) {
  const __m256i black = Constant(YUV2RGB_BLACK);
  const __m256i above_black = _mm256_subs_epu16(LowBytes(hi), black);
  const __m256i luma = _mm256_add_epi16(
      _mm256_mulhi_epi16(_mm256_slli_epi16(above_black, 7), Constant(YUV2RGB_YGAIN)), black);
  const __m256i vd = _mm256_sub_epi16(_mm256_slli_epi16(LowBytes(lo), 7), Words(128 * 128));
  const __m256i ud = _mm256_sub_epi16(_mm256_slli_epi16(HighBytes(lo), 7), Words(128 * 128));
  *r = _mm256_srai_epi16(_mm256_add_epi16(luma, _mm256_mulhi_epi16(vd, Constant(YUV2RGB_RV))), 5);
  *g = _mm256_srai_epi16(
      _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(luma, luma),
                                        _mm256_mulhi_epi16(vd, Constant(YUV2RGB_GV))),
                       _mm256_mulhi_epi16(ud, Constant(YUV2RGB_GU))),
      6);
  // (2 * luma + 4 * bu) >> 6 is (luma + 2 * bu) >> 5, and that sum stays
  // within 16 bits where the doubled one would not.
  *b = _mm256_srai_epi16(
      _mm256_add_epi16(luma, _mm256_slli_epi16(_mm256_mulhi_epi16(ud, Constant(YUV2RGB_BU)), 1)),
      5);
}

// ---- YuvToRgbCoarse.

struct CoarseTerms {
  __m256i b, g, r;
};

TRAVEX_TARGET_AVX2 inline CoarseTerms CoarseChroma(__m256i u, __m256i v) {
  const __m256i zero_chroma = Constant(YUV2RGBC_ZERO);
  const __m256i vd = _mm256_slli_epi16(_mm256_sub_epi16(v, zero_chroma), 2);
  const __m256i ud = _mm256_sub_epi16(u, zero_chroma);
  CoarseTerms t;
  t.r = _mm256_mulhi_epi16(vd, Constant(YUV2RGBC_RV));
  t.g = _mm256_sub_epi16(_mm256_mulhi_epi16(vd, Constant(YUV2RGBC_GV)),
                         _mm256_mulhi_epi16(ud, Constant(YUV2RGBC_GU)));
  t.b = _mm256_mulhi_epi16(_mm256_slli_epi16(ud, 3), Constant(YUV2RGBC_BU));
  return t;
}

TRAVEX_TARGET_AVX2 inline __m256i CoarseLuma(__m256i y) {
  const __m256i black = Words(ColourConstants[YUV2RGBC_ZERO] >> 3);
  return _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_subs_epu16(y, black), 2),
                            Constant(YUV2RGBC_YGAIN));
}

// ---- 16-bit RGB words from B, G, R in 0..255.

struct Rgb565 {
  TRAVEX_TARGET_AVX2 static __m256i Pack(__m256i b, __m256i g, __m256i r) {
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(r, 8), Words(-0x0800)),
                        _mm256_and_si256(_mm256_slli_epi16(g, 3), Words(0x07E0))),
        _mm256_srli_epi16(b, 3));
  }
};

struct Rgb555 {
  TRAVEX_TARGET_AVX2 static __m256i Pack(__m256i b, __m256i g, __m256i r) {
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(r, 7), Words(0x7C00)),
                        _mm256_and_si256(_mm256_slli_epi16(g, 2), Words(0x03E0))),
        _mm256_srli_epi16(b, 3));
  }
};

// ---- 32-bit RGB and 4:4:4 YUV rows: 16 pixels per group.

TRAVEX_TARGET_AVX2 void BgraToVuya(uintptr_t, void* dstRow, const void* srcRow, int32_t n) {
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* src = static_cast<const uint8_t*>(srcRow);
  const int32_t done = GroupedPixels<16>(n);
  for (int32_t i = 0; i < done; i += 16) {
    __m256i lo, hi, p0, p1;
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 32), &lo, &hi);
    RgbToYuv16(lo, hi, &p0, &p1);
    Store(dst + 4 * i, p0);
    Store(dst + 4 * i + 32, p1);
  }
  Convert_BGRA_VUYA(0, dst + 4 * done, src + 4 * done, n - done);
}

TRAVEX_TARGET_AVX2 void VuyaToBgra(uintptr_t, void* dstRow, const void* srcRow, int32_t n) {
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* src = static_cast<const uint8_t*>(srcRow);
  const int32_t done = GroupedPixels<16>(n);
  for (int32_t i = 0; i < done; i += 16) {
    __m256i lo, hi, b, g, r, p0, p1;
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 32), &lo, &hi);
    YuvToRgb16(lo, hi, &b, &g, &r);
    JoinBytes(b, g, r, HighBytes(hi), &p0, &p1);
    Store(dst + 4 * i, p0);
    Store(dst + 4 * i + 32, p1);
  }
  Convert_VUYA_BGRA(0, dst + 4 * done, src + 4 * done, n - done);
}

// Eight pixels of B, G, R, x to their 24 bytes of B, G, R, stored.
TRAVEX_TARGET_AVX2 inline void StoreBgr3(uint8_t* d, __m256i p) {
  // Each half to 12 bytes, then the two runs of 12 joined.
  const __m256i drop = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i joined = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(p, drop),
                                                     _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(joined));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(joined, 1));
}

TRAVEX_TARGET_AVX2 void VuyaToBgr3(uintptr_t, void* dstRow, const void* srcRow, int32_t n) {
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* src = static_cast<const uint8_t*>(srcRow);
  const int32_t done = GroupedPixels<16>(n);
  for (int32_t i = 0; i < done; i += 16) {
    __m256i lo, hi, b, g, r, p0, p1;
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 32), &lo, &hi);
    YuvToRgb16(lo, hi, &b, &g, &r);
    JoinBytes(b, g, r, _mm256_setzero_si256(), &p0, &p1);
    StoreBgr3(dst + 3 * i, p0);
    StoreBgr3(dst + 3 * i + 24, p1);
  }
  Convert_VUYA_BGR3(0, dst + 3 * done, src + 4 * done, n - done);
}

// ---- 16-bit RGB rows: 16 pixels per group.

template <class Format>
TRAVEX_TARGET_AVX2 inline void BgraToRgb16Row(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 16) {
    __m256i lo, hi;  // G:B and A:R
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 32), &lo, &hi);
    Store(dst + 2 * i, SwapMiddleQuarters(Format::Pack(LowBytes(lo), HighBytes(lo), LowBytes(hi))));
  }
}

template <class Format>
TRAVEX_TARGET_AVX2 inline void VuyaToRgb16Row(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 16) {
    __m256i lo, hi;  // U:V and A:Y
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 32), &lo, &hi);
    const CoarseTerms c = CoarseChroma(HighBytes(lo), LowBytes(lo));
    const __m256i luma = CoarseLuma(LowBytes(hi));
    const __m256i words =
        Format::Pack(Clamp8(_mm256_add_epi16(luma, c.b)), Clamp8(_mm256_add_epi16(luma, c.g)),
                     Clamp8(_mm256_add_epi16(luma, c.r)));
    Store(dst + 2 * i, SwapMiddleQuarters(words));
  }
}

// ---- 4:2:2 rows. A pair is one 32-bit lane: "YUYV" holds Y0, U, Y1, V from
// its low byte up, "UYVY" U, Y0, V, Y1.

struct Yuyv {
  // V | U << 8 of each pair, in the low word of its lane (high word 0).
  TRAVEX_TARGET_AVX2 static __m256i ChromaWord(__m256i s) {
    return _mm256_or_si256(_mm256_srli_epi32(s, 24), _mm256_and_si256(s, Dwords(0x0000FF00)));
  }
  TRAVEX_TARGET_AVX2 static __m256i Luma(__m256i s) { return LowBytes(s); }
  TRAVEX_TARGET_AVX2 static __m256i U(__m256i s) {
    return _mm256_and_si256(_mm256_srli_epi32(s, 8), Dwords(0xFF));
  }
  TRAVEX_TARGET_AVX2 static __m256i V(__m256i s) { return _mm256_srli_epi32(s, 24); }
  // A pair from its lumas (Y0, Y1 as the two words of a lane) and the pair
  // chroma word V | U << 8 in the low word of the lane.
  TRAVEX_TARGET_AVX2 static __m256i Pair(__m256i y, __m256i chroma) {
    return _mm256_or_si256(_mm256_or_si256(y, _mm256_and_si256(chroma, Dwords(0x0000FF00))),
                           _mm256_slli_epi32(chroma, 24));
  }
};

struct Uyvy {
  TRAVEX_TARGET_AVX2 static __m256i ChromaWord(__m256i s) {
    return _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(s, 16), Dwords(0xFF)),
                           _mm256_and_si256(_mm256_slli_epi32(s, 8), Dwords(0x0000FF00)));
  }
  TRAVEX_TARGET_AVX2 static __m256i Luma(__m256i s) { return HighBytes(s); }
  TRAVEX_TARGET_AVX2 static __m256i U(__m256i s) { return _mm256_and_si256(s, Dwords(0xFF)); }
  TRAVEX_TARGET_AVX2 static __m256i V(__m256i s) {
    return _mm256_and_si256(_mm256_srli_epi32(s, 16), Dwords(0xFF));
  }
  TRAVEX_TARGET_AVX2 static __m256i Pair(__m256i y, __m256i chroma) {
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi16(y, 8),
                        _mm256_and_si256(_mm256_srli_epi16(chroma, 8), Dwords(0xFF))),
        _mm256_and_si256(_mm256_slli_epi32(chroma, 16), Dwords(0x00FF0000)));
  }
};

// Unpack: 16 pixels (32 bytes) per group into 64 bytes of V, U, Y, 255. The
// source quarters are reordered so that the unpacks within the halves put
// pixels 0..7 in the first result and 8..15 in the second.
template <class Order>
TRAVEX_TARGET_AVX2 inline void UnpackRow(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 16) {
    const __m256i s = SwapMiddleQuarters(Load(src + 2 * i));
    __m256i vu = Order::ChromaWord(s);
    vu = _mm256_or_si256(vu, _mm256_slli_epi32(vu, 16));  // for both pixels of the pair
    const __m256i ya = _mm256_or_si256(Order::Luma(s), Words(-0x0100));
    Store(dst + 4 * i, _mm256_unpacklo_epi16(vu, ya));
    Store(dst + 4 * i + 32, _mm256_unpackhi_epi16(vu, ya));
  }
}

// Pack: 16 pixels (64 bytes) per group into 32 bytes. The pair chroma is the
// floored mean, the rounded-up mean of _mm256_avg_epu8 less the odd bit.
template <class Order>
TRAVEX_TARGET_AVX2 inline void PackRow(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 16) {
    __m256i lo, hi;  // U:V and A:Y
    SplitWords(Load(src + 4 * i), Load(src + 4 * i + 32), &lo, &hi);
    const __m256i second = _mm256_srli_epi32(lo, 16);
    const __m256i mean = _mm256_sub_epi8(
        _mm256_avg_epu8(lo, second), _mm256_and_si256(_mm256_xor_si256(lo, second), Words(0x0101)));
    Store(dst + 2 * i, SwapMiddleQuarters(Order::Pair(LowBytes(hi), mean)));
  }
}

// Colour: 32 pixels (64 bytes) per group into 128 bytes of B, G, R, 255; the
// chroma terms are formed once per pair and spread over its two pixels. With
// the source quarters reordered, the packs and unpacks within the halves
// leave the pixels in order at the end.
template <class Order>
TRAVEX_TARGET_AVX2 inline void ColourRow(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 32) {
    const __m256i s0 = SwapMiddleQuarters(Load(src + 2 * i));
    const __m256i s1 = SwapMiddleQuarters(Load(src + 2 * i + 32));
    const CoarseTerms c = CoarseChroma(_mm256_packs_epi32(Order::U(s0), Order::U(s1)),
                                       _mm256_packs_epi32(Order::V(s0), Order::V(s1)));
    const __m256i luma0 = CoarseLuma(Order::Luma(s0));
    const __m256i luma1 = CoarseLuma(Order::Luma(s1));
    const __m256i b = _mm256_packus_epi16(_mm256_add_epi16(luma0, _mm256_unpacklo_epi16(c.b, c.b)),
                                          _mm256_add_epi16(luma1, _mm256_unpackhi_epi16(c.b, c.b)));
    const __m256i g = _mm256_packus_epi16(_mm256_add_epi16(luma0, _mm256_unpacklo_epi16(c.g, c.g)),
                                          _mm256_add_epi16(luma1, _mm256_unpackhi_epi16(c.g, c.g)));
    const __m256i r = _mm256_packus_epi16(_mm256_add_epi16(luma0, _mm256_unpacklo_epi16(c.r, c.r)),
                                          _mm256_add_epi16(luma1, _mm256_unpackhi_epi16(c.r, c.r)));
    const __m256i opaque = _mm256_set1_epi8(-1);
    const __m256i bg0 = _mm256_unpacklo_epi8(b, g);
    const __m256i bg1 = _mm256_unpackhi_epi8(b, g);
    const __m256i ra0 = _mm256_unpacklo_epi8(r, opaque);
    const __m256i ra1 = _mm256_unpackhi_epi8(r, opaque);
    uint8_t* d = dst + 4 * i;
    Store(d, _mm256_unpacklo_epi16(bg0, ra0));
    Store(d + 32, _mm256_unpackhi_epi16(bg0, ra0));
    Store(d + 64, _mm256_unpacklo_epi16(bg1, ra1));
    Store(d + 96, _mm256_unpackhi_epi16(bg1, ra1));
  }
}

// ---- Compositing: 8 pixels per group, each channel in a 16-bit lane.
//   lower * (255 - a) + upper * a + 255 = lower * 256 - lower + (upper - lower) * a + 255
// holds modulo 2^16 with one multiply, and the true value lies in 0..65280,
// so the wrapped 16-bit result is exact.

TRAVEX_TARGET_AVX2 inline __m256i CompositeHalf(__m256i upper, __m256i lower) {
  const __m256i alpha = _mm256_shufflehi_epi16(
      _mm256_shufflelo_epi16(upper, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  // The upper alpha counts as 255 in its own lane, which gives the alpha rule.
  const __m256i opaque_upper = _mm256_or_si256(upper, _mm256_set1_epi64x(0x00FF000000000000));
  const __m256i sum = _mm256_add_epi16(
      _mm256_sub_epi16(_mm256_slli_epi16(lower, 8), lower),
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(opaque_upper, lower), alpha),
                       Words(255)));
  return _mm256_srli_epi16(sum, 8);
}

TRAVEX_TARGET_AVX2 inline __m256i Composite8(__m256i upper, __m256i lower) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(
      CompositeHalf(_mm256_unpacklo_epi8(upper, zero), _mm256_unpacklo_epi8(lower, zero)),
      CompositeHalf(_mm256_unpackhi_epi8(upper, zero), _mm256_unpackhi_epi8(lower, zero)));
}

// Whole groups of a compositing row: the finished row over the destination
// row, or the destination row over it.
template <bool kOver>
TRAVEX_TARGET_AVX2 void BlendRow(uint8_t* dst, const uint8_t* src, int32_t done) {
  for (int32_t i = 0; i < done; i += 8) {
    const auto fresh = Load(src + 4 * i), old = Load(dst + 4 * i);
    Store(dst + 4 * i, kOver ? Composite8(fresh, old) : Composite8(old, fresh));
  }
}

}  // namespace

void InitConvertersAvx2(ConverterTable* table, CpuLevel level) {
  if (!LevelIncludes(level, kCpuAvx2)) return;
  RowSinkFn* fn = table->fn;
  fn[kConvert_BGRA_VUYA] = BgraToVuya;
  fn[kConvert_VUYA_BGRA] = VuyaToBgra;
  fn[kConvert_VUYA_BGR3] = VuyaToBgr3;
  fn[kConvert_BGRA_G565] =
      VectorRow<GroupedPixels<16>, BgraToRgb16Row<Rgb565>, Convert_BGRA_G565, 4, 2>;
  fn[kConvert_BGRA_G555] =
      VectorRow<GroupedPixels<16>, BgraToRgb16Row<Rgb555>, Convert_BGRA_G555, 4, 2>;
  fn[kConvert_VUYA_G565] =
      VectorRow<GroupedPixels<16>, VuyaToRgb16Row<Rgb565>, Convert_VUYA_G565, 4, 2>;
  fn[kConvert_VUYA_G555] =
      VectorRow<GroupedPixels<16>, VuyaToRgb16Row<Rgb555>, Convert_VUYA_G555, 4, 2>;
  fn[kConvert_YUYV_VUYA] =
      VectorRow<GroupedPixels422<16>, UnpackRow<Yuyv>, Convert_YUYV_VUYA, 2, 4>;
  fn[kConvert_UYVY_VUYA] =
      VectorRow<GroupedPixels422<16>, UnpackRow<Uyvy>, Convert_UYVY_VUYA, 2, 4>;
  fn[kConvert_VUYA_YUYV] = VectorRow<GroupedPixels<16>, PackRow<Yuyv>, Convert_VUYA_YUYV, 4, 2>;
  fn[kConvert_VUYA_UYVY] = VectorRow<GroupedPixels<16>, PackRow<Uyvy>, Convert_VUYA_UYVY, 4, 2>;
  fn[kConvert_YUYV_BGRA] =
      VectorRow<GroupedPixels422<32>, ColourRow<Yuyv>, Convert_YUYV_BGRA, 2, 4>;
  fn[kConvert_UYVY_BGRA] =
      VectorRow<GroupedPixels422<32>, ColourRow<Uyvy>, Convert_UYVY_BGRA, 2, 4>;
  fn[kBlend_Over] = VectorRow<GroupedPixels<8>, BlendRow<true>, Blend_Over, 4, 4>;
  fn[kBlend_Under] = VectorRow<GroupedPixels<8>, BlendRow<false>, Blend_Under, 4, 4>;
}

}  // namespace travex
#endif
