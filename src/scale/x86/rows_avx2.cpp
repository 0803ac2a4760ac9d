// AVX2 versions of the scaling row operations. Each produces exactly the
// bytes of its plain version, with the same exact multiply-add scheme as the
// SSE2 ones (see rows_sse2.cpp).
#include "scale/row_records.h"

#include <immintrin.h>

#include <cstddef>
#include <cstring>

#include "scale/pixel_fetch.h"
#include "scale/resample_plan.h"
#include "scale/vertical_rows.h"
#include "scale/x86/pieces_avx2.h"
#include "scale/x86/rows_x86.h"

namespace travex {
namespace {

TRAVEX_TARGET_AVX2 inline __m256i LoadEntries(const SampleEntry* e) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e));
}

// Weight pairs, (w & 0x7FFF, -32768 or 0), of the weights in the odd 32-bit
// lanes of e (four sample entries as loaded from a table); the even lanes,
// made from the offsets, are junk.
TRAVEX_TARGET_AVX2 inline __m256i WeightPairs256(__m256i e) {
  const __m256i w = _mm256_sub_epi32(e, _mm256_srli_epi32(e, 16));  // 65536 becomes 65535
  const __m256i low = _mm256_and_si256(w, _mm256_set1_epi32(0x7FFF));
  const __m256i high = _mm256_slli_epi32(_mm256_and_si256(w, _mm256_set1_epi32(0x8000)), 16);
  return _mm256_or_si256(low, high);
}

// Interpolation in 32-bit lanes: ab holds (a, b) and ba (b, a) as 16-bit
// lane pairs, w a weight pair per lane; gives a + ((d * w + 32768) >> 16).
TRAVEX_TARGET_AVX2 inline __m256i LerpLanes(__m256i ab, __m256i ba, __m256i w) {
  const __m256i dnd = _mm256_sub_epi16(ba, ab);  // (b - a, a - b)
  // a * 65536 joins the sum, which stays in 0 .. 256 * 65536.
  const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(dnd, w), _mm256_slli_epi32(ab, 16));
  return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(32768)), 16);
}

TRAVEX_TARGET_AVX2 inline __m256i ShuffleLerp(__m256i x, __m256i ab, __m256i ba, __m256i w) {
  return LerpLanes(_mm256_shuffle_epi8(x, ab), _mm256_shuffle_epi8(x, ba), w);
}

// Eight pixels of four channels: x01 holds the a and b bytes (8 per pixel,
// a first) of pixels 0, 1 | 2, 3 and x45 those of pixels 4, 5 | 6, 7; e0 and
// e4 are entries 0-3 and 4-7 as loaded. Gives the 32 interpolated bytes.
TRAVEX_TARGET_AVX2 inline __m256i Lerp8x4(__m256i x01, __m256i x45, __m256i e0, __m256i e4) {
  // (a, b) and (b, a) as 16-bit lanes per channel, of the first and of the
  // second pixel of each 128-bit lane.
  const __m256i ab1 = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0,
                                       -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  const __m256i ba1 = _mm256_setr_epi8(4, -1, 0, -1, 5, -1, 1, -1, 6, -1, 2, -1, 7, -1, 3, -1, 4,
                                       -1, 0, -1, 5, -1, 1, -1, 6, -1, 2, -1, 7, -1, 3, -1);
  const __m256i ab2 =
      _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1, 8, -1, 12, -1,
                       9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
  const __m256i ba2 =
      _mm256_setr_epi8(12, -1, 8, -1, 13, -1, 9, -1, 14, -1, 10, -1, 15, -1, 11, -1, 12, -1, 8, -1,
                       13, -1, 9, -1, 14, -1, 10, -1, 15, -1, 11, -1);
  const __m256i wp0 = WeightPairs256(e0), wp4 = WeightPairs256(e4);
  const __m256i r0 = ShuffleLerp(x01, ab1, ba1, _mm256_shuffle_epi32(wp0, 0x55));  // pixels 0 | 2
  const __m256i r1 = ShuffleLerp(x01, ab2, ba2, _mm256_shuffle_epi32(wp0, 0xFF));  // pixels 1 | 3
  const __m256i r4 = ShuffleLerp(x45, ab1, ba1, _mm256_shuffle_epi32(wp4, 0x55));  // pixels 4 | 6
  const __m256i r5 = ShuffleLerp(x45, ab2, ba2, _mm256_shuffle_epi32(wp4, 0xFF));  // pixels 5 | 7
  const __m256i p = _mm256_packus_epi16(_mm256_packs_epi32(r0, r1), _mm256_packs_epi32(r4, r5));
  return _mm256_permute4x64_epi64(p, _MM_SHUFFLE(3, 1, 2, 0));
}

