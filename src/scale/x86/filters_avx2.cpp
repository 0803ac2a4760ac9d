// AVX2 versions of the row pre-filters: the arithmetic of the SSE2 ones
// (see filters_sse2.cpp) on 32 bytes at a time, except the bulk of the
// 4-byte halving, which works on byte pairs (see Halve4StepAvx2); row
// edges and remainders are handed to the SSE2 pieces.
#include "cpu/cpu.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scale/halve_channel.h"
#include "scale/kernel_ops.h"
#include "scale/x86/halve4_avx2.h"
#include "scale/x86/pieces_avx2.h"
#include "scale/x86/rows_x86.h"

namespace travex {
namespace {

TRAVEX_TARGET_AVX2 inline __m256i Tap3Bytes256(__m256i a, __m256i b, __m256i c) {
  const __m256i carry = _mm256_and_si256(_mm256_xor_si256(a, c), _mm256_set1_epi8(1));
  return _mm256_avg_epu8(_mm256_sub_epi8(_mm256_avg_epu8(a, c), carry), b);
}

TRAVEX_TARGET_AVX2 inline __m256i Tap7Words256(__m256i m3, __m256i m1, __m256i c, __m256i p1,
                                               __m256i p3) {
  const __m256i s = _mm256_add_epi16(m1, p1);
  __m256i v =
      _mm256_add_epi16(_mm256_slli_epi16(c, 4), _mm256_add_epi16(_mm256_slli_epi16(s, 3), s));
  v = _mm256_sub_epi16(v, _mm256_add_epi16(m3, p3));
  return _mm256_srai_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(15)), 5);
}

// Bytes K .. (length - 1) * K of the smoothing by 32-byte vectors; the
// edges and the rest go to the SSE2 version.
template <int K>
TRAVEX_TARGET_AVX2 void SmoothRowAvx2(uint8_t* out, const uint8_t* in, int32_t length) {
  if (length <= 2) return;
  const size_t n = static_cast<size_t>(length - 1) * K;
  size_t i = K;
  // Smoothing is the first to read a source row: a long row asks for its
  // bytes ahead, once per two steps (a cache line).
  if (n >= kSourceAhead) {
    for (; i + 64 <= n; i += 64) {
      AskAhead(in + i);
      StoreU256(out + i,
                Tap3Bytes256(LoadU256(in + i - K), LoadU256(in + i), LoadU256(in + i + K)));
      StoreU256(out + i + 32, Tap3Bytes256(LoadU256(in + i + 32 - K), LoadU256(in + i + 32),
                                           LoadU256(in + i + 32 + K)));
    }
  }
  for (; i + 32 <= n; i += 32) {
    StoreU256(out + i, Tap3Bytes256(LoadU256(in + i - K), LoadU256(in + i), LoadU256(in + i + K)));
  }
  for (int c = 0; c < K; ++c) {
    out[c] = static_cast<uint8_t>((3 * in[c] + in[K + c] + 2) >> 2);
    out[n + c] = static_cast<uint8_t>((in[n - K + c] + 3 * in[n + c] + 2) >> 2);
  }
  SmoothBytesSse2(out, in, K, i, n);
}

// Outputs j .. j+15 of a 1-byte row, p at byte 2j, in 16-bit lanes: each
// lane of a load at p pairs output k's centre with its right neighbour
// (weights 16, 9), of a load at p - 1 its left neighbour with the centre
// (9, 0), and the low bytes of a load at p - 3 with the high bytes of one
// at p + 2 its outer neighbours (-1, -1). mulhrs by 1024 is (x + 16) >> 5,
// hence the -1 (sums in -511 .. 8669).
TRAVEX_TARGET_AVX2 inline __m256i Halve1Half(const uint8_t* p) {
  const __m256i outer = _mm256_blendv_epi8(LoadU256(p - 3), LoadU256(p + 2),
                                           _mm256_set1_epi16(static_cast<int16_t>(0xFF00)));
  const __m256i v = _mm256_add_epi16(
      _mm256_add_epi16(_mm256_maddubs_epi16(LoadU256(p), _mm256_set1_epi16(0x0910)),
                       _mm256_maddubs_epi16(LoadU256(p - 1), _mm256_set1_epi16(0x0009))),
      _mm256_add_epi16(_mm256_maddubs_epi16(outer, _mm256_set1_epi16(-1)), _mm256_set1_epi16(-1)));
  return _mm256_mulhrs_epi16(v, _mm256_set1_epi16(1024));
}

