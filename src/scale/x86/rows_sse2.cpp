// SSE2 versions of the scaling row operations. Each produces exactly the
// bytes of its plain version and reads and writes no byte the plain version
// does not: source pixels are fetched with loads of exactly their size, and
// every operation hands the rest of its row, too short for a whole vector
// step, to the plain version.
//
// Interpolation a + ((d * w + 32768) >> 16), d = b - a, is done in 32-bit
// lanes with one multiply-add per pair of 16-bit lanes: the lanes hold
// (d, -d) and the weights (w & 0x7FFF, -32768 if bit 15 of w is set), so the
// sum is d * w exactly. A weight of 65536 is used as 65535, which gives the
// same result for every |d| < 32768.
#include "scale/row_records.h"

#include <emmintrin.h>

#include <cstddef>

#include "scale/halve_pair.h"
#include "scale/pixel_fetch.h"
#include "scale/resample_packed.h"
#include "scale/rows_422.h"
#include "scale/vertical_rows.h"
#include "scale/x86/rows_x86.h"

namespace travex {

// The table loads below read two entries per 16 bytes: offset in the low
// 16 bits of the first word, weight in the second.
static_assert(sizeof(SampleEntry) == 8 && offsetof(SampleEntry, weight) == 4,
              "sample entries are two 32-bit words");

namespace {

TRAVEX_TARGET_SSE2 inline __m128i LoadU(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

TRAVEX_TARGET_SSE2 inline void StoreU(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The weight pairs of four weights, one per 32-bit lane.
TRAVEX_TARGET_SSE2 inline __m128i WeightPairsOf(__m128i w) {
  w = _mm_sub_epi32(w, _mm_srli_epi32(w, 16));  // 65536 becomes 65535
  return _mm_or_si128(_mm_and_si128(w, _mm_set1_epi32(0x7FFF)),
                      _mm_slli_epi32(_mm_and_si128(w, _mm_set1_epi32(0x8000)), 16));
}

// The weight pairs of entries e[0] .. e[3], one per 32-bit lane.
TRAVEX_TARGET_SSE2 inline __m128i WeightPairs4(const SampleEntry* e) {
  const __m128 e01 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e)));
  const __m128 e23 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 2)));
  return WeightPairsOf(_mm_castps_si128(_mm_shuffle_ps(e01, e23, _MM_SHUFFLE(3, 1, 3, 1))));
}

// Eight 16-bit differences times their weights, rounded and shifted:
// ((d * w + 32768) >> 16) for lanes 0-3 (weights w0) and 4-7 (weights w1).
TRAVEX_TARGET_SSE2 inline __m128i ScaleDifferences(__m128i d, __m128i w0, __m128i w1) {
  const __m128i nd = _mm_sub_epi16(_mm_setzero_si128(), d);
  const __m128i half = _mm_set1_epi32(32768);
  const __m128i lo =
      _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(d, nd), w0), half), 16);
  const __m128i hi =
      _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(d, nd), w1), half), 16);
  return _mm_packs_epi32(lo, hi);
}

// A vertical weight w in 0..65536 as the 16-bit factor of Blend16: the low
// 16 bits of w, and whether they stand for w - 65536 (w >= 32768), in which
// case the blend starts from the bottom row instead of the top one.
struct BlendFactor {
  __m128i w16;
  bool fromBottom;
};

TRAVEX_TARGET_SSE2 inline BlendFactor MakeBlendFactor(uint32_t weight) {
  return {_mm_set1_epi16(static_cast<int16_t>(weight & 0xFFFF)), weight >= 32768};
}

// Sixteen bytes of top + (((bottom - top) * w + 32768) >> 16) from 16-bit
// products: with d = bottom - top and s = w or w - 65536 (the signed 16-bit
// reading of w's low half), (d * w + 32768) >> 16 is the high half of d * s
// plus the top bit of its low half, plus d when s = w - 65536. Exact for
// every difference and weight.
TRAVEX_TARGET_SSE2 inline __m128i Blend16(__m128i t, __m128i b, const BlendFactor& f) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i tl = _mm_unpacklo_epi8(t, zero), th = _mm_unpackhi_epi8(t, zero);
  const __m128i bl = _mm_unpacklo_epi8(b, zero), bh = _mm_unpackhi_epi8(b, zero);
  const __m128i dl = _mm_sub_epi16(bl, tl), dh = _mm_sub_epi16(bh, th);
  const __m128i ql =
      _mm_add_epi16(_mm_mulhi_epi16(dl, f.w16), _mm_srli_epi16(_mm_mullo_epi16(dl, f.w16), 15));
  const __m128i qh =
      _mm_add_epi16(_mm_mulhi_epi16(dh, f.w16), _mm_srli_epi16(_mm_mullo_epi16(dh, f.w16), 15));
  const __m128i rl = _mm_add_epi16(f.fromBottom ? bl : tl, ql);
  const __m128i rh = _mm_add_epi16(f.fromBottom ? bh : th, qh);
  return _mm_packus_epi16(rl, rh);
}