// Stores eight 4-byte pixels as 24 bytes of 3-byte pixels.
TRAVEX_TARGET_AVX2 inline void Store8As3(uint8_t* out, __m256i v) {
  const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0,
                                        1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i p = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v, pack),
                                                _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(p));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(p, 1));
}

template <class F>
TRAVEX_TARGET_AVX2 inline __m256i Four(const SampleEntry* e, const F& f) {
  return _mm256_set_epi64x(static_cast<int64_t>(f.Pair(e[3])), static_cast<int64_t>(f.Pair(e[2])),
                           static_cast<int64_t>(f.Pair(e[1])), static_cast<int64_t>(f.Pair(e[0])));
}

// Whole 8-pixel steps of a linear four-channel body into OutBytes-byte
// pixels; returns the number of pixels done.
template <int OutBytes, class F>
TRAVEX_TARGET_AVX2 int32_t Linear4Channels(const SampleEntry* table, int32_t count, uint8_t* out,
                                           const F& f) {
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const SampleEntry* e = table + i;
    const __m256i r = Lerp8x4(Four(e, f), Four(e + 4, f), LoadEntries(e), LoadEntries(e + 4));
    if constexpr (OutBytes == 4) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * static_cast<size_t>(i)), r);
    } else {
      Store8As3(out + 3 * static_cast<size_t>(i), r);
    }
  }
  return i;
}

}  // namespace

#define TRAVEX_LINEAR_AVX2(name, outBytes, fetch)                                              \
  TRAVEX_TARGET_AVX2 void name##Avx2(const SampleEntry* table, const SampleEntry* chroma,      \
                                     int32_t count, const uint8_t* src, uint8_t* out,          \
                                     const uint8_t* palette) {                                 \
    (void)palette;                                                                             \
    const int32_t i = Linear4Channels<outBytes>(table, count, out, fetch);                     \
    if (i < count) name##Sse2(table + i, chroma, count - i, src, out + (outBytes)*i, palette); \
  }

TRAVEX_LINEAR_AVX2(ResampleLinear4, 4, (Fetch4{src}))
TRAVEX_LINEAR_AVX2(ResampleLinear4To3, 3, (Fetch4{src}))
TRAVEX_LINEAR_AVX2(ResampleLinear3, 3, (Fetch3{src}))
TRAVEX_LINEAR_AVX2(ResampleLinearPal4, 4, (FetchPalette{src, palette}))
TRAVEX_LINEAR_AVX2(ResampleLinearPal3, 3, (FetchPalette{src, palette}))

#undef TRAVEX_LINEAR_AVX2

namespace {

// The vertical blend of a row, set up once from its weight w. Weight 32768
// is the rounding average. Above it the rows trade places, blending from
// the bottom one by 65536 - w (the same bytes: a + ((d * w + 32768) >> 16)
// equals b + ((-d * (65536 - w) + 32768) >> 16) for every d), so that the
// weight u is below 32768 and reads as a positive 16-bit number. Then
// (d * u + 32768) >> 16, which is floor(x + 1/2) for x = d * u / 65536, is
// for an even u one rounding multiply, the high half of 2 * d * (u / 2)
// rounded: _mm256_mulhrs_epi16(d, u / 2). For an odd u it is
// floor((h + 1) / 2) for h = floor(2x), the high half of 2d * u: so the rows
// take the doubled difference 2d from their multiply-add. As |2x| < |d|, a
// + h lies between a and b, so it is a byte, and the blend a + floor((h +
// 1) / 2) is the rounding average of a and a + h.
struct VerticalBlend {
  const uint8_t* from;  // the row blended from, and the row blended to
  const uint8_t* to;
  uint32_t u;
  bool average, even;
};

inline VerticalBlend MakeVerticalBlend(const uint8_t* top, const uint8_t* bottom, uint32_t weight) {
  const bool flip = weight > 32768;
  const uint32_t u = flip ? 65536 - weight : weight;
  return {flip ? bottom : top, flip ? top : bottom, u, weight == 32768, (u & 1) == 0};
}

// a + ((d * u + 32768) >> 16) of 16-bit lanes of a: for an even u from d
// and the factor u / 2, for an odd u from 2d and the factor u, as the
// rounding average of a and a + h.
template <bool kEven>
TRAVEX_TARGET_AVX2 inline __m256i BlendLanes(__m256i a, __m256i d, __m256i factor) {
  if constexpr (kEven) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(d, factor));
  } else {
    return _mm256_avg_epu16(a, _mm256_add_epi16(a, _mm256_mulhi_epi16(d, factor)));
  }
}