// Outputs j .. j+31 of a 1-byte row, from bytes 2j - 3 .. 2j + 65: two
// halves whose packing interleaves 8-output groups (put back in order by
// the final permute).
TRAVEX_TARGET_AVX2 inline void Halve1StepAvx2(uint8_t* row, int32_t j) {
  const uint8_t* p = row + 2 * static_cast<size_t>(j);
  const __m256i packed = _mm256_packus_epi16(Halve1Half(p), Halve1Half(p + 32));
  StoreU256(row + j, _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
}

// The same outputs stored into out (the same row for the in-place halving).
TRAVEX_TARGET_AVX2 inline void Halve4StepAvx2(uint8_t* out, const uint8_t* in, int32_t j,
                                              __m256i& before, const Halve4Weights& w) {
  StoreU256(out + 4 * static_cast<size_t>(j), Halve4Outputs(in, j, before, w));
}

// Outputs 3 .. while a whole step fits below the last two, of a 4-byte row
// of at least 64 samples; returns the next output.
TRAVEX_TARGET_AVX2 inline int32_t Halve4BulkAvx2(uint8_t* out, const uint8_t* in, int32_t length) {
  int32_t j = 3;
  const Halve4Weights w = MakeHalve4Weights();
  __m256i before = PairsBefore4(in + 8 * static_cast<size_t>(j));
  for (; j + 7 <= (length >> 1) - 2; j += 8) {
    // A frame's rows are read from memory one after another; asking for the
    // line 2 KiB ahead keeps the reads in flight while the step computes (a
    // prefetch never faults, so it may point past the row).
    const uintptr_t ahead = reinterpret_cast<uintptr_t>(in) + 8 * static_cast<uintptr_t>(j) + 2048;
    _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T0);
    Halve4StepAvx2(out, in, j, before, w);
  }
  return j;
}

// Rows of fewer samples than this go to the SSE2 version whole.
constexpr int32_t kMinAvx2Row = 64;

// Outputs j .. j+3 of a 4-byte row read from in (j >= 2, from samples
// 2j - 4 .. 2j + 9): the SSE2 step's shuffles, with the tap on all 16
// bytes at once in the 16-bit lanes of one vector.
TRAVEX_TARGET_AVX2 inline __m128i Halve4OutputsWide(const uint8_t* in, int32_t j) {
  const float* p = reinterpret_cast<const float*>(in + 8 * static_cast<size_t>(j));
  const __m128 a = _mm_loadu_ps(p - 4), b = _mm_loadu_ps(p - 2), c = _mm_loadu_ps(p);
  const __m128 d = _mm_loadu_ps(p + 2), e = _mm_loadu_ps(p + 4), f = _mm_loadu_ps(p + 6);
  const __m256i m3 = _mm256_cvtepu8_epi16(_mm_castps_si128(_mm_shuffle_ps(a, c, 0xDD)));
  const __m256i m1 = _mm256_cvtepu8_epi16(_mm_castps_si128(_mm_shuffle_ps(b, d, 0xDD)));
  const __m256i centre = _mm256_cvtepu8_epi16(_mm_castps_si128(_mm_shuffle_ps(c, e, 0x88)));
  const __m256i p1 = _mm256_cvtepu8_epi16(_mm_castps_si128(_mm_shuffle_ps(c, e, 0xDD)));
  const __m256i p3 = _mm256_cvtepu8_epi16(_mm_castps_si128(_mm_shuffle_ps(d, f, 0xDD)));
  const __m256i v = Tap7Words256(m3, m1, centre, p1, p3);
  return _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
}

// Samples 8 .. length - 1 of a 4-byte row of 9 .. 16 samples in lanes
// 0 .. length - 9, read as the 8 samples that end the row and moved down
// (the other lanes hold samples already in the first vector).
TRAVEX_TARGET_AVX2 inline __m256i LoadRowEnd4(const uint8_t* in, int32_t length) {
  const __m256i end = LoadU256(in + 4 * static_cast<size_t>(length - 8));
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_permutevar8x32_epi32(end, _mm256_add_epi32(lanes, _mm256_set1_epi32(16 - length)));
}