// Four interpolations of 1-byte samples: each 32-bit lane holds a in its low
// and b in its high 16 bits; gives a + ((d * w + 32768) >> 16) per lane.
TRAVEX_TARGET_SSE2 inline __m128i LerpPairs(__m128i ab, __m128i wp) {
  const __m128i ba = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ab, 0xB1), 0xB1);
  const __m128i dnd = _mm_sub_epi16(ba, ab);  // (b - a, a - b)
  // a * 65536 joins the sum, which stays in 0 .. 256 * 65536.
  const __m128i sum = _mm_add_epi32(_mm_madd_epi16(dnd, wp), _mm_slli_epi32(ab, 16));
  return _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16);
}

// Four pixels of four channels: q0 .. q3 hold a pixel's 4 bytes a and its 4
// bytes b (a in the low half); gives the 16 interpolated bytes.
TRAVEX_TARGET_SSE2 inline __m128i Lerp4x4(uint64_t q0, uint64_t q1, uint64_t q2, uint64_t q3,
                                          __m128i wp) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i q01 = _mm_set_epi64x(static_cast<int64_t>(q1), static_cast<int64_t>(q0));
  const __m128i q23 = _mm_set_epi64x(static_cast<int64_t>(q3), static_cast<int64_t>(q2));
  const __m128i u0 = _mm_unpacklo_epi8(q01, zero), u1 = _mm_unpackhi_epi8(q01, zero);
  const __m128i u2 = _mm_unpacklo_epi8(q23, zero), u3 = _mm_unpackhi_epi8(q23, zero);
  const __m128i a01 = _mm_unpacklo_epi64(u0, u1), b01 = _mm_unpackhi_epi64(u0, u1);
  const __m128i a23 = _mm_unpacklo_epi64(u2, u3), b23 = _mm_unpackhi_epi64(u2, u3);
  const __m128i r01 =
      _mm_add_epi16(a01, ScaleDifferences(_mm_sub_epi16(b01, a01), _mm_shuffle_epi32(wp, 0x00),
                                          _mm_shuffle_epi32(wp, 0x55)));
  const __m128i r23 =
      _mm_add_epi16(a23, ScaleDifferences(_mm_sub_epi16(b23, a23), _mm_shuffle_epi32(wp, 0xAA),
                                          _mm_shuffle_epi32(wp, 0xFF)));
  return _mm_packus_epi16(r01, r23);
}

// Four 4-byte pixels as 12 bytes of 3-byte pixels (byte 3 of each dropped),
// in the low 12 bytes; the top 4 bytes are zero.
TRAVEX_TARGET_SSE2 inline __m128i Pack4To3(__m128i v) {
  const __m128i lo = _mm_and_si128(v, _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF));
  const __m128i hi = _mm_and_si128(
      _mm_srli_epi64(v, 8),
      _mm_set_epi32(0x0000FFFF, 0xFF000000, 0x0000FFFF, static_cast<int32_t>(0xFF000000)));
  const __m128i six = _mm_or_si128(lo, hi);  // 6 bytes in each 64-bit half
  return _mm_or_si128(_mm_move_epi64(six), _mm_slli_si128(_mm_srli_si128(six, 8), 6));
}

// Stores sixteen 4-byte pixels as 48 bytes of 3-byte pixels.
TRAVEX_TARGET_SSE2 inline void Store4x16As3(uint8_t* out, __m128i p0, __m128i p1, __m128i p2,
                                            __m128i p3) {
  const __m128i r0 = Pack4To3(p0), r1 = Pack4To3(p1), r2 = Pack4To3(p2), r3 = Pack4To3(p3);
  StoreU(out, _mm_or_si128(r0, _mm_slli_si128(r1, 12)));
  StoreU(out + 16, _mm_or_si128(_mm_srli_si128(r1, 4), _mm_slli_si128(r2, 8)));
  StoreU(out + 32, _mm_or_si128(_mm_srli_si128(r2, 8), _mm_slli_si128(r3, 4)));
}

// Four 3-byte pixels (the low 12 bytes of x) as 4-byte pixels, byte 3 255.
TRAVEX_TARGET_SSE2 inline __m128i Expand3To4(__m128i x) {
  const __m128i a = _mm_unpacklo_epi32(x, _mm_srli_si128(x, 3));
  const __m128i b = _mm_unpacklo_epi32(_mm_srli_si128(x, 6), _mm_srli_si128(x, 9));
  return _mm_or_si128(_mm_unpacklo_epi64(a, b), _mm_set1_epi32(static_cast<int32_t>(0xFF000000)));
}