// The byte factors (-1, 1) of the differences b - a, or (-2, 2) of the
// doubled ones an odd weight takes.
template <bool kEven>
TRAVEX_TARGET_AVX2 inline __m256i DifferenceFactors() {
  return _mm256_set1_epi16(kEven ? 0x01FF : 0x02FE);
}

// Thirty-two blended bytes of rows t (blended from) and b. The differences
// b - t (or twice them) come from a multiply-add of the interleaved bytes by
// (-1, 1) (or (-2, 2)). With u below 32768 the scaled difference lies in
// -127 .. 127, so it packs into signed bytes and adds to t byte by byte, the
// sum being the blend, which is a byte; for an odd u, h lies in -255 ..
// 255 and t + h is a byte, so h's low bytes, added to t byte by byte, give
// it, and the blend is its rounding average with t. The unpacks work within
// 128-bit lanes and the pack undoes them in the same lanes, so bytes stay in
// place.
template <bool kEven>
TRAVEX_TARGET_AVX2 inline __m256i Blend32(__m256i t, __m256i b, __m256i factor) {
  const __m256i signs = DifferenceFactors<kEven>();
  const __m256i dl = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(t, b), signs);
  const __m256i dh = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(t, b), signs);
  if constexpr (kEven) {
    const __m256i step =
        _mm256_packs_epi16(_mm256_mulhrs_epi16(dl, factor), _mm256_mulhrs_epi16(dh, factor));
    return _mm256_add_epi8(t, step);
  } else {
    const __m256i low = _mm256_set1_epi16(0xFF);
    const __m256i h = _mm256_packus_epi16(_mm256_and_si256(_mm256_mulhi_epi16(dl, factor), low),
                                          _mm256_and_si256(_mm256_mulhi_epi16(dh, factor), low));
    return _mm256_avg_epu8(t, _mm256_add_epi8(t, h));
  }
}

TRAVEX_TARGET_AVX2 inline __m256i Load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Stores 32 bytes at p, past the caches when kStream (p then 32-byte
// aligned).
template <bool kStream>
TRAVEX_TARGET_AVX2 inline void Store32(uint8_t* p, __m256i v) {
  if constexpr (kStream) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
  } else {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
}

template <bool kEven>
TRAVEX_TARGET_AVX2 inline __m256i BlendFactor(const VerticalBlend& v) {
  return _mm256_set1_epi16(static_cast<int16_t>(kEven ? v.u >> 1 : v.u));
}

// Whole 32-byte steps of a blend of bytes, two to a step of the loop;
// returns the bytes done.
template <bool kEven, bool kStream>
TRAVEX_TARGET_AVX2 size_t BlendSteps(uint8_t* out, const VerticalBlend& v, size_t bytes) {
  const __m256i factor = BlendFactor<kEven>(v);
  const uint8_t* const from = v.from;
  const uint8_t* const to = v.to;
  size_t i = 0;
  for (; i + 64 <= bytes; i += 64) {
    Store32<kStream>(out + i, Blend32<kEven>(Load32(from + i), Load32(to + i), factor));
    Store32<kStream>(out + i + 32,
                     Blend32<kEven>(Load32(from + i + 32), Load32(to + i + 32), factor));
  }
  if (i + 32 <= bytes) {
    Store32<kStream>(out + i, Blend32<kEven>(Load32(from + i), Load32(to + i), factor));
    i += 32;
  }
  return i;
}

// Bytes from .. to - 1 of a blend (a row's bytes around its whole 32-byte
// steps or its streamed lines), with ordinary stores: steps of 32, one of
// 16, then byte by byte. (The blend from the bottom row by 65536 - w is the
// blend by w.)
template <bool kEven>
[[gnu::always_inline]] TRAVEX_TARGET_AVX2 inline void BlendPart(uint8_t* out,
                                                                const VerticalBlend& v, size_t from,
                                                                size_t to) {
  const __m256i factor = BlendFactor<kEven>(v);
  const uint8_t* const t = v.from;
  const uint8_t* const b = v.to;
  size_t i = from;
  for (; i + 32 <= to; i += 32) {
    Store32<false>(out + i, Blend32<kEven>(Load32(t + i), Load32(b + i), factor));
  }
  if (i + 16 <= to) {
    const __m128i t16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    const __m128i b16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m256i blended =
        Blend32<kEven>(_mm256_castsi128_si256(t16), _mm256_castsi128_si256(b16), factor);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(blended));
    i += 16;
  }
  for (; i < to; ++i) out[i] = LerpByte(t[i], b[i], v.u);
}

