// SSE2 versions of the row pre-filters: [1 2 1] smoothing and in-place 2:1
// halving. Each gives exactly the bytes of its plain version, reads only
// the samples the plain version reads and writes only the samples it
// writes; row edges and remainders too short for a vector step are done
// with plain code.
//
// Smoothing works on bytes: (a + 2b + c + 2) >> 2 is avg(floor((a + c) / 2),
// b) with avg the rounding byte average, and floor((a + c) / 2) is
// avg(a, c) less (a ^ c) & 1.
//
// Halving works in 16-bit lanes: 16 c + 9 (m1 + p1) - m3 - p3 + 15 lies
// in -495 .. 8685, and the saturating pack to bytes is the clamp. Output j
// reads inputs 2j - 3 .. 2j + 3, so once outputs 0, 1 and 2 are stored
// (from a copy of input 1, which output 2 still needs after output 1 has
// overwritten it), a vector step for outputs j .. j + n - 1 with j >= 3
// loads everything it needs before it stores, and stores only below the
// inputs later steps read.
#include "cpu/cpu.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstring>

#include "scale/filter_frames.h"
#include "scale/halve_channel.h"
#include "scale/halve_pair.h"
#include "scale/row_filters.h"
#include "scale/x86/rows_x86.h"

namespace travex {
namespace {

TRAVEX_TARGET_SSE2 inline __m128i LoadU(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

TRAVEX_TARGET_SSE2 inline void StoreU(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// [1 2 1]/4 of 16 bytes around b.
TRAVEX_TARGET_SSE2 inline __m128i Tap3Bytes(__m128i a, __m128i b, __m128i c) {
  const __m128i carry = _mm_and_si128(_mm_xor_si128(a, c), _mm_set1_epi8(1));
  return _mm_avg_epu8(_mm_sub_epi8(_mm_avg_epu8(a, c), carry), b);
}

// The half-band tap over 32 in 16-bit lanes, before the clamp.
TRAVEX_TARGET_SSE2 inline __m128i Tap7Words(__m128i m3, __m128i m1, __m128i c, __m128i p1,
                                            __m128i p3) {
  const __m128i s = _mm_add_epi16(m1, p1);
  __m128i v = _mm_add_epi16(_mm_slli_epi16(c, 4), _mm_add_epi16(_mm_slli_epi16(s, 3), s));
  v = _mm_sub_epi16(v, _mm_add_epi16(m3, p3));
  return _mm_srai_epi16(_mm_add_epi16(v, _mm_set1_epi16(15)), 5);
}

// Tap7Words over the low and the high 8 bytes of each input, packed and
// clamped to 16 bytes.
TRAVEX_TARGET_SSE2 inline __m128i Tap7Bytes(__m128i m3, __m128i m1, __m128i c, __m128i p1,
                                            __m128i p3) {
  const __m128i z = _mm_setzero_si128();
  const __m128i lo =
      Tap7Words(_mm_unpacklo_epi8(m3, z), _mm_unpacklo_epi8(m1, z), _mm_unpacklo_epi8(c, z),
                _mm_unpacklo_epi8(p1, z), _mm_unpacklo_epi8(p3, z));
  const __m128i hi =
      Tap7Words(_mm_unpackhi_epi8(m3, z), _mm_unpackhi_epi8(m1, z), _mm_unpackhi_epi8(c, z),
                _mm_unpackhi_epi8(p1, z), _mm_unpackhi_epi8(p3, z));
  return _mm_packus_epi16(lo, hi);
}

// Pairs k .. k+3 of a 4:2:2 row: luma bytes smoothed with the bytes 2
// away, chroma bytes with those 4 away.
template <int kY>
TRAVEX_TARGET_SSE2 inline void Smooth422Step(uint8_t* out, const uint8_t* in, int32_t k) {
  const __m128i lumaMask = _mm_set1_epi16(kY == 0 ? 0x00FF : static_cast<int16_t>(0xFF00));
  const uint8_t* p = in + 4 * static_cast<size_t>(k);
  const __m128i b = LoadU(p);
  const __m128i luma = Tap3Bytes(LoadU(p - 2), b, LoadU(p + 2));
  const __m128i chroma = Tap3Bytes(LoadU(p - 4), b, LoadU(p + 4));
  StoreU(out + 4 * static_cast<size_t>(k),
         _mm_or_si128(_mm_and_si128(lumaMask, luma), _mm_andnot_si128(lumaMask, chroma)));
}

// 4-byte rows do their edges with vectors too, all four channels of an
// output at once; in short rows the edges are most of the work.
TRAVEX_TARGET_SSE2 inline __m128i Pixel4(const uint8_t* row, int32_t i) {
  int32_t v;
  std::memcpy(&v, row + 4 * static_cast<size_t>(i), 4);
  return _mm_cvtsi32_si128(v);
}

TRAVEX_TARGET_SSE2 inline void StorePixel4(uint8_t* row, int32_t i, __m128i v) {
  const int32_t x = _mm_cvtsi128_si32(v);
  std::memcpy(row + 4 * static_cast<size_t>(i), &x, 4);
}

// Outputs 0, 1 and 2 of a 4-byte row: computed from the row as it is, and
// stored later, by StoreHead4. (Stored after the vector steps, the head does
// not stall the first step's loads, which overlap it.)
struct Head4 {
  __m128i first;  // outputs 0 and 1
  __m128i third;  // output 2
};

TRAVEX_TARGET_SSE2 inline Head4 ComputeHead4(const uint8_t* row) {
  const __m128i s0 = Pixel4(row, 0), s1 = Pixel4(row, 1), s2 = Pixel4(row, 2), s3 = Pixel4(row, 3);
  // Output 0 is (3 s0 + s1 + 2) >> 2, the [1 2 1] tap over s0, s0, s1.
  return {
      Tap3Bytes(_mm_unpacklo_epi32(s0, s1), _mm_unpacklo_epi32(s0, s2), _mm_unpacklo_epi32(s1, s3)),
      Tap7Bytes(s1, s3, Pixel4(row, 4), Pixel4(row, 5), Pixel4(row, 7))};
}

TRAVEX_TARGET_SSE2 inline void StoreHead4(uint8_t* row, const Head4& head) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(row), head.first);
  StorePixel4(row, 2, head.third);
}

// Outputs j .. (length >> 1) - 1 of a 4-byte row read from in into out (in
// place when they are the same: no output overwrites a sample a later one
// reads).
TRAVEX_TARGET_SSE2 inline void HalveTail4From(uint8_t* out, const uint8_t* in, int32_t length,
                                              int32_t j) {
  const int32_t last = (length >> 1) - 1;
  for (; j < last; ++j) {
    StorePixel4(out, j,
                Tap7Bytes(Pixel4(in, 2 * j - 3), Pixel4(in, 2 * j - 1), Pixel4(in, 2 * j),
                          Pixel4(in, 2 * j + 1), Pixel4(in, 2 * j + 3)));
  }
  StorePixel4(out, last,
              Tap3Bytes(Pixel4(in, 2 * last - 1), Pixel4(in, 2 * last), Pixel4(in, 2 * last + 1)));
}

// Outputs j .. j+15 of a 1-byte row, from bytes 2j - 3 .. 2j + 33: the odd
// bytes of loads at 2j - 4, 2j - 2, 2j and 2j + 2 are the outer and inner
// neighbours, the even bytes of the load at 2j the centres.
TRAVEX_TARGET_SSE2 inline void Halve1Step(uint8_t* row, int32_t j) {
  const uint8_t* p = row + 2 * static_cast<size_t>(j);
  const __m128i even = _mm_set1_epi16(0x00FF);
  __m128i half[2];
  for (int h = 0; h < 2; ++h, p += 16) {
    const __m128i x = LoadU(p);
    half[h] =
        Tap7Words(_mm_srli_epi16(LoadU(p - 4), 8), _mm_srli_epi16(LoadU(p - 2), 8),
                  _mm_and_si128(x, even), _mm_srli_epi16(x, 8), _mm_srli_epi16(LoadU(p + 2), 8));
  }
  StoreU(row + j, _mm_packus_epi16(half[0], half[1]));
}

// The odd 32-bit lanes of x, then those of y.
TRAVEX_TARGET_SSE2 inline __m128i OddLanes(__m128 x, __m128 y) {
  return _mm_castps_si128(_mm_shuffle_ps(x, y, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Outputs j .. j+3 of a 4-byte row, from samples 2j - 3 .. 2j + 9: even and
// odd samples of pairs of loads picked apart by 32-bit shuffles.
TRAVEX_TARGET_SSE2 inline __m128i Halve4Outputs(const uint8_t* row, int32_t j) {
  const uint8_t* p = row + 8 * static_cast<size_t>(j);
  auto load = [p](int32_t sample)
                  TRAVEX_TARGET_SSE2 { return _mm_castsi128_ps(LoadU(p + 4 * sample)); };
  const __m128 a = load(-4), b = load(-2), c = load(0), d = load(2), e = load(4), f = load(6);
  const __m128i centre = _mm_castps_si128(_mm_shuffle_ps(c, e, _MM_SHUFFLE(2, 0, 2, 0)));
  return Tap7Bytes(OddLanes(a, c), OddLanes(b, d), centre, OddLanes(c, e), OddLanes(d, f));
}

TRAVEX_TARGET_SSE2 inline void Halve4Step(uint8_t* row, int32_t j) {
  StoreU(row + 4 * static_cast<size_t>(j), Halve4Outputs(row, j));
}

// Outputs j .. j+2 of a 3-byte row, from samples 2j - 3 .. 2j + 7 (and the
// first byte of sample 2j + 8): a load at sample 2s holds samples 2s,
// 2s + 2 and 2s + 4 in bytes 0-2, 6-8 and 12-14, which are then closed up.
TRAVEX_TARGET_SSE2 inline void Halve3Step(uint8_t* row, int32_t j) {
  const uint8_t* p = row + 6 * static_cast<size_t>(j);
  const __m128i r = Tap7Bytes(LoadU(p - 9), LoadU(p - 3), LoadU(p), LoadU(p + 3), LoadU(p + 9));
  const __m128i first = _mm_set_epi32(0, 0, 0, 0x00FFFFFF);
  const __m128i second = _mm_slli_si128(first, 3), third = _mm_slli_si128(first, 6);
  const __m128i v = _mm_or_si128(_mm_and_si128(r, first),
                                 _mm_or_si128(_mm_and_si128(_mm_srli_si128(r, 3), second),
                                              _mm_and_si128(_mm_srli_si128(r, 6), third)));
  uint8_t* o = row + 3 * static_cast<size_t>(j);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(o), v);
  o[8] = static_cast<uint8_t>(_mm_extract_epi16(v, 4));
}

// Luma outputs j .. j+7 of a 4:2:2 row (luma byte kY of each pixel), from
// luma samples 2j - 3 .. 2j + 17: each 32-bit lane of a load at pixel 2s
// holds luma samples 2s and 2s + 1. The chroma bytes between the outputs
// are stored back as they were.
template <int kY>
TRAVEX_TARGET_SSE2 inline void Luma422Step(uint8_t* row, int32_t j) {
  const uint8_t* p = row + 4 * static_cast<size_t>(j);
  const __m128i byte = _mm_set1_epi32(0xFF);
  auto even = [byte](const uint8_t* q) TRAVEX_TARGET_SSE2 {
    return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(LoadU(q), 8 * kY), byte),
                           _mm_and_si128(_mm_srli_epi32(LoadU(q + 16), 8 * kY), byte));
  };
  auto odd = [byte](const uint8_t* q) TRAVEX_TARGET_SSE2 {
    return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(LoadU(q), 16 + 8 * kY), byte),
                           _mm_and_si128(_mm_srli_epi32(LoadU(q + 16), 16 + 8 * kY), byte));
  };
  __m128i r = Tap7Words(odd(p - 8), odd(p - 4), even(p), odd(p), odd(p + 4));
  r = _mm_min_epi16(_mm_max_epi16(r, _mm_setzero_si128()), _mm_set1_epi16(255));
  if (kY == 1) r = _mm_slli_epi16(r, 8);
  uint8_t* o = row + 2 * static_cast<size_t>(j);
  const __m128i chroma = _mm_set1_epi16(kY == 0 ? static_cast<int16_t>(0xFF00) : 0x00FF);
  StoreU(o, _mm_or_si128(_mm_and_si128(LoadU(o), chroma), r));
}

