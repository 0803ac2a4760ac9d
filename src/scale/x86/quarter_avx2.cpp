// The AVX2 row that halves a pair of 4-byte rows twice and averages them in
// one pass over both: each step halves 32 samples of each row into 16 in
// registers, halves those into 8, and averages the two rows' outputs, so
// the intermediate row is never stored. The first outputs and the last ones
// come from short pieces of the rows, halved twice through a small buffer.
#include "cpu/cpu.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "scale/kernel_ops.h"
#include "scale/quarter_pieces.h"
#include "scale/x86/halve4_avx2.h"
#include "scale/x86/rows_x86.h"

namespace travex {
namespace {

// Element 7 of before, then elements 0 .. 6 of v.
TRAVEX_TARGET_AVX2 inline __m256i AfterLast(__m256i before, __m256i v) {
  return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(before, v, 0x21), 12);
}

// What a row's step hands the next: the source pairs Q[a-2], Q[a-1] (lane
// 1 of src) of the first halving, the last centre and odd sample of the
// halved row (element 7 of even and odd), and the halved row's pairs of the
// last two outputs (lane 1 of mid).
struct QuarterCarry {
  __m256i src, even, odd, mid;
};

// Outputs j .. j+7 of a row halved twice. The first halving makes samples
// a .. a+15 of the halved row, a = 2j + 2, as two vectors whose lanes hold
// a .. a+3 | a+8 .. a+11 and a+4 .. a+7 | a+12 .. a+15; each lane's odd
// samples followed by the next (oddNext) are the odd samples of the other
// vector's lane, moved along by one. The even and odd samples of the two
// vectors are then samples a .. a+15 of the halved row split in order, and
// moved along by one with the carry, the centres and pairs of outputs j ..
// j+7 (reads samples 4j + 1 .. 4j + 40).
[[gnu::always_inline]] TRAVEX_TARGET_AVX2 inline __m256i QuarterOutputs(const uint8_t* in,
                                                                        int32_t j, QuarterCarry& c,
                                                                        const Halve4Weights& w) {
  const uint8_t* p = in + 8 * (2 * static_cast<size_t>(j) + 2);
  const __m256 x0 = Lanes4(p, p + 64), y0 = Lanes4(p + 16, p + 80);
  const __m256 x1 = Lanes4(p + 32, p + 96), y1 = Lanes4(p + 48, p + 112);
  const __m256i even0 = _mm256_castps_si256(_mm256_shuffle_ps(x0, y0, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i odd0 = _mm256_castps_si256(_mm256_shuffle_ps(x0, y0, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m256i even1 = _mm256_castps_si256(_mm256_shuffle_ps(x1, y1, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i odd1 = _mm256_castps_si256(_mm256_shuffle_ps(x1, y1, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m256i far =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * 33)));
  const __m256i next0 = _mm256_alignr_epi8(odd1, odd0, 4);
  const __m256i next1 = _mm256_alignr_epi8(_mm256_permute2x128_si256(odd0, far, 0x21), odd1, 4);
  const __m256i lo0 = _mm256_unpacklo_epi8(odd0, next0), hi0 = _mm256_unpackhi_epi8(odd0, next0);
  const __m256i lo1 = _mm256_unpacklo_epi8(odd1, next1), hi1 = _mm256_unpackhi_epi8(odd1, next1);
  const __m256i v0 =
      Halve4FromPairs(lo0, hi0, _mm256_permute2x128_si256(c.src, hi1, 0x21), even0, w);
  const __m256i v1 = Halve4FromPairs(lo1, hi1, hi0, even1, w);
  c.src = hi1;
  const __m256 h0 = _mm256_castsi256_ps(v0), h1 = _mm256_castsi256_ps(v1);
  const __m256i evenH = _mm256_castps_si256(_mm256_shuffle_ps(h0, h1, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i oddNextH = _mm256_castps_si256(_mm256_shuffle_ps(h0, h1, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m256i centre = AfterLast(c.even, evenH), oddH = AfterLast(c.odd, oddNextH);
  c.even = evenH;
  c.odd = oddNextH;
  const __m256i lo = _mm256_unpacklo_epi8(oddH, oddNextH),
                hi = _mm256_unpackhi_epi8(oddH, oddNextH);
  const __m256i before = _mm256_permute2x128_si256(c.mid, hi, 0x21);
  c.mid = hi;
  return Halve4FromPairs(lo, hi, before, centre, w);
}

// The carry into the step of output 3 (a = 8): the source pairs Q[6], Q[7],
// and from samples 2 .. 9 of the halved row, which one first-halving step
// makes, sample 6 and 7 as the last centre and odd sample and the pairs
// (3, 5), (5, 7) of outputs 1 and 2.
TRAVEX_TARGET_AVX2 inline QuarterCarry StartQuarter(const uint8_t* in, const Halve4Weights& w) {
  __m256i before = PairsBefore4(in + 16);
  const __m256i h = Halve4Outputs(in, 2, before, w);
  // Element e of h is sample 2 + e of the halved row.
  const __m256i three5 = _mm256_permutevar8x32_epi32(h, _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 1, 3));
  const __m256i five7 = _mm256_permutevar8x32_epi32(h, _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 3, 5));
  return {PairsBefore4(in + 64), _mm256_permutevar8x32_epi32(h, _mm256_set1_epi32(4)),
          _mm256_permutevar8x32_epi32(h, _mm256_set1_epi32(5)),
          _mm256_unpackhi_epi8(three5, five7)};
}

// Outputs from 3 on while a whole step's samples lie within the row and
// below the ones its ends change: the step of output j reads samples up to
// 4j + 40, halved-row samples up to 2j + 17 and outputs up to j + 7, all
// clear of the ends while 4j + 41 <= length. Returns the next output.
TRAVEX_TARGET_AVX2 int32_t QuarterSteps(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                        int32_t length) {
  const Halve4Weights w = MakeHalve4Weights();
  QuarterCarry ct = StartQuarter(top, w), cb = StartQuarter(bottom, w);
  int32_t j = 3;
  for (; 4 * j + 41 <= length; j += 8) {
    // Both rows are read from memory as two streams; asking for the lines
    // ahead keeps the reads in flight while the step computes.
    const size_t ahead = 16 * static_cast<size_t>(j) + kSourceAhead;
    _mm_prefetch(reinterpret_cast<const char*>(top + ahead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(top + ahead + 64), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(bottom + ahead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(bottom + ahead + 64), _MM_HINT_T0);
    StoreU256(out + 4 * static_cast<size_t>(j),
              _mm256_avg_epu8(QuarterOutputs(top, j, ct, w), QuarterOutputs(bottom, j, cb, w)));
  }
  return j;
}

}  // namespace

TRAVEX_TARGET_AVX2 void QuarterPairRows4Avx2(uint8_t* out, const uint8_t* top,
                                             const uint8_t* bottom, int32_t length) {
  QuarterPairVia<HalveRowFrom4Avx2, HalveRow4Avx2, AverageSameLayoutSse2<4>, QuarterSteps>(
      out, top, bottom, length);
}

}  // namespace travex