template <bool kStream>
TRAVEX_TARGET_AVX2 size_t AverageSteps(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                       size_t bytes) {
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    Store32<kStream>(out + i, _mm256_avg_epu8(Load32(top + i), Load32(bottom + i)));
  }
  return i;
}

TRAVEX_TARGET_AVX2 void AverageBytesAvx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                         size_t bytes) {
  const size_t i = AverageSteps<false>(out, top, bottom, bytes);
  if (i < bytes) AverageBytesSse2(out + i, top + i, bottom + i, bytes - i);
}

template <bool kEven>
TRAVEX_TARGET_AVX2 void BlendAllBytes(uint8_t* out, const VerticalBlend& v, size_t bytes) {
  const size_t i = BlendSteps<kEven, false>(out, v, bytes);
  if (i < bytes) BlendPart<kEven>(out, v, i, bytes);
}

TRAVEX_TARGET_AVX2 void BlendBytesAvx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                       uint32_t weight, size_t bytes) {
  const VerticalBlend v = MakeVerticalBlend(top, bottom, weight);
  if (v.average) {
    AverageBytesAvx2(out, top, bottom, bytes);
  } else if (v.even) {
    BlendAllBytes<true>(out, v, bytes);
  } else {
    BlendAllBytes<false>(out, v, bytes);
  }
}

// A streamed blend: the whole lines of dst with streamed stores, the bytes
// before and after them with ordinary ones.
template <bool kEven>
TRAVEX_TARGET_AVX2 void StreamBlendLines(uint8_t* dst, const VerticalBlend& v, const LineSpan& s) {
  BlendPart<kEven>(dst, v, 0, s.head);
  const VerticalBlend body{v.from + s.head, v.to + s.head, v.u, v.average, v.even};
  BlendSteps<kEven, true>(dst + s.head, body, s.end - s.head);
  BlendPart<kEven>(dst, v, s.end, s.n);
}

}  // namespace

// The streamed rows: the whole cache lines of dst through the same steps
// with streamed stores, the bytes before and after them with ordinary ones,
// so that no line takes both kinds of store.
TRAVEX_TARGET_AVX2 void StreamAverageAvx2(uint8_t* dst, const uint8_t* top, const uint8_t* bottom,
                                          int32_t bytes) {
  const LineSpan s = SplitAtLines(dst, bytes);
  AverageBytesAvx2(dst, top, bottom, s.head);
  AverageSteps<true>(dst + s.head, top + s.head, bottom + s.head, s.end - s.head);
  AverageBytesAvx2(dst + s.end, top + s.end, bottom + s.end, s.n - s.end);
}

TRAVEX_TARGET_AVX2 void StreamBlendAvx2(uint8_t* dst, const uint8_t* top, const uint8_t* bottom,
                                        uint32_t weight, int32_t bytes) {
  const VerticalBlend v = MakeVerticalBlend(top, bottom, weight);
  if (v.average) {
    StreamAverageAvx2(dst, top, bottom, bytes);
    return;
  }
  const LineSpan s = SplitAtLines(dst, bytes);
  if (v.even) {
    StreamBlendLines<true>(dst, v, s);
  } else {
    StreamBlendLines<false>(dst, v, s);
  }
}

namespace {

// Steps of eight pixels of a 3-byte row into 4-byte pixels, each reading
// 32 bytes (8 past the step's own 24) of both rows; returns the pixels
// done. Alpha is 255 in every output pixel, as blending 255 with 255 keeps.
template <class F>
TRAVEX_TARGET_AVX2 int32_t Steps3To4(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                     int32_t count, const F& f) {
  int32_t i = 0;
  for (; 3 * (i + 8) + 8 <= 3 * count; i += 8) {
    const size_t at = 3 * static_cast<size_t>(i);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * static_cast<size_t>(i)),
                        Expand8Pixels3(f(Load32(top + at), Load32(bottom + at))));
  }
  return i;
}