// Chroma outputs k .. k+3 of a 4:2:2 row: the 4-byte step over pixel
// pairs, with the luma bytes of the output pairs stored back as they were.
template <int kY>
TRAVEX_TARGET_SSE2 inline void Chroma422Step(uint8_t* row, int32_t k) {
  const __m128i r = Halve4Outputs(row, k);
  uint8_t* o = row + 4 * static_cast<size_t>(k);
  const __m128i luma = _mm_set1_epi16(kY == 0 ? 0x00FF : static_cast<int16_t>(0xFF00));
  StoreU(o, _mm_or_si128(_mm_and_si128(LoadU(o), luma), _mm_andnot_si128(luma, r)));
}

}  // namespace

TRAVEX_TARGET_SSE2 void SmoothBytesSse2(uint8_t* out, const uint8_t* in, size_t stride, size_t from,
                                        size_t to) {
  size_t i = from;
  for (; i + 16 <= to; i += 16) {
    StoreU(out + i, Tap3Bytes(LoadU(in + i - stride), LoadU(in + i), LoadU(in + i + stride)));
  }
  for (; i < to; ++i) out[i] = Tap3(in[i - stride], in[i], in[i + stride]);
}

TRAVEX_TARGET_SSE2 void HalveHeadSse2(uint8_t* row, int32_t sampleBytes, int32_t length) {
  if (sampleBytes == 4) StoreHead4(row, ComputeHead4(row));
  if (sampleBytes == 1) HalveRowStart<1>(row, length);
}

