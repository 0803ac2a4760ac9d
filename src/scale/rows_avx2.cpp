// AVX2 versions of the scaling row operations. Each produces exactly the
// bytes of its plain version, with the same exact multiply-add scheme as the
// SSE2 ones (see rows_sse2.cpp).
#include "scale/kernel_table.h"

#if TRAVEX_X86
#include <immintrin.h>

#include "scale/rows_simd.h"

namespace travex {
namespace {

TRAVEX_TARGET_AVX2 inline __m256i ScaleDifferences256(__m256i d, __m256i w) {
  const __m256i nd = _mm256_sub_epi16(_mm256_setzero_si256(), d);
  const __m256i half = _mm256_set1_epi32(32768);
  const __m256i lo = _mm256_srai_epi32(
      _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(d, nd), w), half), 16);
  const __m256i hi = _mm256_srai_epi32(
      _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(d, nd), w), half), 16);
  return _mm256_packs_epi32(lo, hi);
}

TRAVEX_TARGET_AVX2 void BlendBytesAvx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                       uint32_t weight, size_t bytes) {
  const uint32_t wc = weight > 65535 ? 65535 : weight;
  const uint32_t pair = (wc & 0x7FFF) | ((wc & 0x8000) ? 0x80000000u : 0u);
  const __m256i w = _mm256_set1_epi32(static_cast<int32_t>(pair));
  const __m256i zero = _mm256_setzero_si256();
  size_t i = 0;
  // The unpacks work within 128-bit lanes and the packs undo them in the
  // same lanes, so bytes stay in place.
  for (; i + 32 <= bytes; i += 32) {
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + i));
    const __m256i tl = _mm256_unpacklo_epi8(t, zero), th = _mm256_unpackhi_epi8(t, zero);
    const __m256i bl = _mm256_unpacklo_epi8(b, zero), bh = _mm256_unpackhi_epi8(b, zero);
    const __m256i rl = _mm256_add_epi16(tl, ScaleDifferences256(_mm256_sub_epi16(bl, tl), w));
    const __m256i rh = _mm256_add_epi16(th, ScaleDifferences256(_mm256_sub_epi16(bh, th), w));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(rl, rh));
  }
  if (i < bytes) BlendBytesSse2(out + i, top + i, bottom + i, weight, bytes - i);
}

template <int K>
TRAVEX_TARGET_AVX2 void BlendSameLayoutAvx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                            uint32_t weight, int32_t count) {
  if (count > 0) BlendBytesAvx2(out, top, bottom, weight, static_cast<size_t>(count) * K);
}

}  // namespace

void AddScaleRowsAvx2(KernelTable* t) {
  for (KernelOps& ops : t->ops) {
    if (ops.midBytes != ops.outBytes) continue;
    switch (ops.midBytes) {
      case 1:
        ops.blend = BlendSameLayoutAvx2<1>;
        break;
      case 2:
        ops.blend = BlendSameLayoutAvx2<2>;
        break;
      case 3:
        ops.blend = BlendSameLayoutAvx2<3>;
        break;
      case 4:
        ops.blend = BlendSameLayoutAvx2<4>;
        break;
      default:
        break;
    }
  }
}

}  // namespace travex
#endif