struct Average32 {
  TRAVEX_TARGET_AVX2 __m256i operator()(__m256i t, __m256i b) const {
    return _mm256_avg_epu8(t, b);
  }
};

template <bool kEven>
struct BlendBy {
  __m256i factor;
  TRAVEX_TARGET_AVX2 __m256i operator()(__m256i t, __m256i b) const {
    return Blend32<kEven>(t, b, factor);
  }
};

}  // namespace

TRAVEX_TARGET_AVX2 void AverageRows3To4Avx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                            int32_t count) {
  const int32_t i = Steps3To4(out, top, bottom, count, Average32{});
  if (i < count) AverageRows<3, 4>(out + 4 * i, top + 3 * i, bottom + 3 * i, count - i);
}

namespace {

template <bool kEven>
TRAVEX_TARGET_AVX2 int32_t BlendSteps3To4(uint8_t* out, const VerticalBlend& v, int32_t count) {
  const __m256i factor = _mm256_set1_epi16(static_cast<int16_t>(kEven ? v.u >> 1 : v.u));
  return Steps3To4(out, v.from, v.to, count, BlendBy<kEven>{factor});
}

}  // namespace

TRAVEX_TARGET_AVX2 void BlendRows3To4Avx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                          uint32_t weight, int32_t count) {
  const VerticalBlend v = MakeVerticalBlend(top, bottom, weight);
  if (v.average) {
    AverageRows3To4Avx2(out, top, bottom, count);
    return;
  }
  const int32_t i =
      v.even ? BlendSteps3To4<true>(out, v, count) : BlendSteps3To4<false>(out, v, count);
  if (i < count) BlendRows<3, 4>(out + 4 * i, top + 3 * i, bottom + 3 * i, weight, count - i);
}

namespace {

TRAVEX_TARGET_AVX2 void CopyBytesAvx2(uint8_t* out, const uint8_t* in, size_t n) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)));
  }
  if (i < n) CopyBytesSse2(out + i, in + i, n - i);
}

}  // namespace

// Row copies for kernels whose output keeps the cached layout (see the
// SSE2 ones for why not memcpy).
template <int K>
TRAVEX_TARGET_AVX2 void WidenSameLayoutAvx2(uint8_t* out, const uint8_t* row, int32_t count) {
  if (count > 0) CopyBytesAvx2(out, row, static_cast<size_t>(count) * K);
}

template TRAVEX_DECL_WIDEN_FN(WidenSameLayoutAvx2<1>);
template TRAVEX_DECL_WIDEN_FN(WidenSameLayoutAvx2<2>);
template TRAVEX_DECL_WIDEN_FN(WidenSameLayoutAvx2<3>);
template TRAVEX_DECL_WIDEN_FN(WidenSameLayoutAvx2<4>);

template <int K>
TRAVEX_TARGET_AVX2 void AverageSameLayoutAvx2(uint8_t* out, const uint8_t* top,
                                              const uint8_t* bottom, int32_t count) {
  if (count > 0) AverageBytesAvx2(out, top, bottom, static_cast<size_t>(count) * K);
}

template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutAvx2<1>);
template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutAvx2<2>);
template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutAvx2<3>);
template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutAvx2<4>);

template <int K>
TRAVEX_TARGET_AVX2 void BlendSameLayoutAvx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                            uint32_t weight, int32_t count) {
  if (count > 0) BlendBytesAvx2(out, top, bottom, weight, static_cast<size_t>(count) * K);
}

template TRAVEX_DECL_BLEND_FN(BlendSameLayoutAvx2<1>);
template TRAVEX_DECL_BLEND_FN(BlendSameLayoutAvx2<2>);
template TRAVEX_DECL_BLEND_FN(BlendSameLayoutAvx2<3>);
template TRAVEX_DECL_BLEND_FN(BlendSameLayoutAvx2<4>);

namespace {

// Two 128-bit loads as the two lanes of one vector.
TRAVEX_TARGET_AVX2 inline __m256i LoadLanes(const void* low, const void* high) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(low))),
      _mm_loadu_si128(static_cast<const __m128i*>(high)), 1);
}

// The plan's arrays from one chunk on, held apart from the plan: the rows'
// stores may alias anything, the plan too, and would have its pointers read
// again for every chunk.
struct PlanArrays {
  const ResampleChunk* chunks;
  const int8_t* factors;
  const int32_t* bases;
};

inline PlanArrays ArraysFrom(const ResamplePlan& plan, int32_t k) {
  return {plan.chunks + k, plan.factors + 64 * static_cast<size_t>(k),
          plan.bases + 4 * static_cast<size_t>(k)};
}

