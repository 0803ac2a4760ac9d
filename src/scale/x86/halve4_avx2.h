// The AVX2 pieces of the 4-byte 2:1 halving that more than one file builds
// its rows from: the pair arithmetic of a step of eight outputs and the
// loads that feed it.
#ifndef TRAVEX_SCALE_X86_HALVE4_AVX2_H
#define TRAVEX_SCALE_X86_HALVE4_AVX2_H

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "cpu/cpu.h"
#include "scale/x86/pieces_avx2.h"

namespace travex {

// The bulk of the 4-byte halving works on byte pairs: maddubs multiplies
// the two bytes of each 16-bit lane by two signed weights and adds them.
// With E[k] and O[k] samples 2k and 2k + 1, output k of a channel is
// (16 E[k] + 9 (O[k-1] + O[k]) - O[k-2] - O[k+1] + 15) >> 5, clamped: the
// pair (E[k], 1) weighted 16, -1, the pair Q[k] = (O[k], O[k+1]) weighted
// 9, -1 and the pair Q[k-2] weighted -1, 9. mulhrs by 1024 is (x + 16) >> 5,
// hence the -1 in the first pair; the sums lie in -511 .. 8669.
//
// A step makes outputs j .. j+7 from samples 2j .. 2j + 17 (and the pairs
// Q[j-2], Q[j-1] of the step before), every vector in output order: lane 0
// of each shuffled vector holds outputs j .. j+3 and lane 1 j+4 .. j+7, so
// the low unpacks hold outputs j, j+1 | j+4, j+5, the high ones j+2, j+3 |
// j+6, j+7, and the final pack puts the bytes in order.
struct Halve4Weights {
  __m256i next, before, centre, one, scale;
};

TRAVEX_TARGET_AVX2 inline Halve4Weights MakeHalve4Weights() {
  return {_mm256_set1_epi16(static_cast<int16_t>(0xFF09)),
          _mm256_set1_epi16(static_cast<int16_t>(0x09FF)),
          _mm256_set1_epi16(static_cast<int16_t>(0xFF10)), _mm256_set1_epi8(1),
          _mm256_set1_epi16(1024)};
}

// Bytes 0-15 at lo and bytes 0-15 at hi as the two lanes of one vector.
TRAVEX_TARGET_AVX2 inline __m256 Lanes4(const uint8_t* lo, const uint8_t* hi) {
  return _mm256_castsi256_ps(_mm256_blend_epi32(LoadU256(lo), LoadU256(hi - 16), 0xF0));
}

// Pairs Q[j-2] and Q[j-1] in lane 1, as the step before j leaves them (p at
// sample 2j; reads samples 2j - 3 .. 2j + 2).
TRAVEX_TARGET_AVX2 inline __m256i PairsBefore4(const uint8_t* p) {
  const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(p - 12));
  const __m128 b = _mm_loadu_ps(reinterpret_cast<const float*>(p - 4));
  const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m128i pairs = _mm_unpacklo_epi8(odd, _mm_unpackhi_epi64(odd, odd));
  return _mm256_broadcastsi128_si256(pairs);
}

// The weights of the three byte pairs of each 16-bit lane of a step's lo
// or hi sums: the pairs Q[k] (next), Q[k-2] (before) and the centre with
// the byte 1. Rows whose ends give some outputs other taps set those lanes
// apart.
struct Halve4LaneWeights {
  __m256i next, before, centre;
};

// Outputs s, s+1 | s+4, s+5 (lo) and s+2, s+3 | s+6, s+7 (hi) of the two
// lanes, packed in order: from the pairs Q[s] .. Q[s+3] of each lane
// (pairsLo Q[s], Q[s+1]; pairsHi Q[s+2], Q[s+3]), the pairs Q[s-2], Q[s-1]
// of each lane in before, and the centres E[s] .. E[s+3] in even; the lo
// and hi sums weighted by wLo and wHi.
TRAVEX_TARGET_AVX2 inline __m256i Halve4FromPairsWeighted(__m256i pairsLo, __m256i pairsHi,
                                                          __m256i before, __m256i even,
                                                          const Halve4LaneWeights& wLo,
                                                          const Halve4LaneWeights& wHi,
                                                          const Halve4Weights& w) {
  const __m256i lo =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(pairsLo, wLo.next),
                                        _mm256_maddubs_epi16(before, wLo.before)),
                       _mm256_maddubs_epi16(_mm256_unpacklo_epi8(even, w.one), wLo.centre));
  const __m256i hi =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(pairsHi, wHi.next),
                                        _mm256_maddubs_epi16(pairsLo, wHi.before)),
                       _mm256_maddubs_epi16(_mm256_unpackhi_epi8(even, w.one), wHi.centre));
  return _mm256_packus_epi16(_mm256_mulhrs_epi16(lo, w.scale), _mm256_mulhrs_epi16(hi, w.scale));
}

// The same with the half-band weights in every lane.
TRAVEX_TARGET_AVX2 inline __m256i Halve4FromPairs(__m256i pairsLo, __m256i pairsHi, __m256i before,
                                                  __m256i even, const Halve4Weights& w) {
  const Halve4LaneWeights lanes{w.next, w.before, w.centre};
  return Halve4FromPairsWeighted(pairsLo, pairsHi, before, even, lanes, lanes, w);
}

// Outputs j .. j+7 of a 4-byte row read from in; before carries Q[j-2],
// Q[j-1] in and Q[j+6], Q[j+7] out.
TRAVEX_TARGET_AVX2 inline __m256i Halve4Outputs(const uint8_t* in, int32_t j, __m256i& before,
                                                const Halve4Weights& w) {
  const uint8_t* p = in + 8 * static_cast<size_t>(j);
  const __m256 x = Lanes4(p, p + 32), y = Lanes4(p + 16, p + 48);
  const __m256 x2 = Lanes4(p + 8, p + 40), y2 = Lanes4(p + 24, p + 56);
  const __m256i even = _mm256_castps_si256(_mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i odd = _mm256_castps_si256(_mm256_shuffle_ps(x, y, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m256i oddNext = _mm256_castps_si256(_mm256_shuffle_ps(x2, y2, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m256i pairsLo = _mm256_unpacklo_epi8(odd, oddNext);
  const __m256i pairsHi = _mm256_unpackhi_epi8(odd, oddNext);
  const __m256i pairsBefore = _mm256_permute2x128_si256(before, pairsHi, 0x21);
  before = pairsHi;
  return Halve4FromPairs(pairsLo, pairsHi, pairsBefore, even, w);
}

}  // namespace travex

#endif