// The weights of the byte pairs (c, m1), (p1, m3) and (p3, 1) per output
// of a short 4-byte row, for its last output 3 .. 7: (16, 9), (9, -1) and
// (-1, 15) give 32 times the seven-tap value, and (16, 8), (8, 0) and (0,
// 16) 32 times the [1 2 1] one, for outputs 0, 1 and last. The outputs sit
// in the lane order of HalveShort4Lanes: the 16-bit lane e of 128-bit lane
// L holds a byte of output 2L + e / 4 in the low halves (unpacklo) and of
// output 4 + 2L + e / 4 in the high ones.
struct ShortRowWeights {
  alignas(32) int8_t w[5][2][3][32];  // [last - 3][low, high][pair][byte]
};

constexpr ShortRowWeights MakeShortRowWeights() {
  ShortRowWeights t{};
  const int8_t tap7[3][2] = {{16, 9}, {9, -1}, {-1, 15}};
  const int8_t tap3[3][2] = {{16, 8}, {8, 0}, {0, 16}};
  for (int last = 3; last <= 7; ++last) {
    for (int half = 0; half < 2; ++half) {
      for (int pair = 0; pair < 3; ++pair) {
        for (int byte = 0; byte < 32; ++byte) {
          const int output = 2 * (byte / 16) + 4 * half + (byte % 16) / 8;
          const bool edge = output < 2 || output == last;
          t.w[last - 3][half][pair][byte] = (edge ? tap3 : tap7)[pair][byte & 1];
        }
      }
    }
  }
  return t;
}

constexpr ShortRowWeights kShortRowWeights = MakeShortRowWeights();

// The 16-bit sums of the byte pairs of a, b and d by weights w (three
// vectors), shifted right by 5: the taps before their clamp. (The sums lie
// in -510 .. 8685: no saturation.)
TRAVEX_TARGET_AVX2 inline __m256i WeightedPairs256(__m256i a, __m256i b, __m256i d,
                                                   const int8_t (*w)[32]) {
  const __m256i* k = reinterpret_cast<const __m256i*>(w);
  const __m256i v =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(a, _mm256_load_si256(k)),
                                        _mm256_maddubs_epi16(b, _mm256_load_si256(k + 1))),
                       _mm256_maddubs_epi16(d, _mm256_load_si256(k + 2)));
  return _mm256_srai_epi16(v, 5);
}

// A 4-byte row of 8 .. 16 samples halved from in, the whole row in two
// vectors: the even samples are the centres, the odd ones moved by whole
// lanes the neighbours, each output weighted as a seven-tap output
// (2 .. last - 1, which read no sample outside the row) or a [1 2 1] one
// (0, 1 and last). The outputs come in the lane order the in-lane picks of
// the samples leave, 0, 1, 4, 5 | 2, 3, 6, 7 (HalveShort4 puts them in
// order; rows that average two halvings do so once, after the average);
// lanes past last are not stored.
// (Neither this nor the row for other lengths is inlined into the row
// that chooses between them, which then needs no stack frame.)
// weightsOf(last) gives the row's weights, kShortRowWeights.w[last - 3].
template <class WeightsOf>
TRAVEX_TARGET_AVX2 inline __m256i HalveShort4LanesBy(const uint8_t* in, int32_t length,
                                                     WeightsOf weightsOf) {
  const __m256 a = _mm256_castsi256_ps(LoadU256(in));
  const __m256 b = _mm256_castsi256_ps(length == 16 ? LoadU256(in + 32)
                                       : length > 8 ? LoadRowEnd4(in, length)
                                                    : LoadU256(in));
  // Per 128-bit lane the picks give samples 0, 2, 8, 10 | 4, 6, 12, 14 (and
  // the odd ones after them): lane i holds centre J(i) of J = 0, 1, 4, 5, 2,
  // 3, 6, 7, and its odd neighbour after it. (J is its own inverse.)
  const __m256i even = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i odd = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
  // Lane i of m1, m3 and p3: the odd samples of centres J(i) - 1, J(i) - 2
  // and J(i) + 1 (sample numbers 2J - 1, 2J - 3 and 2J + 3), within 0 .. 7;
  // output 0 takes sample 0 for its m1.
  const __m256i m1 = _mm256_blend_epi32(
      _mm256_permutevar8x32_epi32(odd, _mm256_setr_epi32(0, 0, 5, 2, 1, 4, 3, 6)), even, 1);
  const __m256i m3 = _mm256_permutevar8x32_epi32(odd, _mm256_setr_epi32(0, 0, 4, 5, 0, 1, 2, 3));
  const __m256i p3 = _mm256_permutevar8x32_epi32(odd, _mm256_setr_epi32(1, 4, 3, 6, 5, 2, 7, 7));
  const int32_t last = (length >> 1) - 1;
  const int8_t(*const w)[3][32] = weightsOf(last);
  const __m256i one = _mm256_set1_epi8(1);
  const __m256i lo = WeightedPairs256(_mm256_unpacklo_epi8(even, m1), _mm256_unpacklo_epi8(odd, m3),
                                      _mm256_unpacklo_epi8(p3, one), w[0]);
  const __m256i hi = WeightedPairs256(_mm256_unpackhi_epi8(even, m1), _mm256_unpackhi_epi8(odd, m3),
                                      _mm256_unpackhi_epi8(p3, one), w[1]);
  return _mm256_packus_epi16(lo, hi);
}