inline void NextChunk(PlanArrays* at) {
  ++at->chunks;
  at->factors += 64;
  at->bases += 4;
}

// The shuffles, weights and factors of a chunk as the vectors of its two
// halves: half 0 makes runs 0 and 2, half 1 runs 1 and 3, one per lane.
// Even weights are kept halved, ready for the rounding multiply. Unit
// factors are the constant (-1, 1), or (-2, 2) for odd weights, so their
// plane is not read.
struct ChunkVectors {
  __m256i take[2], weight[2], factor[2];
};

template <bool kUnitFactors, bool kEvenWeights>
TRAVEX_TARGET_AVX2 inline ChunkVectors LoadChunk(const PlanArrays& at) {
  const ResampleChunk& c = *at.chunks;
  const __m256i* factors = reinterpret_cast<const __m256i*>(at.factors);
  ChunkVectors v;
  for (int half = 0; half < 2; ++half) {
    v.take[half] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.take) + half);
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.weight) + half);
    v.weight[half] = kEvenWeights ? _mm256_srli_epi16(w, 1) : w;
    v.factor[half] =
        kUnitFactors ? DifferenceFactors<kEvenWeights>() : _mm256_loadu_si256(factors + half);
  }
  return v;
}

// The source bytes of a chunk's two halves: the windows of runs 0 and 2,
// and of runs 1 and 3, one per lane; or one window in all four places.
struct ChunkWindows {
  __m256i even, odd;
};

// The windows at w0 and the distances of the others from it.
struct WindowsApart {
  ptrdiff_t run1, run2, run3;
};

TRAVEX_TARGET_AVX2 inline ChunkWindows FourWindows(const uint8_t* w0, const WindowsApart& apart) {
  return {LoadLanes(w0, w0 + apart.run2), LoadLanes(w0 + apart.run1, w0 + apart.run3)};
}

TRAVEX_TARGET_AVX2 inline ChunkWindows OneWindow(const uint8_t* w) {
  const __m256i x =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w)));
  return {x, x};
}

template <bool kOneWindow>
TRAVEX_TARGET_AVX2 inline ChunkWindows WindowsAt(const uint8_t* w0, const WindowsApart& apart) {
  if constexpr (kOneWindow) {
    (void)apart;
    return OneWindow(w0);
  } else {
    return FourWindows(w0, apart);
  }
}

// One half of a chunk from its windows: the L and H bytes shuffled out
// as the low and high bytes of 16-bit lanes, their scaled difference taken
// by a multiply-add of bytes, and blended with a weight per lane by
// BlendLanes (the plan's weights are all below 32768). Odd weights take
// the doubled difference: from the unit factors doubled, or the plan's
// factors' differences added to themselves (kDoubles). The helpers that
// take a chunk's vectors are made for what they do, not for where the
// factors came from, so that no two of them compile to the same code (the
// MinGW compiler merges such twins into a wrapper it builds without AVX).
template <bool kUnitFactors, bool kEvenWeights>
constexpr bool kDoubles = !kUnitFactors && !kEvenWeights;

template <bool kDouble, bool kEvenWeights>
TRAVEX_TARGET_AVX2 inline __m256i PlannedHalf(const ChunkVectors& v, int half, __m256i windows) {
  const __m256i x = _mm256_shuffle_epi8(windows, v.take[half]);
  __m256i d = _mm256_maddubs_epi16(x, v.factor[half]);
  if (kDouble) d = _mm256_add_epi16(d, d);
  const __m256i l = _mm256_and_si256(x, _mm256_set1_epi16(0xFF));
  return BlendLanes<kEvenWeights>(l, d, v.weight[half]);
}

// The 32 output bytes of a chunk from its windows (the pack puts runs 0,
// 2 | 1, 3 in order).
template <bool kDouble, bool kEvenWeights>
TRAVEX_TARGET_AVX2 inline __m256i PlannedChunk(const ChunkVectors& v, const ChunkWindows& x) {
  return _mm256_packus_epi16(PlannedHalf<kDouble, kEvenWeights>(v, 0, x.even),
                             PlannedHalf<kDouble, kEvenWeights>(v, 1, x.odd));
}