// Sixteen 3-byte pixels (48 bytes at p) as four vectors of 4-byte pixels.
TRAVEX_TARGET_SSE2 inline void Load16Pixels3(const uint8_t* p, __m128i r[4]) {
  const __m128i l0 = LoadU(p), l1 = LoadU(p + 16), l2 = LoadU(p + 32);
  r[0] = Expand3To4(l0);
  r[1] = Expand3To4(_mm_or_si128(_mm_srli_si128(l0, 12), _mm_slli_si128(l1, 4)));
  r[2] = Expand3To4(_mm_or_si128(_mm_srli_si128(l1, 8), _mm_slli_si128(l2, 8)));
  r[3] = Expand3To4(_mm_srli_si128(l2, 4));
}

// Sixteen grey bytes as four vectors of 4-byte pixels g, g, g, 255.
TRAVEX_TARGET_SSE2 inline void Replicate16(__m128i g, __m128i r[4]) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000));
  const __m128i lo = _mm_unpacklo_epi8(g, g), hi = _mm_unpackhi_epi8(g, g);
  r[0] = _mm_or_si128(_mm_unpacklo_epi16(lo, lo), alpha);
  r[1] = _mm_or_si128(_mm_unpackhi_epi16(lo, lo), alpha);
  r[2] = _mm_or_si128(_mm_unpacklo_epi16(hi, hi), alpha);
  r[3] = _mm_or_si128(_mm_unpackhi_epi16(hi, hi), alpha);
}

TRAVEX_TARGET_SSE2 inline void Store4x16(uint8_t* out, const __m128i r[4]) {
  for (int k = 0; k < 4; ++k) StoreU(out + 16 * k, r[k]);
}

// ---- Horizontal resampling ----

// The a and b bytes of 1-byte entries e[0] .. e[7] as 16-bit lanes.
TRAVEX_TARGET_SSE2 inline __m128i GatherPairs8(const SampleEntry* e, const uint8_t* src) {
  __m128i x = _mm_cvtsi32_si128(static_cast<int32_t>(Load16(src + e[0].offset)));
  x = _mm_insert_epi16(x, static_cast<int>(Load16(src + e[1].offset)), 1);
  x = _mm_insert_epi16(x, static_cast<int>(Load16(src + e[2].offset)), 2);
  x = _mm_insert_epi16(x, static_cast<int>(Load16(src + e[3].offset)), 3);
  x = _mm_insert_epi16(x, static_cast<int>(Load16(src + e[4].offset)), 4);
  x = _mm_insert_epi16(x, static_cast<int>(Load16(src + e[5].offset)), 5);
  x = _mm_insert_epi16(x, static_cast<int>(Load16(src + e[6].offset)), 6);
  x = _mm_insert_epi16(x, static_cast<int>(Load16(src + e[7].offset)), 7);
  return x;
}

}  // namespace

TRAVEX_TARGET_SSE2 void ResampleLinear1Sse2(const SampleEntry* table, const SampleEntry* chroma,
                                            int32_t count, const uint8_t* src, uint8_t* out,
                                            const uint8_t* palette) {
  const __m128i zero = _mm_setzero_si128();
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const SampleEntry* e = table + i;
    const __m128i x0 = GatherPairs8(e, src), x1 = GatherPairs8(e + 8, src);
    const __m128i r0 = LerpPairs(_mm_unpacklo_epi8(x0, zero), WeightPairs4(e));
    const __m128i r1 = LerpPairs(_mm_unpackhi_epi8(x0, zero), WeightPairs4(e + 4));
    const __m128i r2 = LerpPairs(_mm_unpacklo_epi8(x1, zero), WeightPairs4(e + 8));
    const __m128i r3 = LerpPairs(_mm_unpackhi_epi8(x1, zero), WeightPairs4(e + 12));
    StoreU(out + i, _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3)));
  }
  if (i < count) ResampleLinearPacked<1, 1>(table + i, chroma, count - i, src, out + i, palette);
}

TRAVEX_TARGET_SSE2 void ResampleNearest1Sse2(const SampleEntry* table, const SampleEntry* chroma,
                                             int32_t count, const uint8_t* src, uint8_t* out,
                                             const uint8_t* palette) {
  // A long row read forwards asks for its source ahead, once per 16 outputs.
  const bool ahead = count > 0 && table[count - 1].offset >= table[0].offset + kSourceAhead;
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const SampleEntry* e = table + i;
    if (ahead) AskAhead(src + e[0].offset);
    auto two = [&](int k) TRAVEX_TARGET_SSE2 {
      return static_cast<int>(src[e[k].offset] | (src[e[k + 1].offset] << 8));
    };
    __m128i x = _mm_cvtsi32_si128(two(0));
    x = _mm_insert_epi16(x, two(2), 1);
    x = _mm_insert_epi16(x, two(4), 2);
    x = _mm_insert_epi16(x, two(6), 3);
    x = _mm_insert_epi16(x, two(8), 4);
    x = _mm_insert_epi16(x, two(10), 5);
    x = _mm_insert_epi16(x, two(12), 6);
    x = _mm_insert_epi16(x, two(14), 7);
    StoreU(out + i, x);
  }
  if (i < count) ResampleNearestPacked<1, 1>(table + i, chroma, count - i, src, out + i, palette);
}