TRAVEX_TARGET_AVX2 inline __m256i HalveShort4Lanes(const uint8_t* in, int32_t length) {
  return HalveShort4LanesBy(in, length, [](int32_t last) { return kShortRowWeights.w[last - 3]; });
}

// Outputs of HalveShort4Lanes in order.
TRAVEX_TARGET_AVX2 inline __m256i InOrder4(__m256i v) {
  return _mm256_permute4x64_epi64(v, _MM_SHUFFLE(3, 1, 2, 0));
}

TRAVEX_TARGET_AVX2 inline __m256i HalveShort4(const uint8_t* in, int32_t length) {
  return InOrder4(HalveShort4Lanes(in, length));
}

// Outputs 0 .. last of a short row, lanes 0 .. last of v.
TRAVEX_TARGET_AVX2 inline void StoreShort4(uint8_t* out, __m256i v, int32_t last) {
  if (last == 7) {
    StoreU256(out, v);
    return;
  }
  // Outputs 0 .. 3, then the four that end at last (overlapping).
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(v));
  const __m256i tail = _mm256_permutevar8x32_epi32(
      v, _mm256_add_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(last - 3)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * static_cast<size_t>(last - 3)),
                   _mm256_castsi256_si128(tail));
}

TRAVEX_TARGET_AVX2 __attribute__((noinline)) void HalveShortFrom4Avx2(uint8_t* out,
                                                                      const uint8_t* in,
                                                                      int32_t length) {
  StoreShort4(out, HalveShort4(in, length), (length >> 1) - 1);
}

}  // namespace

TRAVEX_TARGET_AVX2 void SmoothRow4Avx2(uint8_t* out, const uint8_t* in, int32_t length) {
  SmoothRowAvx2<4>(out, in, length);
}
TRAVEX_TARGET_AVX2 void SmoothRow3Avx2(uint8_t* out, const uint8_t* in, int32_t length) {
  SmoothRowAvx2<3>(out, in, length);
}
TRAVEX_TARGET_AVX2 void SmoothRow1Avx2(uint8_t* out, const uint8_t* in, int32_t length) {
  SmoothRowAvx2<1>(out, in, length);
}

TRAVEX_TARGET_AVX2 void HalveRow4Avx2(uint8_t* row, int32_t length) {
  if (length < kMinAvx2Row) {
    HalveRow4Sse2(row, length);
    return;
  }
  HalveHeadSse2(row, 4, length);
  HalveTailSse2(row, 4, length, Halve4BulkAvx2(row, row, length));
}