// The windows of a chunk whose runs read the source at its bases.
template <bool kOneWindow>
TRAVEX_TARGET_AVX2 inline ChunkWindows WindowsOf(const uint8_t* src, const int32_t* base) {
  if constexpr (kOneWindow) {
    return OneWindow(src + base[0]);
  } else {
    return {LoadLanes(src + base[0], src + base[2]), LoadLanes(src + base[1], src + base[3])};
  }
}

template <bool kUnitFactors, bool kEvenWeights, bool kOneWindow>
[[gnu::always_inline]] TRAVEX_TARGET_AVX2 inline __m256i PlannedChunk(const PlanArrays& at,
                                                                      const uint8_t* src) {
  return PlannedChunk<kDoubles<kUnitFactors, kEvenWeights>, kEvenWeights>(
      LoadChunk<kUnitFactors, kEvenWeights>(at), WindowsOf<kOneWindow>(src, at.bases));
}

// How far ahead of its window each chunk asks for source bytes. A frame's
// rows are read from memory one after another, so past the row's end this
// is the start of the next row; a prefetch never faults.
constexpr int32_t kPlannedPrefetchAhead = 2048;

// True when the row reads forwards across at least the prefetch distance,
// so that asking ahead stays within the frame's next row. (On a short row
// it would reach past the frame, only to miss in the TLB.)
inline bool PlannedPrefetches(const ResamplePlan& plan, int32_t whole) {
  return whole > 0 &&
         plan.bases[4 * static_cast<size_t>(whole - 1)] - plan.bases[0] >= kPlannedPrefetchAhead;
}

TRAVEX_TARGET_AVX2 inline void PrefetchAhead(const uint8_t* window) {
  const uintptr_t ahead = reinterpret_cast<uintptr_t>(window) + kPlannedPrefetchAhead;
  _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T0);
}

// What a row's chunks are made with: the unit factors and even weights of
// its plan, whether it asks ahead for source bytes, and whether its whole
// chunks read one window.
template <bool kUnitFactors, bool kEvenWeights, bool kPrefetch, bool kOneWindow>
struct ChunkForm {};

// Chunks from .. to - 1, each loading its own vectors.
template <bool kUnitFactors, bool kEvenWeights, bool kPrefetch, bool kOneWindow>
TRAVEX_TARGET_AVX2 void PlannedRange(ChunkForm<kUnitFactors, kEvenWeights, kPrefetch, kOneWindow>,
                                     const ResamplePlan& plan, const uint8_t* src, uint8_t* out,
                                     int32_t from, int32_t to) {
  PlanArrays at = ArraysFrom(plan, from);
  uint8_t* o = out + kChunkBytes * static_cast<size_t>(from);
  for (int32_t k = from; k < to; ++k, NextChunk(&at), o += kChunkBytes) {
    if (kPrefetch) PrefetchAhead(src + at.bases[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                        PlannedChunk<kUnitFactors, kEvenWeights, kOneWindow>(at, src));
  }
}

// One chunk of the steady run, its first window at w0.
template <bool kDouble, bool kEvenWeights, bool kPrefetch, bool kOneWindow>
TRAVEX_TARGET_AVX2 inline void SteadyChunk(const ChunkVectors& v, const uint8_t* w0,
                                           const WindowsApart& apart, uint8_t* out) {
  if (kPrefetch) PrefetchAhead(w0);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      PlannedChunk<kDouble, kEvenWeights>(v, WindowsAt<kOneWindow>(w0, apart)));
}

// The steady run's chunks, count of them from out on, two a step: one
// chunk's vectors throughout, its first window at w0 moving on by the
// stride and the other three at the same distances from it.
template <bool kDouble, bool kEvenWeights, bool kPrefetch, bool kOneWindow>
[[gnu::always_inline]] TRAVEX_TARGET_AVX2 inline void SteadyChunks(const ChunkVectors& v,
                                                                   const uint8_t* w0,
                                                                   const WindowsApart apart,
                                                                   ptrdiff_t stride, uint8_t* out,
                                                                   int32_t count) {
  int32_t k = 0;
  for (; k + 2 <= count; k += 2, w0 += 2 * stride, out += 2 * kChunkBytes) {
    SteadyChunk<kDouble, kEvenWeights, kPrefetch, kOneWindow>(v, w0, apart, out);
    SteadyChunk<kDouble, kEvenWeights, kPrefetch, kOneWindow>(v, w0 + stride, apart,
                                                              out + kChunkBytes);
  }
  if (k < count) SteadyChunk<kDouble, kEvenWeights, kPrefetch, kOneWindow>(v, w0, apart, out);
}

