// The AVX2 row that halves a pair of 4-byte rows twice and averages them in
// one pass over both: each step halves 32 samples of each row into 16 in
// registers, halves those into 8, and averages the two rows' outputs, so
// the intermediate row is never stored. The ends of the rows are steps too:
// their outputs, which the ends of each halving change, take other weights
// in their lanes, and the last step reads a copy of the row's end. Short
// rows are halved twice through a small buffer.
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

using LaneWeights = Halve4LaneWeights;

// The weights of a step's six sums: the first halving's two vectors (each
// its lo and hi sums) and the second halving's.
struct QuarterWeights {
  LaneWeights first0Lo, first0Hi, first1Lo, first1Hi, secondLo, secondHi;
  Halve4Weights all;  // the half-band weights, the byte 1 and the scale
};

// The given 32-bit lanes (kLanes, one bit each) of w replaced by the
// weights next, before and centre (byte 0 weighs the first of a pair).
template <int kLanes>
TRAVEX_TARGET_AVX2 inline LaneWeights WithLanes(const LaneWeights& w, int16_t next, int16_t before,
                                                int16_t centre) {
  return {_mm256_blend_epi32(w.next, _mm256_set1_epi16(next), kLanes),
          _mm256_blend_epi32(w.before, _mm256_set1_epi16(before), kLanes),
          _mm256_blend_epi32(w.centre, _mm256_set1_epi16(centre), kLanes)};
}

// The [1 2 1]/4 of a halving's last output, (8 O[k-1] + 16 E[k] + 8 O[k] +
// 16) >> 5, in the given lanes.
template <int kLanes>
TRAVEX_TARGET_AVX2 inline LaneWeights Tap3Lanes(const LaneWeights& w) {
  return WithLanes<kLanes>(w, 0x0008, 0x0800, 0x0010);
}

TRAVEX_TARGET_AVX2 inline QuarterWeights MiddleWeights() {
  const Halve4Weights w = MakeHalve4Weights();
  const LaneWeights h{w.next, w.before, w.centre};
  return {h, h, h, h, h, h, w};
}

// The step of outputs 0 .. 7: output 0 is (3 H[0] + H[1] + 2) >> 2 of the
// halved row H, (24 H[0] + 8 H[1] + 16) >> 5, and output 1 the [1 2 1]/4
// around H[2], both in the second halving's lo sums (outputs 0 and 1 in
// lanes 0-3 and 4-7).
TRAVEX_TARGET_AVX2 inline QuarterWeights HeadWeights() {
  QuarterWeights w = MiddleWeights();
  w.secondLo = WithLanes<0x03>(Tap3Lanes<0x0C>(w.secondLo), 0x0008, 0, 0x0018);
  return w;
}

// A step of outputs j .. j+7 near the end of a row of length samples, a
// = 2j + 2 its first halved-row sample: the halved row's last sample H - 1
// takes the [1 2 1]/4 where it lies 13, 14 or 15 samples after a (element
// 5, 6 or 7 of the first halving's second vector: lanes 12-15 of its lo
// sums, 8-11 or 12-15 of its hi sums), and so does the last output where
// it is the step's last (lanes 12-15 of the second halving's hi sums).
// (Nearer the end the step would store outputs past the last.)
TRAVEX_TARGET_AVX2 inline QuarterWeights EndWeights(int32_t length, int32_t j) {
  QuarterWeights w = MiddleWeights();
  const int32_t halved = length >> 1;
  if (j + 8 == (halved >> 1)) w.secondHi = Tap3Lanes<0xC0>(w.secondHi);
  switch (halved - 1 - (2 * j + 2)) {
    case 13:
      w.first1Lo = Tap3Lanes<0xC0>(w.first1Lo);
      break;
    case 14:
      w.first1Hi = Tap3Lanes<0x30>(w.first1Hi);
      break;
    case 15:
      w.first1Hi = Tap3Lanes<0xC0>(w.first1Hi);
      break;
    default:
      break;
  }
  return w;
}

