// AVX2 versions of the row converters and compositing rows: the shared
// vector body (converter_rows_x86.inc) over 256-bit vectors, twice the
// pixels of the SSE2 rows per step. Most AVX2 packs and unpacks work within
// each 128-bit half; where they would leave pixels out of order, the rows
// reorder 64-bit quarters once, before or after the arithmetic. Every
// function here that uses AVX2 is marked TRAVEX_TARGET_AVX2; the rest of the
// file, and everything it shares with other files, stays baseline.
#include "convert/x86/converters_x86.h"

#include <immintrin.h>

#include <cstdint>

#include "convert/colour.h"
#include "convert/converters.h"
#include "convert/row_groups.h"
#include "cpu/cpu.h"

namespace travex {
namespace avx2 {

using Vec = __m256i;
constexpr int32_t kLanes = 8;

#define TRAVEX_VECTOR TRAVEX_TARGET_AVX2

TRAVEX_VECTOR inline Vec Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p));
}
TRAVEX_VECTOR inline void Store(uint8_t* p, Vec v) {
  _mm256_storeu_si256(reinterpret_cast<Vec*>(p), v);
}
TRAVEX_VECTOR inline void StoreStream(uint8_t* p, Vec v) {
  _mm256_stream_si256(reinterpret_cast<Vec*>(p), v);
}
TRAVEX_VECTOR inline Vec Zero() { return _mm256_setzero_si256(); }
TRAVEX_VECTOR inline Vec Splat8(int8_t v) { return _mm256_set1_epi8(v); }
TRAVEX_VECTOR inline Vec Splat16(int16_t v) { return _mm256_set1_epi16(v); }
TRAVEX_VECTOR inline Vec Splat32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
TRAVEX_VECTOR inline Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
TRAVEX_VECTOR inline Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
TRAVEX_VECTOR inline Vec Sub8(Vec a, Vec b) { return _mm256_sub_epi8(a, b); }
TRAVEX_VECTOR inline Vec MulHi16(Vec a, Vec b) { return _mm256_mulhi_epi16(a, b); }
TRAVEX_VECTOR inline Vec MulAddPairs16(Vec a, Vec b) { return _mm256_madd_epi16(a, b); }
TRAVEX_VECTOR inline Vec MergeBytes(Vec a, Vec b, Vec m) { return _mm256_blendv_epi8(a, b, m); }
TRAVEX_VECTOR inline Vec SubSatU16(Vec a, Vec b) { return _mm256_subs_epu16(a, b); }
TRAVEX_VECTOR inline Vec Avg8(Vec a, Vec b) { return _mm256_avg_epu8(a, b); }
TRAVEX_VECTOR inline Vec Min16(Vec a, Vec b) { return _mm256_min_epi16(a, b); }
TRAVEX_VECTOR inline Vec Max16(Vec a, Vec b) { return _mm256_max_epi16(a, b); }
TRAVEX_VECTOR inline Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
TRAVEX_VECTOR inline Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
TRAVEX_VECTOR inline Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
template <int N>
TRAVEX_VECTOR Vec ShiftL16(Vec a) {
  return _mm256_slli_epi16(a, N);
}
template <int N>
TRAVEX_VECTOR Vec ShiftR16(Vec a) {
  return _mm256_srli_epi16(a, N);
}
template <int N>
TRAVEX_VECTOR Vec ShiftRA16(Vec a) {
  return _mm256_srai_epi16(a, N);
}
template <int N>
TRAVEX_VECTOR Vec ShiftL32(Vec a) {
  return _mm256_slli_epi32(a, N);
}
template <int N>
TRAVEX_VECTOR Vec ShiftR32(Vec a) {
  return _mm256_srli_epi32(a, N);
}
template <int N>
TRAVEX_VECTOR Vec ShiftRA32(Vec a) {
  return _mm256_srai_epi32(a, N);
}
TRAVEX_VECTOR inline Vec PackS32(Vec a, Vec b) { return _mm256_packs_epi32(a, b); }
TRAVEX_VECTOR inline Vec PackU16(Vec a, Vec b) { return _mm256_packus_epi16(a, b); }
TRAVEX_VECTOR inline Vec UnpackLo8(Vec a, Vec b) { return _mm256_unpacklo_epi8(a, b); }
TRAVEX_VECTOR inline Vec UnpackHi8(Vec a, Vec b) { return _mm256_unpackhi_epi8(a, b); }
TRAVEX_VECTOR inline Vec UnpackLo16(Vec a, Vec b) { return _mm256_unpacklo_epi16(a, b); }
TRAVEX_VECTOR inline Vec UnpackHi16(Vec a, Vec b) { return _mm256_unpackhi_epi16(a, b); }