template <bool kUnitFactors, bool kEvenWeights, bool kPrefetch, bool kOneWindow>
TRAVEX_TARGET_AVX2 void SteadyRange(ChunkForm<kUnitFactors, kEvenWeights, kPrefetch, kOneWindow>,
                                    const ResamplePlan& plan, const uint8_t* src, uint8_t* out,
                                    int32_t from, int32_t to) {
  const PlanArrays at = ArraysFrom(plan, from);
  const int32_t* base = at.bases;
  SteadyChunks<kDoubles<kUnitFactors, kEvenWeights>, kEvenWeights, kPrefetch, kOneWindow>(
      LoadChunk<kUnitFactors, kEvenWeights>(at), src + base[0],
      WindowsApart{base[1] - base[0], base[2] - base[0], base[3] - base[0]}, plan.steadyStride,
      out + kChunkBytes * static_cast<size_t>(from), to - from);
}

// The whole chunks of a row: the steady run, if long enough, between the
// chunks before and after it.
template <class Form>
TRAVEX_TARGET_AVX2 void WholeChunks(Form form, const ResamplePlan& plan, const uint8_t* src,
                                    uint8_t* out, int32_t whole) {
  const int32_t first = plan.steadyFirst < whole ? plan.steadyFirst : whole;
  const int32_t end = plan.steadyEnd < whole ? plan.steadyEnd : whole;
  if (end - first >= kSteadyRunAtLeast) {
    PlannedRange(form, plan, src, out, 0, first);
    SteadyRange(form, plan, src, out, first, end);
    PlannedRange(form, plan, src, out, end, whole);
  } else {
    PlannedRange(form, plan, src, out, 0, whole);
  }
}

template <bool kUnitFactors, bool kEvenWeights, bool kPrefetch>
TRAVEX_TARGET_AVX2 void WholeChunksOf(const ResamplePlan& plan, const uint8_t* src, uint8_t* out,
                                      int32_t whole) {
  if (plan.oneWindow) {
    WholeChunks(ChunkForm<kUnitFactors, kEvenWeights, kPrefetch, true>{}, plan, src, out, whole);
  } else {
    WholeChunks(ChunkForm<kUnitFactors, kEvenWeights, kPrefetch, false>{}, plan, src, out, whole);
  }
}

template <bool kUnitFactors, bool kEvenWeights>
TRAVEX_TARGET_AVX2 void PlannedChunks(const ResamplePlan& plan, const uint8_t* src, uint8_t* out) {
  const int32_t whole = plan.bytes / kChunkBytes;
  if (PlannedPrefetches(plan, whole)) {
    WholeChunksOf<kUnitFactors, kEvenWeights, true>(plan, src, out, whole);
  } else {
    WholeChunksOf<kUnitFactors, kEvenWeights, false>(plan, src, out, whole);
  }
  const int32_t rest = plan.bytes - whole * kChunkBytes;
  if (rest > 0) {
    uint8_t last[kChunkBytes];
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(last),
        PlannedChunk<kUnitFactors, kEvenWeights, false>(ArraysFrom(plan, whole), src));
    std::memcpy(out + kChunkBytes * static_cast<size_t>(whole), last, static_cast<size_t>(rest));
  }
}

}  // namespace

// Planned resampling, a chunk per step; the last, partial chunk through a
// buffer. Rows too short for a window go byte by byte.
TRAVEX_TARGET_AVX2 void ResamplePlannedAvx2(const ResamplePlan& plan, const uint8_t* src,
                                            uint8_t* out) {
  if (!plan.windowsInRow) {
    ResamplePlanned(plan, src, out);
  } else if (plan.unitFactors) {
    plan.evenWeights ? PlannedChunks<true, true>(plan, src, out)
                     : PlannedChunks<true, false>(plan, src, out);
  } else {
    plan.evenWeights ? PlannedChunks<false, true>(plan, src, out)
                     : PlannedChunks<false, false>(plan, src, out);
  }
}

TRAVEX_TARGET_AVX2 void StreamRowAvx2(uint8_t* dst, const uint8_t* src, int32_t bytes) {
  const size_t n = bytes > 0 ? static_cast<size_t>(bytes) : 0;
  size_t i = LineHead(dst, n);
  CopyBytesSse2(dst, src, i);
  for (; i + kStreamLine <= n; i += kStreamLine) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 32));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i), a);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i + 32), b);
  }
  CopyBytesSse2(dst + i, src + i, n - i);
}

}  // namespace travex