namespace {

template <class F>
TRAVEX_TARGET_SSE2 inline __m128i Linear4Pixels(const SampleEntry* e, const F& f) {
  return Lerp4x4(f.Pair(e[0]), f.Pair(e[1]), f.Pair(e[2]), f.Pair(e[3]), WeightPairs4(e));
}

template <class F>
TRAVEX_TARGET_SSE2 inline __m128i Nearest4Pixels(const SampleEntry* e, const F& f) {
  return _mm_set_epi32(static_cast<int32_t>(f.One(e[3])), static_cast<int32_t>(f.One(e[2])),
                       static_cast<int32_t>(f.One(e[1])), static_cast<int32_t>(f.One(e[0])));
}

// The bytes of a source pixel the fetch F reads, for asking ahead (0: it
// does not ask; a palette row reads the palette as much as its source).
template <class F>
constexpr size_t kFetchBytes = 0;
template <>
constexpr size_t kFetchBytes<Fetch4> = 4;
template <>
constexpr size_t kFetchBytes<Fetch3> = 3;

// True when a row of count entries read through F reads its source forwards
// across at least the distance it asks ahead.
template <class F>
bool AsksAhead(const SampleEntry* table, int32_t count) {
  return count > 0 && table[count - 1].offset > table[0].offset &&
         kFetchBytes<F> * (table[count - 1].offset - table[0].offset) >= kSourceAhead;
}

// Whole vector steps of a four-channel body into OutBytes-byte pixels;
// returns the number of pixels done. A long row read forwards asks for its
// source ahead, once per four outputs.
template <int OutBytes, bool Linear, class F, bool kAhead>
TRAVEX_TARGET_SSE2 int32_t Resample4Steps(const SampleEntry* table, int32_t count, uint8_t* out,
                                          const F& f) {
  auto four = [&](const SampleEntry* e) TRAVEX_TARGET_SSE2 {
    if constexpr (kAhead) AskAhead(f.src + kFetchBytes<F> * e[0].offset);
    if constexpr (Linear) {
      return Linear4Pixels(e, f);
    } else {
      return Nearest4Pixels(e, f);
    }
  };
  int32_t i = 0;
  if constexpr (OutBytes == 4) {
    for (; i + 4 <= count; i += 4) StoreU(out + 4 * static_cast<size_t>(i), four(table + i));
  } else {
    for (; i + 16 <= count; i += 16) {
      const SampleEntry* e = table + i;
      Store4x16As3(out + 3 * static_cast<size_t>(i), four(e), four(e + 4), four(e + 8),
                   four(e + 12));
    }
  }
  return i;
}

template <int OutBytes, bool Linear, class F>
TRAVEX_TARGET_SSE2 int32_t Resample4Channels(const SampleEntry* table, int32_t count, uint8_t* out,
                                             const F& f) {
  if constexpr (kFetchBytes<F> != 0) {
    if (AsksAhead<F>(table, count)) {
      return Resample4Steps<OutBytes, Linear, F, true>(table, count, out, f);
    }
  }
  return Resample4Steps<OutBytes, Linear, F, false>(table, count, out, f);
}

}  // namespace

#define TRAVEX_RESAMPLE_SSE2(name, outBytes, linear, fetch, plain)                        \
  TRAVEX_TARGET_SSE2 void name##Sse2(const SampleEntry* table, const SampleEntry* chroma, \
                                     int32_t count, const uint8_t* src, uint8_t* out,     \
                                     const uint8_t* palette) {                            \
    (void)palette;                                                                        \
    const int32_t i = Resample4Channels<outBytes, linear>(table, count, out, fetch);      \
    if (i < count) plain(table + i, chroma, count - i, src, out + (outBytes)*i, palette); \
  }

