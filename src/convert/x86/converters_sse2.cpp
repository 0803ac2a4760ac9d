// SSE2 versions of the row converters and compositing rows: the shared
// vector body (converter_rows_x86.inc) over 128-bit vectors.
#include "convert/x86/converters_x86.h"

#include <emmintrin.h>

#include <cstdint>

#include "convert/colour.h"
#include "convert/converters.h"
#include "convert/row_groups.h"
#include "cpu/cpu.h"

namespace travex {
namespace sse2 {

using Vec = __m128i;
constexpr int32_t kLanes = 4;

#define TRAVEX_VECTOR TRAVEX_TARGET_SSE2

TRAVEX_TARGET_SSE2 inline Vec Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const Vec*>(p));
}
TRAVEX_TARGET_SSE2 inline void Store(uint8_t* p, Vec v) {
  _mm_storeu_si128(reinterpret_cast<Vec*>(p), v);
}
TRAVEX_TARGET_SSE2 inline void StoreStream(uint8_t* p, Vec v) {
  _mm_stream_si128(reinterpret_cast<Vec*>(p), v);
}
TRAVEX_TARGET_SSE2 inline Vec Zero() { return _mm_setzero_si128(); }
TRAVEX_TARGET_SSE2 inline Vec Splat8(int8_t v) { return _mm_set1_epi8(v); }
TRAVEX_TARGET_SSE2 inline Vec Splat16(int16_t v) { return _mm_set1_epi16(v); }
TRAVEX_TARGET_SSE2 inline Vec Splat32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
TRAVEX_TARGET_SSE2 inline Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
TRAVEX_TARGET_SSE2 inline Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
TRAVEX_TARGET_SSE2 inline Vec Sub8(Vec a, Vec b) { return _mm_sub_epi8(a, b); }
TRAVEX_TARGET_SSE2 inline Vec MulHi16(Vec a, Vec b) { return _mm_mulhi_epi16(a, b); }
TRAVEX_TARGET_SSE2 inline Vec MulLo16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
TRAVEX_TARGET_SSE2 inline Vec MulAddPairs16(Vec a, Vec b) { return _mm_madd_epi16(a, b); }
TRAVEX_TARGET_SSE2 inline Vec MergeBytes(Vec a, Vec b, Vec m) {
  return _mm_or_si128(a, _mm_and_si128(b, m));
}
TRAVEX_TARGET_SSE2 inline Vec SubSatU16(Vec a, Vec b) { return _mm_subs_epu16(a, b); }
TRAVEX_TARGET_SSE2 inline Vec Avg8(Vec a, Vec b) { return _mm_avg_epu8(a, b); }
TRAVEX_TARGET_SSE2 inline Vec Min16(Vec a, Vec b) { return _mm_min_epi16(a, b); }
TRAVEX_TARGET_SSE2 inline Vec Max16(Vec a, Vec b) { return _mm_max_epi16(a, b); }
TRAVEX_TARGET_SSE2 inline Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
TRAVEX_TARGET_SSE2 inline Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
TRAVEX_TARGET_SSE2 inline Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
template <int N>
TRAVEX_TARGET_SSE2 Vec ShiftL16(Vec a) {
  return _mm_slli_epi16(a, N);
}
template <int N>
TRAVEX_TARGET_SSE2 Vec ShiftR16(Vec a) {
  return _mm_srli_epi16(a, N);
}
template <int N>
TRAVEX_TARGET_SSE2 Vec ShiftRA16(Vec a) {
  return _mm_srai_epi16(a, N);
}
template <int N>
TRAVEX_TARGET_SSE2 Vec ShiftL32(Vec a) {
  return _mm_slli_epi32(a, N);
}
template <int N>
TRAVEX_TARGET_SSE2 Vec ShiftR32(Vec a) {
  return _mm_srli_epi32(a, N);
}
template <int N>
TRAVEX_TARGET_SSE2 Vec ShiftRA32(Vec a) {
  return _mm_srai_epi32(a, N);
}
TRAVEX_TARGET_SSE2 inline Vec PackS32(Vec a, Vec b) { return _mm_packs_epi32(a, b); }
TRAVEX_TARGET_SSE2 inline Vec PackU16(Vec a, Vec b) { return _mm_packus_epi16(a, b); }
TRAVEX_TARGET_SSE2 inline Vec UnpackLo8(Vec a, Vec b) { return _mm_unpacklo_epi8(a, b); }
TRAVEX_TARGET_SSE2 inline Vec UnpackHi8(Vec a, Vec b) { return _mm_unpackhi_epi8(a, b); }
TRAVEX_TARGET_SSE2 inline Vec UnpackLo16(Vec a, Vec b) { return _mm_unpacklo_epi16(a, b); }
TRAVEX_TARGET_SSE2 inline Vec UnpackHi16(Vec a, Vec b) { return _mm_unpackhi_epi16(a, b); }