TRAVEX_TARGET_SSE2 void HalveTailSse2(uint8_t* row, int32_t sampleBytes, int32_t length,
                                      int32_t j) {
  if (sampleBytes == 4) {
    for (; j + 3 <= (length >> 1) - 2; j += 4) Halve4Step(row, j);
    HalveTail4From(row, row, length, j);
  }
  if (sampleBytes == 1) {
    for (; j + 15 <= (length >> 1) - 2; j += 16) Halve1Step(row, j);
    HalveRowFrom<1>(row, length, j);
  }
}

TRAVEX_TARGET_SSE2 void SmoothRow4Sse2(uint8_t* out, const uint8_t* in, int32_t length) {
  SmoothRowWith<4, SmoothBytesSse2>(out, in, length);
}
TRAVEX_TARGET_SSE2 void SmoothRow3Sse2(uint8_t* out, const uint8_t* in, int32_t length) {
  SmoothRowWith<3, SmoothBytesSse2>(out, in, length);
}
TRAVEX_TARGET_SSE2 void SmoothRow1Sse2(uint8_t* out, const uint8_t* in, int32_t length) {
  SmoothRowWith<1, SmoothBytesSse2>(out, in, length);
}
TRAVEX_TARGET_SSE2 void SmoothRowYUYVSse2(uint8_t* out, const uint8_t* in, int32_t n) {
  SmoothRow422With<0, 1, 3, 4, Smooth422Step<0>>(out, in, n);
}
TRAVEX_TARGET_SSE2 void SmoothRowUYVYSse2(uint8_t* out, const uint8_t* in, int32_t n) {
  SmoothRow422With<1, 0, 2, 4, Smooth422Step<1>>(out, in, n);
}