TRAVEX_RESAMPLE_SSE2(ResampleLinear4, 4, true, (Fetch4{src}), (ResampleLinearPacked<4, 4>))
TRAVEX_RESAMPLE_SSE2(ResampleNearest4, 4, false, (Fetch4{src}), (ResampleNearestPacked<4, 4>))
TRAVEX_RESAMPLE_SSE2(ResampleLinear4To3, 3, true, (Fetch4{src}), (ResampleLinearPacked<4, 3>))
TRAVEX_RESAMPLE_SSE2(ResampleNearest4To3, 3, false, (Fetch4{src}), (ResampleNearestPacked<4, 3>))
TRAVEX_RESAMPLE_SSE2(ResampleLinear3, 3, true, (Fetch3{src}), (ResampleLinearPacked<3, 3>))
TRAVEX_RESAMPLE_SSE2(ResampleNearest3, 3, false, (Fetch3{src}), (ResampleNearestPacked<3, 3>))
TRAVEX_RESAMPLE_SSE2(ResampleLinearPal4, 4, true, (FetchPalette{src, palette}),
                     ResampleLinearPalette<4>)
TRAVEX_RESAMPLE_SSE2(ResampleNearestPal4, 4, false, (FetchPalette{src, palette}),
                     ResampleNearestPalette<4>)
TRAVEX_RESAMPLE_SSE2(ResampleLinearPal3, 3, true, (FetchPalette{src, palette}),
                     ResampleLinearPalette<3>)
TRAVEX_RESAMPLE_SSE2(ResampleNearestPal3, 3, false, (FetchPalette{src, palette}),
                     ResampleNearestPalette<3>)

#undef TRAVEX_RESAMPLE_SSE2

namespace {

TRAVEX_TARGET_SSE2 inline __m128i Dwords4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  const __m128i ab = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(a)),
                                        _mm_cvtsi32_si128(static_cast<int32_t>(b)));
  const __m128i cd = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(c)),
                                        _mm_cvtsi32_si128(static_cast<int32_t>(d)));
  return _mm_unpacklo_epi64(ab, cd);
}

// Byte n of the 32-bit lanes of a as the low and of b as the high 16 bits.
template <int N>
TRAVEX_TARGET_SSE2 inline __m128i BytePairs(__m128i a, __m128i b) {
  const __m128i m = _mm_set1_epi32(0xFF);
  const __m128i lo = _mm_and_si128(_mm_srli_epi32(a, 8 * N), m);
  const __m128i hi = _mm_and_si128(_mm_srli_epi32(b, 8 * N), m);
  return _mm_or_si128(lo, _mm_slli_epi32(hi, 16));
}

TRAVEX_TARGET_SSE2 inline __m128i PickDwords(__m128i a, __m128i b, int even) {
  const __m128 fa = _mm_castsi128_ps(a), fb = _mm_castsi128_ps(b);
  return _mm_castps_si128(even ? _mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0))
                               : _mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Four 4:2:2 pairs at a time, one pair per 32-bit lane. Each sample pair
// comes from one 4-byte load: a luma load at 2 * offset holds pixels offset
// and offset + 1, both of which the plain version reads; the chroma of the
// pair after its own is loaded only when the weight is not 0, as the plain
// version does.
template <int Y, int U, int V>
TRAVEX_TARGET_SSE2 void ResampleLinear422Sse2(const SampleEntry* luma, const SampleEntry* chroma,
                                              int32_t count, const uint8_t* src, uint8_t* out,
                                              const uint8_t* palette, ResampleRowFn plain) {
  const int32_t pairs = count >> 1;
  const __m128i yPairs = _mm_set1_epi32(0x00FF00FF);
  int32_t k = 0;
  for (; k + 4 <= pairs; k += 4) {
    const SampleEntry* l = luma + 2 * k;
    const SampleEntry* c = chroma + k;
    auto y = [&](int e) TRAVEX_TARGET_SSE2 { return Load32(src + 2 * size_t{l[e].offset}); };
    auto ca = [&](int e) TRAVEX_TARGET_SSE2 { return Load32(src + 4 * size_t{c[e].offset}); };
    auto cb = [&](int e) TRAVEX_TARGET_SSE2 {
      return Load32(src + 4 * (size_t{c[e].offset} + size_t{c[e].weight != 0}));
    };
    const __m128i ya = Dwords4(y(0), y(2), y(4), y(6)), yb = Dwords4(y(1), y(3), y(5), y(7));
    const __m128i a = Dwords4(ca(0), ca(1), ca(2), ca(3));
    const __m128i b = Dwords4(cb(0), cb(1), cb(2), cb(3));
    // Weights of the first and second luma entry of each pair, and of the
    // chroma entries.
    const __m128i w03 = PickDwords(LoadU(reinterpret_cast<const uint8_t*>(l)),
                                   LoadU(reinterpret_cast<const uint8_t*>(l + 2)), 0);
    const __m128i w47 = PickDwords(LoadU(reinterpret_cast<const uint8_t*>(l + 4)),
                                   LoadU(reinterpret_cast<const uint8_t*>(l + 6)), 0);
    const __m128i wA = WeightPairsOf(PickDwords(w03, w47, 1));
    const __m128i wB = WeightPairsOf(PickDwords(w03, w47, 0));
    const __m128i wC = WeightPairsOf(PickDwords(LoadU(reinterpret_cast<const uint8_t*>(c)),
                                                LoadU(reinterpret_cast<const uint8_t*>(c + 2)), 0));
    const __m128i rA = LerpPairs(_mm_and_si128(_mm_srli_epi32(ya, 8 * Y), yPairs), wA);
    const __m128i rB = LerpPairs(_mm_and_si128(_mm_srli_epi32(yb, 8 * Y), yPairs), wB);
    const __m128i rU = LerpPairs(BytePairs<U>(a, b), wC);
    const __m128i rV = LerpPairs(BytePairs<V>(a, b), wC);
    StoreU(out + 4 * static_cast<size_t>(k),
           _mm_or_si128(_mm_or_si128(_mm_slli_epi32(rA, 8 * Y), _mm_slli_epi32(rB, 8 * (Y + 2))),
                        _mm_or_si128(_mm_slli_epi32(rU, 8 * U), _mm_slli_epi32(rV, 8 * V))));
  }
  if (2 * k < count) plain(luma + 2 * k, chroma + k, count - 2 * k, src, out + 4 * k, palette);
}