namespace {

// The rows HalveShortFrom4Avx2 does not take.
TRAVEX_TARGET_AVX2 __attribute__((noinline)) void HalveOtherFrom4Avx2(uint8_t* out,
                                                                      const uint8_t* in,
                                                                      int32_t length) {
  const int32_t last = (length >> 1) - 1;
  if (length < kMinAvx2Row && last >= 6) {
    // Short rows, as HalveRowFrom4Sse2 does them: outputs 2 .. last - 1
    // in steps of four, the last moved back to end at last - 1, then the
    // edges.
    const int32_t end = last - 1;
    int32_t j = 2;
    for (; j + 3 <= end; j += 4) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * static_cast<size_t>(j)),
                       Halve4OutputsWide(in, j));
    }
    if (j <= end) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * static_cast<size_t>(end - 3)),
                       Halve4OutputsWide(in, end - 3));
    }
    HalveEdges4FromSse2(out, in, length);
    return;
  }
  if (length < kMinAvx2Row) {
    HalveRowFrom4Sse2(out, in, length);
    return;
  }
  HalveHead4FromSse2(out, in);
  HalveTail4FromSse2(out, in, length, Halve4BulkAvx2(out, in, length));
}

}  // namespace

TRAVEX_TARGET_AVX2 void HalveRowFrom4Avx2(uint8_t* out, const uint8_t* in, int32_t length) {
  if (length >= 8 && length <= 16) {
    HalveShortFrom4Avx2(out, in, length);
  } else {
    HalveOtherFrom4Avx2(out, in, length);
  }
}

namespace {

// The pairs HalvePairFrom4Avx2 does not take in registers: through the
// halving row and the SSE2 average. (Kept out of line, so that the short
// pairs need no stack frame for its buffers.)
TRAVEX_TARGET_AVX2 __attribute__((noinline)) void HalvePairOtherFrom4Avx2(uint8_t* out,
                                                                          const uint8_t* top,
                                                                          const uint8_t* bottom,
                                                                          int32_t length) {
  alignas(32) uint8_t a[kHalvePairMaxLength * 4];
  alignas(32) uint8_t b[kHalvePairMaxLength * 4];
  HalveRowFrom4Avx2(a, top, length);
  HalveRowFrom4Avx2(b, bottom, length);
  AverageBytesSse2(out, a, b, static_cast<size_t>(length >> 1) * 4);
}

}  // namespace

// Short pairs in two vectors per row, halved and averaged in registers.
TRAVEX_TARGET_AVX2 void HalvePairFrom4Avx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                           int32_t length) {
  if (length >= 8 && length <= 16) {
    StoreShort4(
        out,
        InOrder4(_mm256_avg_epu8(HalveShort4Lanes(top, length), HalveShort4Lanes(bottom, length))),
        (length >> 1) - 1);
  } else {
    HalvePairOtherFrom4Avx2(out, top, bottom, length);
  }
}

namespace {

// The short pairs of a frame, whole rows of 16 samples (kWhole) or 8 .. 15:
// the picks and the weights, the same for every row, stay in registers.
template <bool kWhole>
TRAVEX_TARGET_AVX2 inline void HalveShortPairs4(uintptr_t out, ptrdiff_t outPitch, uintptr_t top,
                                                ptrdiff_t pitch, ptrdiff_t step, int32_t length,
                                                int32_t rows) {
  const int32_t n = kWhole ? 16 : length;
  const int8_t(*w)[3][32] = kShortRowWeights.w[(n >> 1) - 4];
  for (int32_t y = 0; y < rows; ++y) {
    // The weights are read as the multiplies' memory operands (the address
    // made opaque a row), which leaves the registers to the picks.
    __asm__("" : "+r"(w));
    const auto weights = [w](int32_t) { return w; };
    const uint8_t* t = reinterpret_cast<const uint8_t*>(top);
    const __m256i v = _mm256_avg_epu8(HalveShort4LanesBy(t, n, weights),
                                      HalveShort4LanesBy(t + pitch, n, weights));
    StoreShort4(reinterpret_cast<uint8_t*>(out), InOrder4(v), (n >> 1) - 1);
    top += static_cast<uintptr_t>(step);
    out += static_cast<uintptr_t>(outPitch);
  }
}

}  // namespace

