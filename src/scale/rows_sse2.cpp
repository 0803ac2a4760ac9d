// SSE2 versions of the scaling row operations. Each produces exactly the
// bytes of its plain version.
//
// Interpolation a + ((d * w + 32768) >> 16), d = b - a, is done in 32-bit
// lanes with one multiply-add per pair of 16-bit lanes: the lanes hold
// (d, -d) and the weights (w & 0x7FFF, -32768 if bit 15 of w is set), so the
// sum is d * w exactly. A weight of 65536 is used as 65535, which gives the
// same result for every |d| < 32768.
#include "scale/kernel_table.h"

#if TRAVEX_X86
#include <emmintrin.h>

#include "scale/rows_4.h"
#include "scale/rows_simd.h"
#include "scale/vertical_rows.h"

namespace travex {
namespace {

// The (w & 0x7FFF, -32768 or 0) lane pair of a weight, as one 32-bit word.
inline uint32_t WeightPair(uint32_t weight) {
  const uint32_t w = weight > 65535 ? 65535 : weight;
  return (w & 0x7FFF) | ((w & 0x8000) ? 0x80000000u : 0u);
}

// Eight 16-bit differences times their weights, rounded and shifted:
// ((d * w + 32768) >> 16) for lanes 0-3 (weights w0) and 4-7 (weights w1).
inline __m128i ScaleDifferences(__m128i d, __m128i w0, __m128i w1) {
  const __m128i nd = _mm_sub_epi16(_mm_setzero_si128(), d);
  const __m128i half = _mm_set1_epi32(32768);
  const __m128i lo =
      _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(d, nd), w0), half), 16);
  const __m128i hi =
      _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(d, nd), w1), half), 16);
  return _mm_packs_epi32(lo, hi);
}

template <int K>
void BlendSameLayoutSse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                         int32_t count) {
  if (count > 0) BlendBytesSse2(out, top, bottom, weight, static_cast<size_t>(count) * K);
}

// Two output pixels per step: each loads its pixel and the next one.
void ResampleLinear4Sse2(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  const __m128i zero = _mm_setzero_si128();
  int32_t i = 0;
  for (; i + 2 <= count; i += 2) {
    const __m128i p0 = _mm_loadl_epi64(
        reinterpret_cast<const __m128i*>(src + 4 * static_cast<size_t>(table[i].offset)));
    const __m128i p1 = _mm_loadl_epi64(
        reinterpret_cast<const __m128i*>(src + 4 * static_cast<size_t>(table[i + 1].offset)));
    const __m128i ab0 = _mm_unpacklo_epi8(p0, zero);  // a0 (4 lanes), b0 (4 lanes)
    const __m128i ab1 = _mm_unpacklo_epi8(p1, zero);
    const __m128i a = _mm_unpacklo_epi64(ab0, ab1);
    const __m128i b = _mm_unpackhi_epi64(ab0, ab1);
    const __m128i w0 = _mm_set1_epi32(static_cast<int32_t>(WeightPair(table[i].weight)));
    const __m128i w1 = _mm_set1_epi32(static_cast<int32_t>(WeightPair(table[i + 1].weight)));
    const __m128i r = _mm_add_epi16(a, ScaleDifferences(_mm_sub_epi16(b, a), w0, w1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * static_cast<size_t>(i)),
                     _mm_packus_epi16(r, r));
  }
  if (i < count) ResampleLinear4(table + i, chroma, count - i, src, out + 4 * i, palette);
}

}  // namespace

void BlendBytesSse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                    size_t bytes) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i w = _mm_set1_epi32(static_cast<int32_t>(WeightPair(weight)));
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
    const __m128i tl = _mm_unpacklo_epi8(t, zero), th = _mm_unpackhi_epi8(t, zero);
    const __m128i bl = _mm_unpacklo_epi8(b, zero), bh = _mm_unpackhi_epi8(b, zero);
    const __m128i rl = _mm_add_epi16(tl, ScaleDifferences(_mm_sub_epi16(bl, tl), w, w));
    const __m128i rh = _mm_add_epi16(th, ScaleDifferences(_mm_sub_epi16(bh, th), w, w));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(rl, rh));
  }
  for (; i < bytes; ++i) out[i] = LerpByte(top[i], bottom[i], weight);
}

void AddScaleRowsSse2(KernelTable* t) {
  t->ops[kKernel_BGRA_BGRA].linear = ResampleLinear4Sse2;
  // Kernels whose output rows keep the cached layout blend bytewise.
  for (KernelOps& ops : t->ops) {
    if (ops.midBytes != ops.outBytes) continue;
    switch (ops.midBytes) {
      case 1:
        ops.blend = BlendSameLayoutSse2<1>;
        break;
      case 2:
        ops.blend = BlendSameLayoutSse2<2>;
        break;
      case 3:
        ops.blend = BlendSameLayoutSse2<3>;
        break;
      case 4:
        ops.blend = BlendSameLayoutSse2<4>;
        break;
      default:
        break;
    }
  }
}

}  // namespace travex
#endif