// Four 4:2:2 pairs at a time: a 2-byte load per luma sample (its pixel)
// and a 4-byte load per chroma pair, masked into place.
template <int Y>
TRAVEX_TARGET_SSE2 void ResampleNearest422Sse2(const SampleEntry* luma, const SampleEntry* chroma,
                                               int32_t count, const uint8_t* src, uint8_t* out,
                                               const uint8_t* palette, ResampleRowFn plain) {
  const int32_t pairs = count >> 1;
  const __m128i yMask = _mm_set1_epi32(0xFF << (8 * Y));
  const __m128i cMask = _mm_set1_epi32(static_cast<int32_t>(Y == 0 ? 0xFF00FF00u : 0x00FF00FFu));
  int32_t k = 0;
  for (; k + 4 <= pairs; k += 4) {
    const SampleEntry* l = luma + 2 * k;
    const SampleEntry* c = chroma + k;
    auto y = [&](int e) TRAVEX_TARGET_SSE2 { return Load16(src + 2 * size_t{l[e].offset}); };
    auto ch = [&](int e) TRAVEX_TARGET_SSE2 { return Load32(src + 4 * size_t{c[e].offset}); };
    const __m128i ya = _mm_and_si128(Dwords4(y(0), y(2), y(4), y(6)), yMask);
    const __m128i yb = _mm_and_si128(Dwords4(y(1), y(3), y(5), y(7)), yMask);
    const __m128i cc = _mm_and_si128(Dwords4(ch(0), ch(1), ch(2), ch(3)), cMask);
    StoreU(out + 4 * static_cast<size_t>(k),
           _mm_or_si128(_mm_or_si128(ya, _mm_slli_epi32(yb, 16)), cc));
  }
  if (2 * k < count) plain(luma + 2 * k, chroma + k, count - 2 * k, src, out + 4 * k, palette);
}

}  // namespace

TRAVEX_TARGET_SSE2 void ResampleLinearYUYVSse2(const SampleEntry* luma, const SampleEntry* chroma,
                                               int32_t count, const uint8_t* src, uint8_t* out,
                                               const uint8_t* palette) {
  ResampleLinear422Sse2<0, 1, 3>(luma, chroma, count, src, out, palette, ResampleLinearYUYV);
}

TRAVEX_TARGET_SSE2 void ResampleLinearUYVYSse2(const SampleEntry* luma, const SampleEntry* chroma,
                                               int32_t count, const uint8_t* src, uint8_t* out,
                                               const uint8_t* palette) {
  ResampleLinear422Sse2<1, 0, 2>(luma, chroma, count, src, out, palette, ResampleLinearUYVY);
}

TRAVEX_TARGET_SSE2 void ResampleNearestYUYVSse2(const SampleEntry* luma, const SampleEntry* chroma,
                                                int32_t count, const uint8_t* src, uint8_t* out,
                                                const uint8_t* palette) {
  ResampleNearest422Sse2<0>(luma, chroma, count, src, out, palette, ResampleNearestYUYV);
}

TRAVEX_TARGET_SSE2 void ResampleNearestUYVYSse2(const SampleEntry* luma, const SampleEntry* chroma,
                                                int32_t count, const uint8_t* src, uint8_t* out,
                                                const uint8_t* palette) {
  ResampleNearest422Sse2<1>(luma, chroma, count, src, out, palette, ResampleNearestUYVY);
}

namespace {

// ---- Vertical stage ----

}  // namespace