TRAVEX_TARGET_SSE2 void HalveHead4FromSse2(uint8_t* out, const uint8_t* in) {
  StoreHead4(out, ComputeHead4(in));
}

TRAVEX_TARGET_SSE2 void HalveTail4FromSse2(uint8_t* out, const uint8_t* in, int32_t length,
                                           int32_t j) {
  for (; j + 3 <= (length >> 1) - 2; j += 4) {
    StoreU(out + 4 * static_cast<size_t>(j), Halve4Outputs(in, j));
  }
  HalveTail4From(out, in, length, j);
}

TRAVEX_TARGET_SSE2 void HalveEdges4FromSse2(uint8_t* out, const uint8_t* in, int32_t length) {
  // Outputs 0, 1 and the last in three lanes of one tap.
  const int32_t last = (length >> 1) - 1;
  const __m128i s0 = Pixel4(in, 0), s1 = Pixel4(in, 1);
  const __m128i a = _mm_unpacklo_epi64(_mm_unpacklo_epi32(s0, s1), Pixel4(in, 2 * last - 1));
  const __m128i b = _mm_unpacklo_epi64(_mm_unpacklo_epi32(s0, Pixel4(in, 2)), Pixel4(in, 2 * last));
  const __m128i c =
      _mm_unpacklo_epi64(_mm_unpacklo_epi32(s1, Pixel4(in, 3)), Pixel4(in, 2 * last + 1));
  const __m128i edges = Tap3Bytes(a, b, c);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), edges);
  StorePixel4(out, last, _mm_unpackhi_epi64(edges, edges));
}

