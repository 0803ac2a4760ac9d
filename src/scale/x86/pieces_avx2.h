// Pieces of the AVX2 rows that more than one file builds from: unaligned
// loads and stores of bytes, and 3-byte pixels widened to 4-byte ones.
#ifndef TRAVEX_SCALE_X86_PIECES_AVX2_H
#define TRAVEX_SCALE_X86_PIECES_AVX2_H

#include <immintrin.h>

#include <cstdint>

#include "cpu/cpu.h"

namespace travex {

TRAVEX_TARGET_AVX2 inline __m256i LoadU256(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

TRAVEX_TARGET_AVX2 inline void StoreU256(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Eight 3-byte pixels (24 of the 32 bytes of x) as 4-byte pixels, byte 3
// 255: pixels 0-3 and 4-7 moved into one lane each, then spread.
TRAVEX_TARGET_AVX2 inline __m256i Expand8Pixels3(__m256i x) {
  const __m256i lanes = _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(0, 1, 2, 2, 3, 4, 5, 5));
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                          1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  return _mm256_or_si256(_mm256_shuffle_epi8(lanes, spread),
                         _mm256_set1_epi32(static_cast<int32_t>(0xFF000000)));
}

}  // namespace travex

#endif