// Row copies for kernels whose output keeps the cached layout. A plain
// memcpy of a row is not used there: on some processors the string-copy
// instruction the C library picks for rows of a few kilobytes runs several
// times slower for some source/destination offsets, and frames copied row
// by row meet those offsets all the time.
template <int K>
TRAVEX_TARGET_SSE2 void WidenSameLayoutSse2(uint8_t* out, const uint8_t* row, int32_t count) {
  if (count > 0) CopyBytesSse2(out, row, static_cast<size_t>(count) * K);
}

template TRAVEX_DECL_WIDEN_FN(WidenSameLayoutSse2<1>);
template TRAVEX_DECL_WIDEN_FN(WidenSameLayoutSse2<2>);
template TRAVEX_DECL_WIDEN_FN(WidenSameLayoutSse2<3>);
template TRAVEX_DECL_WIDEN_FN(WidenSameLayoutSse2<4>);

template <int K>
TRAVEX_TARGET_SSE2 void BlendSameLayoutSse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                            uint32_t weight, int32_t count) {
  if (count > 0) BlendBytesSse2(out, top, bottom, weight, static_cast<size_t>(count) * K);
}

template TRAVEX_DECL_BLEND_FN(BlendSameLayoutSse2<1>);
template TRAVEX_DECL_BLEND_FN(BlendSameLayoutSse2<2>);
template TRAVEX_DECL_BLEND_FN(BlendSameLayoutSse2<3>);
template TRAVEX_DECL_BLEND_FN(BlendSameLayoutSse2<4>);

TRAVEX_TARGET_SSE2 void BlendRows3To4Sse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                          uint32_t weight, int32_t count) {
  const BlendFactor w = MakeBlendFactor(weight);
  int32_t i = 0;
  // Alpha is 255 in both rows, and blending 255 with 255 keeps it.
  for (; i + 16 <= count; i += 16) {
    __m128i t[4], b[4];
    Load16Pixels3(top + 3 * i, t);
    Load16Pixels3(bottom + 3 * i, b);
    for (int k = 0; k < 4; ++k) StoreU(out + 4 * i + 16 * k, Blend16(t[k], b[k], w));
  }
  if (i < count) BlendRows<3, 4>(out + 4 * i, top + 3 * i, bottom + 3 * i, weight, count - i);
}

TRAVEX_TARGET_SSE2 void BlendRows1To4Sse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                          uint32_t weight, int32_t count) {
  const BlendFactor w = MakeBlendFactor(weight);
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i r[4];
    Replicate16(Blend16(LoadU(top + i), LoadU(bottom + i), w), r);
    Store4x16(out + 4 * i, r);
  }
  if (i < count) BlendRows<1, 4>(out + 4 * i, top + i, bottom + i, weight, count - i);
}

TRAVEX_TARGET_SSE2 void BlendRows1To3Sse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                          uint32_t weight, int32_t count) {
  const BlendFactor w = MakeBlendFactor(weight);
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i r[4];
    Replicate16(Blend16(LoadU(top + i), LoadU(bottom + i), w), r);
    Store4x16As3(out + 3 * i, r[0], r[1], r[2], r[3]);
  }
  if (i < count) BlendRows<1, 3>(out + 3 * i, top + i, bottom + i, weight, count - i);
}

template <int K>
TRAVEX_TARGET_SSE2 void AverageSameLayoutSse2(uint8_t* out, const uint8_t* top,
                                              const uint8_t* bottom, int32_t count) {
  if (count > 0) AverageBytesSse2(out, top, bottom, static_cast<size_t>(count) * K);
}

template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutSse2<1>);
template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutSse2<2>);
template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutSse2<3>);
template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutSse2<4>);

TRAVEX_TARGET_SSE2 void AverageRows3To4Sse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                            int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i t[4], b[4];
    Load16Pixels3(top + 3 * i, t);
    Load16Pixels3(bottom + 3 * i, b);
    for (int k = 0; k < 4; ++k) StoreU(out + 4 * i + 16 * k, _mm_avg_epu8(t[k], b[k]));
  }
  if (i < count) AverageRows<3, 4>(out + 4 * i, top + 3 * i, bottom + 3 * i, count - i);
}

TRAVEX_TARGET_SSE2 void AverageRows1To4Sse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                            int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i r[4];
    Replicate16(_mm_avg_epu8(LoadU(top + i), LoadU(bottom + i)), r);
    Store4x16(out + 4 * i, r);
  }
  if (i < count) AverageRows<1, 4>(out + 4 * i, top + i, bottom + i, count - i);
}

TRAVEX_TARGET_SSE2 void AverageRows1To3Sse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                            int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i r[4];
    Replicate16(_mm_avg_epu8(LoadU(top + i), LoadU(bottom + i)), r);
    Store4x16As3(out + 3 * i, r[0], r[1], r[2], r[3]);
  }
  if (i < count) AverageRows<1, 3>(out + 3 * i, top + i, bottom + i, count - i);
}