TRAVEX_TARGET_SSE2 void HalveRowFrom4Sse2(uint8_t* out, const uint8_t* in, int32_t length) {
  if (length < kMinVectorRow) {
    HalveRowFrom4(out, in, length);
    return;
  }
  const int32_t last = (length >> 1) - 1;
  if (last < 6) {
    HalveHead4FromSse2(out, in);
    HalveTail4FromSse2(out, in, length, 3);
    return;
  }
  // The row is read from in, so steps may overlap: outputs 2 .. last - 1 go
  // in steps of four from 2, the last step moved back to end at last - 1,
  // and the three [1 2 1] outputs follow.
  const int32_t end = last - 1;
  int32_t j = 2;
  for (; j + 3 <= end; j += 4) StoreU(out + 4 * static_cast<size_t>(j), Halve4Outputs(in, j));
  if (j <= end) {
    const int32_t k = end - 3;
    StoreU(out + 4 * static_cast<size_t>(k), Halve4Outputs(in, k));
  }
  HalveEdges4FromSse2(out, in, length);
}

TRAVEX_TARGET_SSE2 void HalveRow4Sse2(uint8_t* row, int32_t length) {
  if (length < kMinVectorRow) {
    HalveRow4(row, length);
    return;
  }
  // The steps and the tail read no sample below 3, so the head waits.
  const Head4 head = ComputeHead4(row);
  int32_t j = 3;
  for (; j + 3 <= (length >> 1) - 2; j += 4) Halve4Step(row, j);
  HalveTail4From(row, row, length, j);
  StoreHead4(row, head);
}
TRAVEX_TARGET_SSE2 void HalveRow3Sse2(uint8_t* row, int32_t length) {
  // The step's last load reaches one byte into the sample after its last
  // input, hence one output of slack.
  HalveRowWith<3, 3, 1, Halve3Step>(row, length);
}
TRAVEX_TARGET_SSE2 void HalveRow1Sse2(uint8_t* row, int32_t length) {
  HalveRowWith<1, 16, 0, Halve1Step>(row, length);
}
TRAVEX_TARGET_SSE2 void HalveRowYUYVSse2(uint8_t* row, int32_t n) {
  HalveRow422With<0, 1, 3, 8, Luma422Step<0>, 4, Chroma422Step<0>>(row, n);
}
TRAVEX_TARGET_SSE2 void HalveRowUYVYSse2(uint8_t* row, int32_t n) {
  HalveRow422With<1, 0, 2, 8, Luma422Step<1>, 4, Chroma422Step<1>>(row, n);
}

// The pairs of a frame of short rows, each as the level's pair row makes it.
void HalvePairFrame4Sse2(uint8_t* out, ptrdiff_t outPitch, const uint8_t* top, ptrdiff_t pitch,
                         ptrdiff_t step, int32_t length, int32_t rows) {
  HalvePairFrameVia<HalvePairVia<4, HalveRowFrom4Sse2, AverageSameLayoutSse2<4>>>(
      out, outPitch, top, pitch, step, length, rows);
}

}  // namespace travex