// The 64-bit quarters in the order 0, 2, 1, 3: undoes (or prepares for) a
// pack or unpack within the 128-bit halves.
TRAVEX_VECTOR inline Vec InPixelOrder(Vec v) {
  return _mm256_permute4x64_epi64(v, _MM_SHUFFLE(3, 1, 2, 0));
}

// Eight pixels of B, G, R, x to their 24 bytes of B, G, R, stored.
TRAVEX_VECTOR inline void StoreBgr8(uint8_t* d, Vec p) {
  // Each half to 12 bytes, then the two runs of 12 joined.
  const Vec drop = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                    0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const Vec joined = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(p, drop),
                                                 _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(joined));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(joined, 1));
}

TRAVEX_VECTOR inline void StoreBgr16(uint8_t* d, const Vec* pixels) {
  StoreBgr8(d, pixels[0]);
  StoreBgr8(d + 24, pixels[1]);
}

// Compositing as byte products summed in pairs: with both pixels' bytes
// taken as signed by flipping their top bit (x - 128),
//   (lower - 128) * (255 - a) + (upper - 128) * a
//     = lower * (255 - a) + upper * a - 128 * 255,
// which lies in -32640..32385, so the saturating pair sum of
// _mm256_maddubs_epi16 (the weights 255 - a and a unsigned) is exact, and
// adding 128 * 255 + 255 gives the true sum in 0..65280, exact modulo 2^16;
// its high byte is the result. The upper alpha counts as 255 in its own
// channel, which gives the alpha rule.
TRAVEX_VECTOR inline Vec Composite(Vec upper, Vec lower) {
  const Vec flip = _mm256_set1_epi8(-128);
  const Vec up = _mm256_xor_si256(_mm256_or_si256(upper, _mm256_set1_epi32(-0x01000000)), flip);
  const Vec low = _mm256_xor_si256(lower, flip);
  // Each pixel's (255 - a, a) for each of its four channels, as the unpacks
  // pair its bytes: pixels 0 and 1 of each half, then pixels 2 and 3.
  constexpr int64_t k3 = 0x0303030303030303, k7 = 0x0707070707070707;
  constexpr int64_t k11 = 0x0B0B0B0B0B0B0B0B, k15 = 0x0F0F0F0F0F0F0F0F;
  const Vec alpha_lo = _mm256_setr_epi64x(k3, k7, k3, k7);
  const Vec alpha_hi = _mm256_setr_epi64x(k11, k15, k11, k15);
  const Vec inverse = _mm256_set1_epi16(0x00FF);
  const Vec weights_lo = _mm256_xor_si256(_mm256_shuffle_epi8(upper, alpha_lo), inverse);
  const Vec weights_hi = _mm256_xor_si256(_mm256_shuffle_epi8(upper, alpha_hi), inverse);
  const Vec bias = _mm256_set1_epi16(static_cast<int16_t>(128 * 255 + 255));  // as 16 bits
  const Vec lo =
      _mm256_add_epi16(_mm256_maddubs_epi16(weights_lo, _mm256_unpacklo_epi8(low, up)), bias);
  const Vec hi =
      _mm256_add_epi16(_mm256_maddubs_epi16(weights_hi, _mm256_unpackhi_epi8(low, up)), bias);
  return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
}

// The bytes of each pixel of p0 and p1 as 16-bit lanes, channel by channel:
// a byte shuffle gathers each 128-bit half's B, G, R and A into runs of four
// bytes, the runs of the two vectors are interleaved, and each channel's
// eight bytes of a half widen to words, those of p0 then those of p1, which
// is SplitWords' order.
TRAVEX_VECTOR inline void SplitPixels(Vec p0, Vec p1, Vec* c) {
  const Vec runs = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,  //
                                    0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  const Vec s0 = _mm256_shuffle_epi8(p0, runs);
  const Vec s1 = _mm256_shuffle_epi8(p1, runs);
  const Vec bg = _mm256_unpacklo_epi32(s0, s1);
  const Vec ra = _mm256_unpackhi_epi32(s0, s1);
  c[0] = _mm256_unpacklo_epi8(bg, Zero());
  c[1] = _mm256_unpackhi_epi8(bg, Zero());
  c[2] = _mm256_unpacklo_epi8(ra, Zero());
  c[3] = _mm256_unpackhi_epi8(ra, Zero());
}

#include "convert/x86/converter_rows_x86.inc"

#undef TRAVEX_VECTOR

}  // namespace avx2
}  // namespace travex