// Lane 1 of before, then lane 0 of v. (The carried vector is the
// permute's second operand, which it can read from memory: a row's carries
// do not all stay in registers.)
TRAVEX_TARGET_AVX2 inline __m256i LaneAfter(__m256i before, __m256i v) {
  return _mm256_permute2x128_si256(v, before, 0x03);
}

// Element 7 of before, then elements 0 .. 6 of v.
TRAVEX_TARGET_AVX2 inline __m256i AfterLast(__m256i before, __m256i v) {
  return _mm256_alignr_epi8(v, LaneAfter(before, v), 12);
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
                                                                        const QuarterWeights& w) {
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
  const __m256i v0 = Halve4FromPairsWeighted(lo0, hi0, LaneAfter(c.src, hi1), even0, w.first0Lo,
                                             w.first0Hi, w.all);
  const __m256i v1 = Halve4FromPairsWeighted(lo1, hi1, hi0, even1, w.first1Lo, w.first1Hi, w.all);
  c.src = hi1;
  const __m256 h0 = _mm256_castsi256_ps(v0), h1 = _mm256_castsi256_ps(v1);
  const __m256i evenH = _mm256_castps_si256(_mm256_shuffle_ps(h0, h1, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i oddNextH = _mm256_castps_si256(_mm256_shuffle_ps(h0, h1, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m256i centre = AfterLast(c.even, evenH), oddH = AfterLast(c.odd, oddNextH);
  c.even = evenH;
  c.odd = oddNextH;
  const __m256i lo = _mm256_unpacklo_epi8(oddH, oddNextH),
                hi = _mm256_unpackhi_epi8(oddH, oddNextH);
  const __m256i before = LaneAfter(c.mid, hi);
  c.mid = hi;
  return Halve4FromPairsWeighted(lo, hi, before, centre, w.secondLo, w.secondHi, w.all);
}

// The carry into the step of output 0 (a = 2): the source pairs Q[0], Q[1],
// and the halved row's first two samples, which the row's start makes:
// H[0] = (3 S[0] + S[1] + 2) >> 2 and H[1] the [1 2 1]/4 around S[2], as
// the last centre and odd sample, H[1] also the second of the pair of
// output 1 before it (the step's weights leave the rest of that unread).
TRAVEX_TARGET_AVX2 inline QuarterCarry StartRow(const uint8_t* in) {
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i zero = _mm_setzero_si128();
  const __m128i s01 = _mm_unpacklo_epi8(s, zero), s23 = _mm_unpackhi_epi8(s, zero);
  // (2 S[0] + S[0] + S[1] | 2 S[2] + S[1] + S[3]) + 2, over 4.
  const __m128i centres = _mm_unpacklo_epi64(s01, s23);
  const __m128i sums = _mm_add_epi16(_mm_add_epi16(centres, centres),
                                     _mm_add_epi16(s01, _mm_unpackhi_epi64(s01, s23)));
  const __m128i h = _mm_srli_epi16(_mm_add_epi16(sums, _mm_set1_epi16(2)), 2);
  const __m128i h01 = _mm_packus_epi16(h, h);
  const __m256i odd = _mm256_broadcastd_epi32(_mm_shuffle_epi32(h01, 1));
  return {PairsBefore4(in + 16), _mm256_broadcastd_epi32(h01), odd, _mm256_unpackhi_epi8(odd, odd)};
}

// The carry into the step of output 3 (a = 8) of the row from in, which is
// that of output j of the row from in - 16 (j - 3): the source pairs Q[6],
// Q[7], and from samples 2 .. 9 of the halved row, which one first-halving
// step makes, samples 6 and 7 as the last centre and odd sample and the
// pairs (3, 5), (5, 7) of outputs 1 and 2. Reads samples 1 .. 21.
TRAVEX_TARGET_AVX2 inline QuarterCarry CarryInto(const uint8_t* in) {
  const Halve4Weights w = MakeHalve4Weights();
  __m256i before = PairsBefore4(in + 16);
  const __m256i h = Halve4Outputs(in, 2, before, w);
  // Element e of h is sample 2 + e of the halved row.
  const __m256i three5 = _mm256_permutevar8x32_epi32(h, _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 1, 3));
  const __m256i five7 = _mm256_permutevar8x32_epi32(h, _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 3, 5));
  return {PairsBefore4(in + 64), _mm256_permutevar8x32_epi32(h, _mm256_set1_epi32(4)),
          _mm256_permutevar8x32_epi32(h, _mm256_set1_epi32(5)),
          _mm256_unpackhi_epi8(three5, five7)};
}

// A step whose samples run past the row's end: outputs j .. j+7 (3 <= j,
// j + 10 >= length / 4) from a copy of the row from sample 4 (j - 3) on,
// zeros after its end. The bytes past the end reach only halved-row
// samples and outputs past the last, or lanes whose weights leave them out.
TRAVEX_TARGET_AVX2 inline __m256i EndOutputs(const uint8_t* in, int32_t length, int32_t j,
                                             const QuarterWeights& w) {
  constexpr size_t kCopy = 64 * 4;  // the step reads 53 samples from the copy
  alignas(32) uint8_t copy[kCopy];
  const uint8_t* from = in + 16 * static_cast<size_t>(j - 3);
  const size_t bytes = 4 * static_cast<size_t>(length - 4 * (j - 3));  // 176 .. 223
  for (size_t o = 0; o < kCopy; o += 32) StoreU256(copy + o, _mm256_setzero_si256());
  for (size_t o = 0; o + 32 <= bytes; o += 32) StoreU256(copy + o, LoadU256(from + o));
  StoreU256(copy + bytes - 32, LoadU256(from + bytes - 32));
  QuarterCarry c = CarryInto(from);
  return QuarterOutputs(copy, 3, c, w);
}

// Outputs j .. j+7 of the pair from the ends of both rows.
TRAVEX_TARGET_AVX2 inline void EndStep(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                       int32_t length, int32_t j) {
  const QuarterWeights w = EndWeights(length, j);
  StoreU256(out + 4 * static_cast<size_t>(j),
            _mm256_avg_epu8(EndOutputs(top, length, j, w), EndOutputs(bottom, length, j, w)));
}

// The whole pair of rows of 64 samples or more: the step of outputs 0 .. 7,
// the steps whose samples lie within the row and below the ones its ends
// change (the step of output j reads samples up to 4j + 40, halved-row
// samples up to 2j + 17 and outputs up to j + 7, all clear of the ends
// while 4j + 41 <= length), then the rest (at most ten outputs) in one or
// two steps from copies of the rows' ends, the last one ending at the last
// output.
TRAVEX_TARGET_AVX2 void QuarterSteps(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                     int32_t length) {
  const int32_t quarter = (length >> 1) >> 1;
  const QuarterWeights head = HeadWeights();
  QuarterCarry ct = StartRow(top), cb = StartRow(bottom);
  StoreU256(out,
            _mm256_avg_epu8(QuarterOutputs(top, 0, ct, head), QuarterOutputs(bottom, 0, cb, head)));
  const QuarterWeights w = MiddleWeights();
  int32_t j = 8;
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
  if (quarter - j > 8) EndStep(out, top, bottom, length, j);
  EndStep(out, top, bottom, length, quarter - 8);
}

}  // namespace

TRAVEX_TARGET_AVX2 void QuarterPairRows4Avx2(uint8_t* out, const uint8_t* top,
                                             const uint8_t* bottom, int32_t length) {
  if (length < kQuarterPiece) {
    QuarterShortPair<HalveRowFrom4Avx2, HalveRow4Avx2, AverageSameLayoutSse2<4>>(out, top, bottom,
                                                                                 length);
    return;
  }
  QuarterSteps(out, top, bottom, length);
}

}  // namespace travex