// A vector is one 128-bit half: its packs and unpacks keep pixel order.
TRAVEX_TARGET_SSE2 inline Vec InPixelOrder(Vec v) { return v; }

// Four pixels of B, G, R, x to their 12 bytes of B, G, R, in bytes 0..11.
TRAVEX_TARGET_SSE2 inline Vec DropFourthBytes(Vec p) {
  // Within each 64-bit half: the first pixel's three bytes, then the second's.
  const Vec halves =
      _mm_or_si128(_mm_and_si128(p, _mm_set1_epi64x(0x00FFFFFF)),
                   _mm_and_si128(_mm_srli_epi64(p, 8), _mm_set1_epi64x(0x0000FFFFFF000000)));
  return _mm_or_si128(_mm_move_epi64(halves), _mm_slli_si128(_mm_srli_si128(halves, 8), 6));
}

// Four runs of 12 bytes joined into 48.
TRAVEX_TARGET_SSE2 inline void StoreBgr16(uint8_t* d, const Vec* pixels) {
  Vec q[4];
  for (int k = 0; k < 4; ++k) q[k] = DropFourthBytes(pixels[k]);
  Store(d, _mm_or_si128(q[0], _mm_slli_si128(q[1], 12)));
  Store(d + 16, _mm_or_si128(_mm_srli_si128(q[1], 4), _mm_slli_si128(q[2], 8)));
  Store(d + 32, _mm_or_si128(_mm_srli_si128(q[2], 8), _mm_slli_si128(q[3], 4)));
}

// Compositing, each channel in a 16-bit lane:
//   lower * (255 - a) + upper * a + 255 = (lower * 256 + 255) - lower + (upper - lower) * a
// holds modulo 2^16 with one multiply, and the true value lies in 0..65280,
// so the wrapped 16-bit result is exact. lower * 256 + 255 is the unpack of
// 0xFF bytes with the lower bytes.
TRAVEX_TARGET_SSE2 inline Vec CompositeHalf(Vec upper, Vec lower, Vec lower_255) {
  // Word 3 of each pixel, its alpha, in all four words.
  const Vec alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(upper, _MM_SHUFFLE(3, 3, 3, 3)),
                                        _MM_SHUFFLE(3, 3, 3, 3));
  // The upper alpha counts as 255 in its own lane, which gives the alpha rule.
  const Vec opaque_upper = Or(upper, _mm_set1_epi64x(0x00FF000000000000));
  const Vec sum = Add16(Sub16(lower_255, lower), MulLo16(Sub16(opaque_upper, lower), alpha));
  return ShiftR16<8>(sum);
}

TRAVEX_TARGET_SSE2 inline Vec Composite(Vec upper, Vec lower) {
  const Vec ones = Splat8(-1);
  return PackU16(
      CompositeHalf(UnpackLo8(upper, Zero()), UnpackLo8(lower, Zero()), UnpackLo8(ones, lower)),
      CompositeHalf(UnpackHi8(upper, Zero()), UnpackHi8(lower, Zero()), UnpackHi8(ones, lower)));
}

// The bytes of each pixel of p0 and p1 as 16-bit lanes, channel by channel:
// the low and high words of each pixel, sign-extended and packed (those of
// p0, then those of p1), split into their bytes.
TRAVEX_TARGET_SSE2 inline void SplitPixels(Vec p0, Vec p1, Vec* c) {
  const Vec lo = PackS32(ShiftRA32<16>(ShiftL32<16>(p0)), ShiftRA32<16>(ShiftL32<16>(p1)));
  const Vec hi = PackS32(ShiftRA32<16>(p0), ShiftRA32<16>(p1));
  const Vec low = Splat16(0x00FF);
  c[0] = And(lo, low);
  c[1] = ShiftR16<8>(lo);
  c[2] = And(hi, low);
  c[3] = ShiftR16<8>(hi);
}

#include "convert/x86/converter_rows_x86.inc"

#undef TRAVEX_VECTOR

TRAVEX_TARGET_SSE2 void FenceStreamedStores() { _mm_sfence(); }

}  // namespace sse2
}  // namespace travex