TRAVEX_TARGET_SSE2 void WidenRow3To4Sse2(uint8_t* out, const uint8_t* row, int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i r[4];
    Load16Pixels3(row + 3 * i, r);
    Store4x16(out + 4 * i, r);
  }
  if (i < count) WidenRow<3, 4>(out + 4 * i, row + 3 * i, count - i);
}

TRAVEX_TARGET_SSE2 void WidenRow1To4Sse2(uint8_t* out, const uint8_t* row, int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i r[4];
    Replicate16(LoadU(row + i), r);
    Store4x16(out + 4 * i, r);
  }
  if (i < count) WidenRow<1, 4>(out + 4 * i, row + i, count - i);
}

TRAVEX_TARGET_SSE2 void WidenRow1To3Sse2(uint8_t* out, const uint8_t* row, int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i r[4];
    Replicate16(LoadU(row + i), r);
    Store4x16As3(out + 3 * i, r[0], r[1], r[2], r[3]);
  }
  if (i < count) WidenRow<1, 3>(out + 3 * i, row + i, count - i);
}

namespace {

// Stores 16 bytes at p, past the caches when kStream (p then 16-byte
// aligned).
template <bool kStream>
TRAVEX_TARGET_SSE2 inline void Store16(uint8_t* p, __m128i v) {
  if constexpr (kStream) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
  } else {
    StoreU(p, v);
  }
}

// Whole 16-byte steps of the average and the blend of bytes; return the
// bytes done.
template <bool kStream>
TRAVEX_TARGET_SSE2 size_t AverageSteps(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                       size_t bytes) {
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    Store16<kStream>(out + i, _mm_avg_epu8(LoadU(top + i), LoadU(bottom + i)));
  }
  return i;
}

template <bool kStream>
TRAVEX_TARGET_SSE2 size_t BlendSteps(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                     const BlendFactor& w, size_t bytes) {
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    Store16<kStream>(out + i, Blend16(LoadU(top + i), LoadU(bottom + i), w));
  }
  return i;
}

}  // namespace

TRAVEX_TARGET_SSE2 void AverageBytesSse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                         size_t bytes) {
  size_t i = AverageSteps<false>(out, top, bottom, bytes);
  for (; i < bytes; ++i) out[i] = static_cast<uint8_t>((top[i] + bottom[i] + 1) >> 1);
}

TRAVEX_TARGET_SSE2 void BlendBytesSse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                       uint32_t weight, size_t bytes) {
  size_t i = BlendSteps<false>(out, top, bottom, MakeBlendFactor(weight), bytes);
  for (; i < bytes; ++i) out[i] = LerpByte(top[i], bottom[i], weight);
}

TRAVEX_TARGET_SSE2 void CopyBytesSse2(uint8_t* out, const uint8_t* in, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) StoreU(out + i, LoadU(in + i));
  for (; i < n; ++i) out[i] = in[i];
}

// Ordinary copies before the first and after the last whole cache line of
// dst, so that no line takes both kinds of store.
TRAVEX_TARGET_SSE2 void StreamRowSse2(uint8_t* dst, const uint8_t* src, int32_t bytes) {
  const size_t n = bytes > 0 ? static_cast<size_t>(bytes) : 0;
  size_t i = LineHead(dst, n);
  CopyBytesSse2(dst, src, i);
  for (; i + kStreamLine <= n; i += kStreamLine) {
    for (size_t k = 0; k < kStreamLine; k += 16) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + k), LoadU(src + i + k));
    }
  }
  CopyBytesSse2(dst + i, src + i, n - i);
}

// The average and the blend the same way: the whole lines through the
// steps with streamed stores.
TRAVEX_TARGET_SSE2 void StreamAverageSse2(uint8_t* dst, const uint8_t* top, const uint8_t* bottom,
                                          int32_t bytes) {
  const LineSpan s = SplitAtLines(dst, bytes);
  AverageBytesSse2(dst, top, bottom, s.head);
  AverageSteps<true>(dst + s.head, top + s.head, bottom + s.head, s.end - s.head);
  AverageBytesSse2(dst + s.end, top + s.end, bottom + s.end, s.n - s.end);
}

TRAVEX_TARGET_SSE2 void StreamBlendSse2(uint8_t* dst, const uint8_t* top, const uint8_t* bottom,
                                        uint32_t weight, int32_t bytes) {
  const LineSpan s = SplitAtLines(dst, bytes);
  BlendBytesSse2(dst, top, bottom, weight, s.head);
  BlendSteps<true>(dst + s.head, top + s.head, bottom + s.head, MakeBlendFactor(weight),
                   s.end - s.head);
  BlendBytesSse2(dst + s.end, top + s.end, bottom + s.end, weight, s.n - s.end);
}

}  // namespace travex