TRAVEX_TARGET_AVX2 void HalvePairFrame4Avx2(uint8_t* out, ptrdiff_t outPitch, const uint8_t* top,
                                            ptrdiff_t pitch, ptrdiff_t step, int32_t length,
                                            int32_t rows) {
  const uintptr_t o = reinterpret_cast<uintptr_t>(out), t = reinterpret_cast<uintptr_t>(top);
  if (length == 16) {
    HalveShortPairs4<true>(o, outPitch, t, pitch, step, length, rows);
  } else if (length >= 8 && length < 16) {
    HalveShortPairs4<false>(o, outPitch, t, pitch, step, length, rows);
  } else {
    for (int32_t y = 0; y < rows; ++y) {
      const uint8_t* row = reinterpret_cast<const uint8_t*>(t + static_cast<uintptr_t>(step * y));
      HalvePairOtherFrom4Avx2(reinterpret_cast<uint8_t*>(o + static_cast<uintptr_t>(outPitch * y)),
                              row, row + pitch, length);
    }
  }
}

namespace {

// Outputs first .. first + count - 1 of a pair of 4-byte rows of length
// samples halved and averaged, from a short pair cut out of the rows.
// Halving is local: output k reads samples 2k - 3 .. 2k + 3, except the
// [1 2 1] outputs 0, 1 and the last, which the ends of the row make. So the
// first 2 (count + 1) samples give outputs 0 .. count - 1 of the row (first
// 0, count at least 3), and the samples from 2 (first - 2) on give, from
// their output 2 on, the row's outputs from first on (up to the last).
TRAVEX_TARGET_AVX2 void HalvePairPiece4(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                        int32_t length, int32_t first, int32_t count) {
  alignas(32) uint8_t piece[kHalvePairMaxLength / 2 * 4];
  const size_t bytes = static_cast<size_t>(count) * 4;
  if (first == 0) {
    HalvePairFrom4Avx2(piece, top, bottom, 2 * (count + 1));
    std::memcpy(out, piece, bytes);
    return;
  }
  const size_t from = 8 * static_cast<size_t>(first - 2);
  HalvePairFrom4Avx2(piece, top + from, bottom + from, length - 2 * (first - 2));
  std::memcpy(out + 4 * static_cast<size_t>(first), piece + 8, bytes);
}

// Where a pair of rows asks for the lines ahead of its steps: 2 KiB ahead in
// each row, and past the end of a short row that far into the same row of
// the next pair, which a reduction by two down the frame reads next (a
// prefetch never faults, so the guess may point anywhere). Rows of 8 KiB
// or more also ask for the line 8 KiB ahead into the second-level cache,
// which keeps more reads in flight than the first level holds; short rows
// ask for the near line twice instead.
struct PairAhead {
  uintptr_t top, bottom;        // the rows' addresses
  uintptr_t rowBytes;           // where asking turns to the next pair (never: all ones)
  uintptr_t skip;               // from the end of a row to the next pair's same row
  uintptr_t farTop, farBottom;  // the rows' addresses moved on to the far line
};

TRAVEX_TARGET_AVX2 inline PairAhead MakePairAhead(const uint8_t* top, const uint8_t* bottom,
                                                  int32_t length) {
  const uintptr_t t = reinterpret_cast<uintptr_t>(top), b = reinterpret_cast<uintptr_t>(bottom);
  const uintptr_t rowBytes = 4 * static_cast<uintptr_t>(length);
  // Rows of 8 KiB or more keep asking along the frame: there the next
  // pair's rows measured slower.
  const bool longRow = rowBytes >= 8192;
  const uintptr_t turn = longRow ? ~uintptr_t{0} : rowBytes;
  const uintptr_t far = longRow ? 6144 : 0;  // from the near line to the far one
  return {t, b, turn, 2 * (b - t) - rowBytes, t + far, b + far};
}

// Outputs j .. j+7 of a 4-byte row read from in, from four whole loads
// at samples 2j, 2j + 8, 2j + 2 and 2j + 10 (no lanes put together): the
// shuffles then leave lane 0 of the 16-bit results with outputs j, j+1
// (lo) and j+4, j+5 (hi) and lane 1 with j+2, j+3 and j+6, j+7, which the
// packed bytes keep, for the caller to put in order once for both rows.
// The arithmetic is Halve4FromPairs's, with the pairs Q[k-2] of each half
// across the lanes; before carries Q[j-2], Q[j-1] in lane 1 in and Q[j+6],
// Q[j+7] out, as Halve4Outputs's does.
[[gnu::always_inline]] TRAVEX_TARGET_AVX2 inline __m256i Halve4Unordered(const uint8_t* in,
                                                                         int32_t j, __m256i& before,
                                                                         const Halve4Weights& w) {
  const uint8_t* p = in + 8 * static_cast<size_t>(j);
  const __m256 x = _mm256_castsi256_ps(LoadU256(p)), y = _mm256_castsi256_ps(LoadU256(p + 32));
  const __m256 x2 = _mm256_castsi256_ps(LoadU256(p + 8));
  const __m256 y2 = _mm256_castsi256_ps(LoadU256(p + 40));
  const __m256i even = _mm256_castps_si256(_mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i odd = _mm256_castps_si256(_mm256_shuffle_ps(x, y, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m256i oddNext = _mm256_castps_si256(_mm256_shuffle_ps(x2, y2, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m256i pairsLo = _mm256_unpacklo_epi8(odd, oddNext);  // Q[j], Q[j+1] | Q[j+2], Q[j+3]
  const __m256i pairsHi = _mm256_unpackhi_epi8(odd, oddNext);  // Q[j+4] .. | Q[j+6] ..
  const __m256i beforeLo = _mm256_permute2x128_si256(before, pairsLo, 0x21);
  const __m256i beforeHi = _mm256_permute2x128_si256(pairsLo, pairsHi, 0x21);
  before = pairsHi;
  const __m256i lo =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(pairsLo, w.next),
                                        _mm256_maddubs_epi16(beforeLo, w.before)),
                       _mm256_maddubs_epi16(_mm256_unpacklo_epi8(even, w.one), w.centre));
  const __m256i hi =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(pairsHi, w.next),
                                        _mm256_maddubs_epi16(beforeHi, w.before)),
                       _mm256_maddubs_epi16(_mm256_unpackhi_epi8(even, w.one), w.centre));
  return _mm256_packus_epi16(_mm256_mulhrs_epi16(lo, w.scale), _mm256_mulhrs_epi16(hi, w.scale));
}

// Outputs j .. j+7 of a pair of 4-byte rows, halved and averaged; the
// befores as Halve4Outputs takes them.
[[gnu::always_inline]] TRAVEX_TARGET_AVX2 inline __m256i HalvePairStep4(
    const uint8_t* top, const uint8_t* bottom, int32_t j, __m256i& beforeTop, __m256i& beforeBottom,
    const Halve4Weights& w, const PairAhead& a) {
  // Both rows are read from memory as two streams; asking for the lines
  // ahead keeps the reads in flight while the step computes.
  uintptr_t ahead = 8 * static_cast<uintptr_t>(j) + 2048;
  if (ahead >= a.rowBytes) ahead += a.skip;
  _mm_prefetch(reinterpret_cast<const char*>(a.top + ahead), _MM_HINT_T0);
  _mm_prefetch(reinterpret_cast<const char*>(a.bottom + ahead), _MM_HINT_T0);
  _mm_prefetch(reinterpret_cast<const char*>(a.farTop + ahead), _MM_HINT_T1);
  _mm_prefetch(reinterpret_cast<const char*>(a.farBottom + ahead), _MM_HINT_T1);
  const __m256i v = _mm256_avg_epu8(Halve4Unordered(top, j, beforeTop, w),
                                    Halve4Unordered(bottom, j, beforeBottom, w));
  return _mm256_permute4x64_epi64(v, _MM_SHUFFLE(3, 1, 2, 0));
}

// A pair of rows of at least kMinAvx2Row samples in steps of eight outputs,
// both rows halved in registers and averaged, from output 3 while a whole
// step fits below the last two, a last step moved back to end there; the
// three outputs before them and the ones after from short pieces of 8 and
// 15 or 16 samples. With Stream the steps over the whole cache lines of out
// between them (out on a 4-byte boundary lets steps start lines) store past
// the caches, every other store of the row lying outside those lines.
// Returns false, with nothing written, when out cannot be streamed.
template <bool Stream>
TRAVEX_TARGET_AVX2 bool HalvePairLong4(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                       int32_t length) {
  const int32_t half = length >> 1;
  const int32_t lastStep = half - 9;             // the last step ends at half - 2
  const int32_t tail = half - 6 + (length & 1);  // the piece of the last outputs
  int32_t lineFrom = 3, lineTo = 3;              // streamed outputs
  if (Stream) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(out) + 12;
    if ((at & 3) != 0) return false;
    lineFrom = 3 + static_cast<int32_t>(((0 - at) & (kStreamLine - 1)) >> 2);
    // The steps before the first line need room for one whole step.
    if (lineFrom < 11) lineFrom += 16;
    const int32_t lines = (tail - lineFrom) / 16;  // two steps each
    if (lines < 1) return false;
    lineTo = lineFrom + 16 * lines;
  }
  HalvePairPiece4(out, top, bottom, length, 0, 3);
  const Halve4Weights w = MakeHalve4Weights();
  const PairAhead ahead = MakePairAhead(top, bottom, length);
  __m256i bt = PairsBefore4(top + 24), bb = PairsBefore4(bottom + 24);
  int32_t j = 3;
  if (Stream) {
    for (; j + 8 <= lineFrom; j += 8) {
      StoreU256(out + 4 * static_cast<size_t>(j), HalvePairStep4(top, bottom, j, bt, bb, w, ahead));
    }
    if (j < lineFrom) {
      j = lineFrom - 8;
      bt = PairsBefore4(top + 8 * static_cast<size_t>(j));
      bb = PairsBefore4(bottom + 8 * static_cast<size_t>(j));
      StoreU256(out + 4 * static_cast<size_t>(j), HalvePairStep4(top, bottom, j, bt, bb, w, ahead));
      j = lineFrom;
    }
    for (; j < lineTo; j += 8) {
      _mm256_stream_si256(reinterpret_cast<__m256i*>(out + 4 * static_cast<size_t>(j)),
                          HalvePairStep4(top, bottom, j, bt, bb, w, ahead));
    }
  }
  for (; j <= lastStep; j += 8) {
    StoreU256(out + 4 * static_cast<size_t>(j), HalvePairStep4(top, bottom, j, bt, bb, w, ahead));
  }
  if (j < tail) {
    if (lastStep < lineTo) {
      // The step moved back would store into a streamed line.
      HalvePairPiece4(out, top, bottom, length, j, half - j);
      return true;
    }
    bt = PairsBefore4(top + 8 * static_cast<size_t>(lastStep));
    bb = PairsBefore4(bottom + 8 * static_cast<size_t>(lastStep));
    StoreU256(out + 4 * static_cast<size_t>(lastStep),
              HalvePairStep4(top, bottom, lastStep, bt, bb, w, ahead));
  }
  HalvePairPiece4(out, top, bottom, length, tail, half - tail);
  return true;
}

}  // namespace

TRAVEX_TARGET_AVX2 void HalvePairRows4Avx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                           int32_t length) {
  if (length < kMinAvx2Row) {
    HalvePairFrom4Avx2(out, top, bottom, length);
    return;
  }
  HalvePairLong4<false>(out, top, bottom, length);
}

TRAVEX_TARGET_AVX2 void StreamHalvePairRows4Avx2(uint8_t* out, const uint8_t* top,
                                                 const uint8_t* bottom, int32_t length) {
  if (length < kMinAvx2Row || !HalvePairLong4<true>(out, top, bottom, length)) {
    HalvePairRows4Avx2(out, top, bottom, length);
  }
}

TRAVEX_TARGET_AVX2 void HalveRow1Avx2(uint8_t* row, int32_t length) {
  if (length < kMinAvx2Row) {
    HalveRow1Sse2(row, length);
    return;
  }
  HalveHeadSse2(row, 1, length);
  int32_t j = 3;
  for (; j + 31 <= (length >> 1) - 2; j += 32) Halve1StepAvx2(row, j);
  HalveTailSse2(row, 1, length, j);
}

}  // namespace travex
