// NEON versions of the scaling row operations: horizontal resampling and
// the vertical stage. Each produces exactly the bytes of its plain version
// and reads and writes no byte the plain version does not: source pixels
// are fetched with loads of exactly their size (planned resampling loads
// the 16-byte windows its plan places inside the source row), and every
// operation hands the rest of its row, too short for a whole vector step,
// to the plain version.
//
// Interpolation a + (((b - a) * w + 32768) >> 16) is done in 32-bit lanes
// as (a * 65536 - a * w + b * w + 32768) >> 16, which never leaves
// 0 .. 2^32 for bytes a, b and w below 65536: a widening shift, a
// multiply-subtract, a multiply-add and a rounding narrowing shift. A weight
// of 65536 is used as 65535 (the saturating narrowing of the table weights
// does that), which gives the same result for every |b - a| < 32768.
// Planned resampling and the vertical blends, whose weights are made at
// most 32768, scale the differences in 16-bit lanes instead
// (ScaleDifferences).
#include "scale/row_records.h"

#include <arm_neon.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "scale/arm/rows_neon.h"
#include "scale/pixel_fetch.h"
#include "scale/resample_packed.h"
#include "scale/resample_plan.h"
#include "scale/rows_422.h"
#include "scale/vertical_rows.h"

namespace travex {

// The table loads below read entries as two 32-bit words: the offset in the
// low 16 bits of the first, the weight in the second.
static_assert(sizeof(SampleEntry) == 8 && offsetof(SampleEntry, weight) == 4,
              "sample entries are two 32-bit words");

namespace {

// The weights of entries e[0] .. e[3], 65536 saturated to 65535.
inline uint16x4_t Weights4(const SampleEntry* e) {
  return vqmovn_u32(vld2q_u32(reinterpret_cast<const uint32_t*>(e)).val[1]);
}

inline uint16x8_t Weights8(const SampleEntry* e) {
  return vcombine_u16(Weights4(e), Weights4(e + 4));
}

// Eight interpolations of bytes a and b (in 16-bit lanes) with weights w.
inline uint16x8_t Lerp8(uint16x8_t a, uint16x8_t b, uint16x8_t w) {
  uint32x4_t lo = vshll_n_u16(vget_low_u16(a), 16);
  lo = vmlsl_u16(lo, vget_low_u16(a), vget_low_u16(w));
  lo = vmlal_u16(lo, vget_low_u16(b), vget_low_u16(w));
  uint32x4_t hi = vshll_high_n_u16(a, 16);
  hi = vmlsl_high_u16(hi, a, w);
  hi = vmlal_high_u16(hi, b, w);
  return vrshrn_high_n_u32(vrshrn_n_u32(lo, 16), hi, 16);
}

// Sixteen interpolations of bytes, weights wLo for bytes 0-7 and wHi for
// bytes 8-15.
inline uint8x16_t LerpBytes(uint8x16_t a, uint8x16_t b, uint16x8_t wLo, uint16x8_t wHi) {
  const uint16x8_t lo = Lerp8(vmovl_u8(vget_low_u8(a)), vmovl_u8(vget_low_u8(b)), wLo);
  const uint16x8_t hi = Lerp8(vmovl_high_u8(a), vmovl_high_u8(b), wHi);
  return vuzp1q_u8(vreinterpretq_u8_u16(lo), vreinterpretq_u8_u16(hi));
}

// (d * u + 32768) >> 16 of differences d of bytes (or of twice them) and
// a weight u of at most 32768: for an even u the rounding doubling
// multiply by m = u / 2; for an odd one (m = u) the doubling multiply,
// floor(d * u / 32768), which is twice the high half H of d * u plus bit
// 15 of its low half, then halved rounding up, H plus that bit.
template <bool kEven>
inline int16x8_t ScaleDifferences(int16x8_t d, int16x8_t m) {
  if constexpr (kEven) {
    return vqrdmulhq_s16(d, m);
  } else {
    return vrshrq_n_s16(vqdmulhq_s16(d, m), 1);
  }
}

// a plus the scaled differences s0 (bytes 0-7) and s1 (bytes 8-15) of b
// from a: the result lies between a and b, so the low bytes of the
// differences, added in bytes, give it.
inline uint8x16_t AddScaled(uint8x16_t a, int16x8_t s0, int16x8_t s1) {
  return vaddq_u8(a, vuzp1q_u8(vreinterpretq_u8_s16(s0), vreinterpretq_u8_s16(s1)));
}

// The differences b - a of bytes 0-7 and 8-15.
inline int16x8_t DifferencesLow(uint8x16_t a, uint8x16_t b) {
  return vreinterpretq_s16_u16(vsubl_u8(vget_low_u8(b), vget_low_u8(a)));
}
inline int16x8_t DifferencesHigh(uint8x16_t a, uint8x16_t b) {
  return vreinterpretq_s16_u16(vsubl_high_u8(b, a));
}

// The vertical blend of a row, set up once from its weight w (0 .. 65536).
// Above 32768 the rows trade places, blending from the bottom one by
// 65536 - w (the same bytes: a + ((d * w + 32768) >> 16) equals
// b + ((-d * (65536 - w) + 32768) >> 16) for every d), so that the weight
// u is at most 32768.
struct RowBlend {
  const uint8_t* from;  // the row blended from, and the row blended to
  const uint8_t* to;
  int16x8_t m;  // ScaleDifferences' multiplier of u
  bool even;
};

inline RowBlend MakeRowBlend(const uint8_t* top, const uint8_t* bottom, uint32_t weight) {
  const bool flip = weight > 32768;
  const uint32_t u = flip ? 65536 - weight : weight;
  const bool even = (u & 1) == 0;
  return {flip ? bottom : top, flip ? top : bottom,
          vdupq_n_s16(static_cast<int16_t>(even ? u >> 1 : u)), even};
}

// Sixteen bytes blended from a towards b.
template <bool kEven>
inline uint8x16_t BlendBytes16(uint8x16_t a, uint8x16_t b, int16x8_t m) {
  return AddScaled(a, ScaleDifferences<kEven>(DifferencesLow(a, b), m),
                   ScaleDifferences<kEven>(DifferencesHigh(a, b), m));
}

// Steps of Unit units at 0, Unit, ... while they fit in count, each
// step(i, blend) with blend(a, b) the BlendBytes16 of the row's weight;
// returns the units done.
template <size_t Unit, class Step>
inline size_t BlendSteps(const RowBlend& v, size_t count, const Step& step) {
  auto steps = [&](auto even) {
    const int16x8_t m = v.m;
    auto blend = [m](uint8x16_t a, uint8x16_t b) {
      return BlendBytes16<decltype(even)::value>(a, b, m);
    };
    size_t i = 0;
    for (; i + Unit <= count; i += Unit) step(i, blend);
    return i;
  };
  return v.even ? steps(std::true_type{}) : steps(std::false_type{});
}

// Four 4-byte pixels in the 4-byte layout as 12 bytes of 3-byte pixels:
// byte m of sixteen pixels (48 bytes) is byte 4 (m / 3) + m % 3 of the four
// vectors.
constexpr uint8_t kPack4To3[48] = {0,  1,  2,  4,  5,  6,  8,  9,  10, 12, 13, 14, 16, 17, 18, 20,
                                   21, 22, 24, 25, 26, 28, 29, 30, 32, 33, 34, 36, 37, 38, 40, 41,
                                   42, 44, 45, 46, 48, 49, 50, 52, 53, 54, 56, 57, 58, 60, 61, 62};

// Stores sixteen 4-byte pixels as 48 bytes of 3-byte pixels.
inline void Store16As3(uint8_t* out, uint8x16_t p0, uint8x16_t p1, uint8x16_t p2, uint8x16_t p3) {
  const uint8x16x4_t t = {{p0, p1, p2, p3}};
  vst1q_u8(out, vqtbl4q_u8(t, vld1q_u8(kPack4To3)));
  vst1q_u8(out + 16, vqtbl4q_u8(t, vld1q_u8(kPack4To3 + 16)));
  vst1q_u8(out + 32, vqtbl4q_u8(t, vld1q_u8(kPack4To3 + 32)));
}

// ---- Horizontal resampling: 1-byte samples ----

// Sixteen 16-bit source loads (sample offset and the one after it) of
// entries e[0] .. e[7] as 16-bit lanes.
inline uint16x8_t GatherPairs8(const SampleEntry* e, const uint8_t* src) {
  uint16x8_t x = vdupq_n_u16(static_cast<uint16_t>(Load16(src + e[0].offset)));
  x = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + e[1].offset)), x, 1);
  x = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + e[2].offset)), x, 2);
  x = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + e[3].offset)), x, 3);
  x = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + e[4].offset)), x, 4);
  x = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + e[5].offset)), x, 5);
  x = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + e[6].offset)), x, 6);
  x = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + e[7].offset)), x, 7);
  return x;
}

}  // namespace

void ResampleLinear1Neon(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const SampleEntry* e = table + i;
    const uint8x16_t x0 = vreinterpretq_u8_u16(GatherPairs8(e, src));
    const uint8x16_t x1 = vreinterpretq_u8_u16(GatherPairs8(e + 8, src));
    vst1q_u8(out + i,
             LerpBytes(vuzp1q_u8(x0, x1), vuzp2q_u8(x0, x1), Weights8(e), Weights8(e + 8)));
  }
  if (i < count) ResampleLinearPacked<1, 1>(table + i, chroma, count - i, src, out + i, palette);
}

void ResampleNearest1Neon(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                          const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const SampleEntry* e = table + i;
    uint8x16_t x = vdupq_n_u8(src[e[0].offset]);
    x = vsetq_lane_u8(src[e[1].offset], x, 1);
    x = vsetq_lane_u8(src[e[2].offset], x, 2);
    x = vsetq_lane_u8(src[e[3].offset], x, 3);
    x = vsetq_lane_u8(src[e[4].offset], x, 4);
    x = vsetq_lane_u8(src[e[5].offset], x, 5);
    x = vsetq_lane_u8(src[e[6].offset], x, 6);
    x = vsetq_lane_u8(src[e[7].offset], x, 7);
    x = vsetq_lane_u8(src[e[8].offset], x, 8);
    x = vsetq_lane_u8(src[e[9].offset], x, 9);
    x = vsetq_lane_u8(src[e[10].offset], x, 10);
    x = vsetq_lane_u8(src[e[11].offset], x, 11);
    x = vsetq_lane_u8(src[e[12].offset], x, 12);
    x = vsetq_lane_u8(src[e[13].offset], x, 13);
    x = vsetq_lane_u8(src[e[14].offset], x, 14);
    x = vsetq_lane_u8(src[e[15].offset], x, 15);
    vst1q_u8(out + i, x);
  }
  if (i < count) ResampleNearestPacked<1, 1>(table + i, chroma, count - i, src, out + i, palette);
}

namespace {

// ---- Horizontal resampling: four-channel bodies ----

// Four interpolated 4-byte pixels of entries e[0] .. e[3].
template <class F>
inline uint8x16_t Linear4Pixels(const SampleEntry* e, const F& f) {
  const uint32x4_t q01 =
      vreinterpretq_u32_u64(vcombine_u64(vcreate_u64(f.Pair(e[0])), vcreate_u64(f.Pair(e[1]))));
  const uint32x4_t q23 =
      vreinterpretq_u32_u64(vcombine_u64(vcreate_u64(f.Pair(e[2])), vcreate_u64(f.Pair(e[3]))));
  const uint16x4_t w = Weights4(e);
  const uint16x8_t ww = vzip1q_u16(vcombine_u16(w, w), vcombine_u16(w, w));  // w0 w0 w1 w1 ..
  return LerpBytes(vreinterpretq_u8_u32(vuzp1q_u32(q01, q23)),
                   vreinterpretq_u8_u32(vuzp2q_u32(q01, q23)), vzip1q_u16(ww, ww),
                   vzip2q_u16(ww, ww));
}

template <class F>
inline uint8x16_t Nearest4Pixels(const SampleEntry* e, const F& f) {
  uint32x4_t x = vdupq_n_u32(f.One(e[0]));
  x = vsetq_lane_u32(f.One(e[1]), x, 1);
  x = vsetq_lane_u32(f.One(e[2]), x, 2);
  x = vsetq_lane_u32(f.One(e[3]), x, 3);
  return vreinterpretq_u8_u32(x);
}

// Whole vector steps of a four-channel body into OutBytes-byte pixels;
// returns the number of pixels done.
template <int OutBytes, bool Linear, class F>
int32_t Resample4Channels(const SampleEntry* table, int32_t count, uint8_t* out, const F& f) {
  auto four = [&](const SampleEntry* e) {
    if constexpr (Linear) {
      return Linear4Pixels(e, f);
    } else {
      return Nearest4Pixels(e, f);
    }
  };
  int32_t i = 0;
  if constexpr (OutBytes == 4) {
    for (; i + 4 <= count; i += 4) vst1q_u8(out + 4 * static_cast<size_t>(i), four(table + i));
  } else {
    for (; i + 16 <= count; i += 16) {
      const SampleEntry* e = table + i;
      Store16As3(out + 3 * static_cast<size_t>(i), four(e), four(e + 4), four(e + 8), four(e + 12));
    }
  }
  return i;
}

}  // namespace

#define TRAVEX_RESAMPLE_NEON(name, outBytes, linear, fetch, plain)                        \
  void name##Neon(const SampleEntry* table, const SampleEntry* chroma, int32_t count,     \
                  const uint8_t* src, uint8_t* out, const uint8_t* palette) {             \
    (void)palette;                                                                        \
    const int32_t i = Resample4Channels<outBytes, linear>(table, count, out, fetch);      \
    if (i < count) plain(table + i, chroma, count - i, src, out + (outBytes)*i, palette); \
  }

TRAVEX_RESAMPLE_NEON(ResampleLinear4, 4, true, (Fetch4{src}), (ResampleLinearPacked<4, 4>))
TRAVEX_RESAMPLE_NEON(ResampleNearest4, 4, false, (Fetch4{src}), (ResampleNearestPacked<4, 4>))
TRAVEX_RESAMPLE_NEON(ResampleLinear4To3, 3, true, (Fetch4{src}), (ResampleLinearPacked<4, 3>))
TRAVEX_RESAMPLE_NEON(ResampleNearest4To3, 3, false, (Fetch4{src}), (ResampleNearestPacked<4, 3>))
TRAVEX_RESAMPLE_NEON(ResampleLinear3, 3, true, (Fetch3{src}), (ResampleLinearPacked<3, 3>))
TRAVEX_RESAMPLE_NEON(ResampleNearest3, 3, false, (Fetch3{src}), (ResampleNearestPacked<3, 3>))
TRAVEX_RESAMPLE_NEON(ResampleLinearPal4, 4, true, (FetchPalette{src, palette}),
                     (ResampleLinearPalette<4>))
TRAVEX_RESAMPLE_NEON(ResampleNearestPal4, 4, false, (FetchPalette{src, palette}),
                     (ResampleNearestPalette<4>))
TRAVEX_RESAMPLE_NEON(ResampleLinearPal3, 3, true, (FetchPalette{src, palette}),
                     (ResampleLinearPalette<3>))
TRAVEX_RESAMPLE_NEON(ResampleNearestPal3, 3, false, (FetchPalette{src, palette}),
                     (ResampleNearestPalette<3>))

#undef TRAVEX_RESAMPLE_NEON

namespace {

// ---- Horizontal resampling through a per-call plan ----

// A chunk's plan as the NEON row uses it: the plan's shuffle of each run
// (take[r], lanes of L and H byte pairs), and per run the multiplier of the
// differences H - L of its 8 lanes: for even weights the weight times the
// factor of H, over 2, for a rounding doubling multiply; otherwise the
// weight, the factor (1, or 2 for weight 32768) in factor[r].
struct PlannedVectors {
  uint8x16_t take[4];
  int16x8_t scale[4];
  int16x8_t factor[4];
};

template <bool kUnitFactors, bool kEvenWeights>
inline void LoadRunVectors(PlannedVectors* v, const ResampleChunk& c, const int8_t* factors,
                           int run) {
  const int32_t slot = RunSlot(run);
  v->take[run] = vld1q_u8(c.take + 16 * slot);
  const uint16x8_t w = vreinterpretq_u16_s16(vld1q_s16(c.weight + 8 * slot));
  // The factor of H, the high byte of each lane's pair (0 past the row's
  // end, where the weight is 0 as well).
  const uint16x8_t f = kUnitFactors
                           ? vdupq_n_u16(1)
                           : vshrq_n_u16(vreinterpretq_u16_s8(vld1q_s8(factors + 16 * slot)), 8);
  v->factor[run] = vreinterpretq_s16_u16(f);
  // The weight times the factor is at most 32768, its half a positive
  // 16-bit number.
  v->scale[run] =
      vreinterpretq_s16_u16(kEvenWeights ? vshrq_n_u16(kUnitFactors ? w : vmulq_u16(w, f), 1) : w);
}

template <bool kUnitFactors, bool kEvenWeights>
inline PlannedVectors LoadPlannedVectors(const ResamplePlan& plan, int32_t k) {
  const ResampleChunk& c = plan.chunks[k];
  const int8_t* factors = plan.factors + 64 * static_cast<size_t>(k);
  PlannedVectors v;
  LoadRunVectors<kUnitFactors, kEvenWeights>(&v, c, factors, 0);
  LoadRunVectors<kUnitFactors, kEvenWeights>(&v, c, factors, 1);
  LoadRunVectors<kUnitFactors, kEvenWeights>(&v, c, factors, 2);
  LoadRunVectors<kUnitFactors, kEvenWeights>(&v, c, factors, 3);
  return v;
}

// (d * f * w + 32768) >> 16 of the 8 differences d of run r: the factor
// is in the multiplier for even weights, and multiplies d otherwise.
template <bool kUnitFactors, bool kEvenWeights>
inline int16x8_t ScaleRun(const PlannedVectors& v, int run, int16x8_t d) {
  if constexpr (!kUnitFactors && !kEvenWeights) d = vmulq_s16(d, v.factor[run]);
  return ScaleDifferences<kEvenWeights>(d, v.scale[run]);
}

// Output bytes 16h .. 16h + 15 of a chunk from the windows of its runs 2h
// and 2h + 1: each run's L and H pairs looked up in its window, the L and
// the H bytes of both runs gathered, and L plus the scaled difference.
template <bool kUnitFactors, bool kEvenWeights>
inline uint8x16_t PlannedHalf(const PlannedVectors& v, int h, const uint8_t* first,
                              const uint8_t* second) {
  const uint8x16_t x0 = vqtbl1q_u8(vld1q_u8(first), v.take[2 * h]);
  const uint8x16_t x1 = vqtbl1q_u8(vld1q_u8(second), v.take[2 * h + 1]);
  const uint8x16_t l = vuzp1q_u8(x0, x1), x = vuzp2q_u8(x0, x1);
  return AddScaled(l, ScaleRun<kUnitFactors, kEvenWeights>(v, 2 * h, DifferencesLow(l, x)),
                   ScaleRun<kUnitFactors, kEvenWeights>(v, 2 * h + 1, DifferencesHigh(l, x)));
}

// The 32 output bytes of a chunk whose runs read the windows at w[0 .. 3].
template <bool kUnitFactors, bool kEvenWeights>
inline void StorePlannedChunk(uint8_t* to, const PlannedVectors& v, const uint8_t* const* w) {
  // (The halves are named first: some compilers' NEON loads and stores are
  // macros, which a template argument list would split.)
  const uint8x16_t low = PlannedHalf<kUnitFactors, kEvenWeights>(v, 0, w[0], w[1]);
  const uint8x16_t high = PlannedHalf<kUnitFactors, kEvenWeights>(v, 1, w[2], w[3]);
  vst1q_u8(to, low);
  vst1q_u8(to + 16, high);
}

// (Where the chunk reads one window, the four are the same and loaded
// once.)
template <bool kUnitFactors, bool kEvenWeights, bool kOneWindow>
[[gnu::always_inline]] inline void StorePlannedChunk(uint8_t* to, const ResamplePlan& plan,
                                                     int32_t k, const uint8_t* src) {
  const int32_t* base = plan.bases + 4 * static_cast<size_t>(k);
  const uint8_t* const w0 = src + base[0];
  const uint8_t* const w[4] = {w0, kOneWindow ? w0 : src + base[1], kOneWindow ? w0 : src + base[2],
                               kOneWindow ? w0 : src + base[3]};
  StorePlannedChunk<kUnitFactors, kEvenWeights>(
      to, LoadPlannedVectors<kUnitFactors, kEvenWeights>(plan, k), w);
}

// Chunks from .. to - 1, each loading its own vectors.
template <bool kUnitFactors, bool kEvenWeights, bool kOneWindow>
void PlannedRange(const ResamplePlan& plan, const uint8_t* src, uint8_t* out, int32_t from,
                  int32_t to) {
  for (int32_t k = from; k < to; ++k) {
    StorePlannedChunk<kUnitFactors, kEvenWeights, kOneWindow>(
        out + kChunkBytes * static_cast<size_t>(k), plan, k, src);
  }
}

// Chunks from .. to - 1 of the steady run: one chunk's vectors throughout,
// the windows moving on by the stride.
template <bool kUnitFactors, bool kEvenWeights, bool kOneWindow>
void SteadyRange(const ResamplePlan& plan, const uint8_t* src, uint8_t* out, int32_t from,
                 int32_t to) {
  const PlannedVectors v = LoadPlannedVectors<kUnitFactors, kEvenWeights>(plan, from);
  const int32_t* base = plan.bases + 4 * static_cast<size_t>(from);
  const ptrdiff_t b0 = base[0];
  const ptrdiff_t b1 = kOneWindow ? b0 : base[1];
  const ptrdiff_t b2 = kOneWindow ? b0 : base[2];
  const ptrdiff_t b3 = kOneWindow ? b0 : base[3];
  const ptrdiff_t stride = plan.steadyStride;
  ptrdiff_t at = 0;
  for (int32_t k = from; k < to; ++k, at += stride) {
    const uint8_t* const w[4] = {src + (b0 + at), src + (b1 + at), src + (b2 + at),
                                 src + (b3 + at)};
    StorePlannedChunk<kUnitFactors, kEvenWeights>(out + kChunkBytes * static_cast<size_t>(k), v, w);
  }
}

// The whole chunks of a row: the steady run, if long enough, between the
// chunks before and after it.
template <bool kUnitFactors, bool kEvenWeights, bool kOneWindow>
void WholeChunks(const ResamplePlan& plan, const uint8_t* src, uint8_t* out, int32_t whole) {
  const int32_t first = plan.steadyFirst < whole ? plan.steadyFirst : whole;
  const int32_t end = plan.steadyEnd < whole ? plan.steadyEnd : whole;
  if (end - first >= kSteadyRunAtLeast) {
    PlannedRange<kUnitFactors, kEvenWeights, kOneWindow>(plan, src, out, 0, first);
    SteadyRange<kUnitFactors, kEvenWeights, kOneWindow>(plan, src, out, first, end);
    PlannedRange<kUnitFactors, kEvenWeights, kOneWindow>(plan, src, out, end, whole);
  } else {
    PlannedRange<kUnitFactors, kEvenWeights, kOneWindow>(plan, src, out, 0, whole);
  }
}

template <bool kUnitFactors, bool kEvenWeights>
void PlannedChunks(const ResamplePlan& plan, const uint8_t* src, uint8_t* out) {
  const int32_t whole = plan.bytes / kChunkBytes;
  if (plan.oneWindow) {
    WholeChunks<kUnitFactors, kEvenWeights, true>(plan, src, out, whole);
  } else {
    WholeChunks<kUnitFactors, kEvenWeights, false>(plan, src, out, whole);
  }
  const int32_t rest = plan.bytes - whole * kChunkBytes;
  if (rest > 0) {
    uint8_t last[kChunkBytes];
    StorePlannedChunk<kUnitFactors, kEvenWeights, false>(last, plan, whole, src);
    std::memcpy(out + kChunkBytes * static_cast<size_t>(whole), last, static_cast<size_t>(rest));
  }
}

}  // namespace

// Planned resampling, a chunk per step; the last, partial chunk through a
// buffer. Rows too short for a window go byte by byte.
void ResamplePlannedNeon(const ResamplePlan& plan, const uint8_t* src, uint8_t* out) {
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

namespace {

// ---- Horizontal resampling: packed 4:2:2 ----

// Byte shuffles that assemble four output pairs of a 4:2:2 layout (luma of
// pixel j at byte 2j + Y, U and V of pair k at 4k + U and 4k + V).
template <int Y, int U, int V>
struct Shuffles422 {
  // Linear: from the four vectors {even luma loads, odd luma loads, chroma
  // loads at the offset, chroma loads at the pair after it}, each a 4-byte
  // load per pair; a luma load at pixel offset holds sample a at byte Y and
  // b at byte Y + 2.
  uint8_t a[16], b[16];
  // The 16-bit weight of each output byte, from {8 luma weights, 4 chroma
  // weights}, as byte indices: low and high 8 output bytes.
  uint8_t wLo[16], wHi[16];
  // Nearest: from {8 luma loads of 2 bytes, 4 chroma loads of 4 bytes}.
  uint8_t nearest[16];

  constexpr Shuffles422() : a(), b(), wLo(), wHi(), nearest() {
    for (int m = 0; m < 4; ++m) {
      const int o = 4 * m;
      a[o + Y] = static_cast<uint8_t>(o + Y);
      b[o + Y] = static_cast<uint8_t>(o + Y + 2);
      a[o + Y + 2] = static_cast<uint8_t>(16 + o + Y);
      b[o + Y + 2] = static_cast<uint8_t>(16 + o + Y + 2);
      a[o + U] = static_cast<uint8_t>(32 + o + U);
      b[o + U] = static_cast<uint8_t>(48 + o + U);
      a[o + V] = static_cast<uint8_t>(32 + o + V);
      b[o + V] = static_cast<uint8_t>(48 + o + V);
      int source[4] = {};  // 16-bit weight index of output bytes o .. o + 3
      source[Y] = 2 * m;
      source[Y + 2] = 2 * m + 1;
      source[U] = 8 + m;
      source[V] = 8 + m;
      for (int c = 0; c < 4; ++c) {
        uint8_t* w = (o + c < 8) ? wLo : wHi;
        const int t = (o + c) & 7;
        w[2 * t] = static_cast<uint8_t>(2 * source[c]);
        w[2 * t + 1] = static_cast<uint8_t>(2 * source[c] + 1);
      }
      nearest[o + Y] = static_cast<uint8_t>(2 * (2 * m) + Y);
      nearest[o + Y + 2] = static_cast<uint8_t>(2 * (2 * m + 1) + Y);
      nearest[o + U] = static_cast<uint8_t>(16 + o + U);
      nearest[o + V] = static_cast<uint8_t>(16 + o + V);
    }
  }
};

template <int Y, int U, int V>
constexpr Shuffles422<Y, U, V> kShuffles422{};

template <class F>
inline uint32x4_t Dwords4(F f) {
  uint32x4_t x = vdupq_n_u32(f(0));
  x = vsetq_lane_u32(f(1), x, 1);
  x = vsetq_lane_u32(f(2), x, 2);
  x = vsetq_lane_u32(f(3), x, 3);
  return x;
}

// Four 4:2:2 pairs at a time. Each sample pair comes from one 4-byte load:
// a luma load at pixel offset holds pixels offset and offset + 1, both of
// which the plain version reads; the chroma of the pair after its own is
// loaded only when the weight is not 0, as the plain version does.
template <int Y, int U, int V>
void ResampleLinear422Neon(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                           const uint8_t* src, uint8_t* out, const uint8_t* palette,
                           ResampleRowFn plain) {
  const Shuffles422<Y, U, V>& s = kShuffles422<Y, U, V>;
  const uint8x16_t ia = vld1q_u8(s.a), ib = vld1q_u8(s.b);
  const uint8x16_t iwLo = vld1q_u8(s.wLo), iwHi = vld1q_u8(s.wHi);
  const int32_t pairs = count >> 1;
  int32_t k = 0;
  for (; k + 4 <= pairs; k += 4) {
    const SampleEntry* l = luma + 2 * k;
    const SampleEntry* c = chroma + k;
    uint8x16x4_t t;
    t.val[0] = vreinterpretq_u8_u32(
        Dwords4([&](int m) { return Load32(src + 2 * size_t{l[2 * m].offset}); }));
    t.val[1] = vreinterpretq_u8_u32(
        Dwords4([&](int m) { return Load32(src + 2 * size_t{l[2 * m + 1].offset}); }));
    t.val[2] =
        vreinterpretq_u8_u32(Dwords4([&](int m) { return Load32(src + 4 * size_t{c[m].offset}); }));
    t.val[3] = vreinterpretq_u8_u32(Dwords4(
        [&](int m) { return Load32(src + 4 * (size_t{c[m].offset} + size_t{c[m].weight != 0})); }));
    const uint8x16x2_t w = {{vreinterpretq_u8_u16(Weights8(l)),
                             vreinterpretq_u8_u16(vcombine_u16(Weights4(c), vdup_n_u16(0)))}};
    vst1q_u8(
        out + 4 * static_cast<size_t>(k),
        LerpBytes(vqtbl4q_u8(t, ia), vqtbl4q_u8(t, ib), vreinterpretq_u16_u8(vqtbl2q_u8(w, iwLo)),
                  vreinterpretq_u16_u8(vqtbl2q_u8(w, iwHi))));
  }
  if (2 * k < count) plain(luma + 2 * k, chroma + k, count - 2 * k, src, out + 4 * k, palette);
}

// Four 4:2:2 pairs at a time: a 2-byte load per luma sample (its pixel)
// and a 4-byte load per chroma pair, shuffled into place.
template <int Y, int U, int V>
void ResampleNearest422Neon(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                            const uint8_t* src, uint8_t* out, const uint8_t* palette,
                            ResampleRowFn plain) {
  const uint8_t* const nearest = kShuffles422<Y, U, V>.nearest;
  const uint8x16_t index = vld1q_u8(nearest);
  const int32_t pairs = count >> 1;
  int32_t k = 0;
  for (; k + 4 <= pairs; k += 4) {
    const SampleEntry* l = luma + 2 * k;
    const SampleEntry* c = chroma + k;
    uint16x8_t y = vdupq_n_u16(static_cast<uint16_t>(Load16(src + 2 * size_t{l[0].offset})));
    y = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + 2 * size_t{l[1].offset})), y, 1);
    y = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + 2 * size_t{l[2].offset})), y, 2);
    y = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + 2 * size_t{l[3].offset})), y, 3);
    y = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + 2 * size_t{l[4].offset})), y, 4);
    y = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + 2 * size_t{l[5].offset})), y, 5);
    y = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + 2 * size_t{l[6].offset})), y, 6);
    y = vsetq_lane_u16(static_cast<uint16_t>(Load16(src + 2 * size_t{l[7].offset})), y, 7);
    const uint8x16x2_t t = {{vreinterpretq_u8_u16(y), vreinterpretq_u8_u32(Dwords4([&](int m) {
                               return Load32(src + 4 * size_t{c[m].offset});
                             }))}};
    vst1q_u8(out + 4 * static_cast<size_t>(k), vqtbl2q_u8(t, index));
  }
  if (2 * k < count) plain(luma + 2 * k, chroma + k, count - 2 * k, src, out + 4 * k, palette);
}

}  // namespace

void ResampleLinearYUYVNeon(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                            const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  ResampleLinear422Neon<0, 1, 3>(luma, chroma, count, src, out, palette, ResampleLinearYUYV);
}

void ResampleLinearUYVYNeon(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                            const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  ResampleLinear422Neon<1, 0, 2>(luma, chroma, count, src, out, palette, ResampleLinearUYVY);
}

void ResampleNearestYUYVNeon(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                             const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  ResampleNearest422Neon<0, 1, 3>(luma, chroma, count, src, out, palette, ResampleNearestYUYV);
}

void ResampleNearestUYVYNeon(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                             const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  ResampleNearest422Neon<1, 0, 2>(luma, chroma, count, src, out, palette, ResampleNearestUYVY);
}

namespace {

// ---- Vertical stage ----

void BlendBytesNeon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                    size_t bytes) {
  const RowBlend v = MakeRowBlend(top, bottom, weight);
  size_t i = BlendSteps<16>(v, bytes, [&](size_t at, auto blend) {
    vst1q_u8(out + at, blend(vld1q_u8(v.from + at), vld1q_u8(v.to + at)));
  });
  for (; i < bytes; ++i) out[i] = LerpByte(top[i], bottom[i], weight);
}

void CopyBytesNeon(uint8_t* out, const uint8_t* in, size_t bytes) {
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    const uint8x16_t a = vld1q_u8(in + i), b = vld1q_u8(in + i + 16);
    vst1q_u8(out + i, a);
    vst1q_u8(out + i + 16, b);
  }
  if (i + 16 <= bytes) {
    vst1q_u8(out + i, vld1q_u8(in + i));
    i += 16;
  }
  for (; i < bytes; ++i) out[i] = in[i];
}

}  // namespace

template <int K>
void BlendSameLayoutNeon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                         int32_t count) {
  if (count > 0) BlendBytesNeon(out, top, bottom, weight, static_cast<size_t>(count) * K);
}

template TRAVEX_DECL_BLEND_FN(BlendSameLayoutNeon<1>);
template TRAVEX_DECL_BLEND_FN(BlendSameLayoutNeon<2>);
template TRAVEX_DECL_BLEND_FN(BlendSameLayoutNeon<3>);
template TRAVEX_DECL_BLEND_FN(BlendSameLayoutNeon<4>);

template <int K>
void CopySameLayoutNeon(uint8_t* out, const uint8_t* row, int32_t count) {
  if (count > 0) CopyBytesNeon(out, row, static_cast<size_t>(count) * K);
}

template TRAVEX_DECL_WIDEN_FN(CopySameLayoutNeon<1>);
template TRAVEX_DECL_WIDEN_FN(CopySameLayoutNeon<2>);
template TRAVEX_DECL_WIDEN_FN(CopySameLayoutNeon<3>);
template TRAVEX_DECL_WIDEN_FN(CopySameLayoutNeon<4>);

namespace {

// Sixteen pixels at a time, the channels apart: 3-byte rows load as three
// planes, grey rows as one, and the output stores interleave them again with
// alpha 255 where the output has a fourth byte. Alpha is never blended.

}  // namespace

void BlendRows3To4Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                       int32_t count) {
  const RowBlend v = MakeRowBlend(top, bottom, weight);
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  const size_t i = BlendSteps<16>(v, n, [&](size_t at, auto blend) {
    const uint8x16x3_t t = vld3q_u8(v.from + 3 * at), b = vld3q_u8(v.to + 3 * at);
    const uint8x16x4_t r = {{blend(t.val[0], b.val[0]), blend(t.val[1], b.val[1]),
                             blend(t.val[2], b.val[2]), vdupq_n_u8(255)}};
    vst4q_u8(out + 4 * at, r);
  });
  if (i < n)
    BlendRows<3, 4>(out + 4 * i, top + 3 * i, bottom + 3 * i, weight,
                    count - static_cast<int32_t>(i));
}

void BlendRows1To4Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                       int32_t count) {
  const RowBlend v = MakeRowBlend(top, bottom, weight);
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  const size_t i = BlendSteps<16>(v, n, [&](size_t at, auto blend) {
    const uint8x16_t g = blend(vld1q_u8(v.from + at), vld1q_u8(v.to + at));
    const uint8x16x4_t r = {{g, g, g, vdupq_n_u8(255)}};
    vst4q_u8(out + 4 * at, r);
  });
  if (i < n)
    BlendRows<1, 4>(out + 4 * i, top + i, bottom + i, weight, count - static_cast<int32_t>(i));
}

void BlendRows1To3Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                       int32_t count) {
  const RowBlend v = MakeRowBlend(top, bottom, weight);
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  const size_t i = BlendSteps<16>(v, n, [&](size_t at, auto blend) {
    const uint8x16_t g = blend(vld1q_u8(v.from + at), vld1q_u8(v.to + at));
    const uint8x16x3_t r = {{g, g, g}};
    vst3q_u8(out + 3 * at, r);
  });
  if (i < n)
    BlendRows<1, 3>(out + 3 * i, top + i, bottom + i, weight, count - static_cast<int32_t>(i));
}

namespace {

// The blend at weight 32768 is the rounding average of the two rows.

void AverageBytesNeon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, size_t bytes) {
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    vst1q_u8(out + i, vrhaddq_u8(vld1q_u8(top + i), vld1q_u8(bottom + i)));
  }
  for (; i < bytes; ++i) out[i] = static_cast<uint8_t>((top[i] + bottom[i] + 1) >> 1);
}

}  // namespace

template <int K>
void AverageSameLayoutNeon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t count) {
  if (count > 0) AverageBytesNeon(out, top, bottom, static_cast<size_t>(count) * K);
}

template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutNeon<1>);
template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutNeon<2>);
template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutNeon<3>);
template TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutNeon<4>);

void AverageRows3To4Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const uint8x16x3_t t = vld3q_u8(top + 3 * i), b = vld3q_u8(bottom + 3 * i);
    const uint8x16x4_t r = {{vrhaddq_u8(t.val[0], b.val[0]), vrhaddq_u8(t.val[1], b.val[1]),
                             vrhaddq_u8(t.val[2], b.val[2]), vdupq_n_u8(255)}};
    vst4q_u8(out + 4 * i, r);
  }
  if (i < count) AverageRows<3, 4>(out + 4 * i, top + 3 * i, bottom + 3 * i, count - i);
}

void AverageRows1To4Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const uint8x16_t g = vrhaddq_u8(vld1q_u8(top + i), vld1q_u8(bottom + i));
    const uint8x16x4_t r = {{g, g, g, vdupq_n_u8(255)}};
    vst4q_u8(out + 4 * i, r);
  }
  if (i < count) AverageRows<1, 4>(out + 4 * i, top + i, bottom + i, count - i);
}

void AverageRows1To3Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const uint8x16_t g = vrhaddq_u8(vld1q_u8(top + i), vld1q_u8(bottom + i));
    const uint8x16x3_t r = {{g, g, g}};
    vst3q_u8(out + 3 * i, r);
  }
  if (i < count) AverageRows<1, 3>(out + 3 * i, top + i, bottom + i, count - i);
}

void WidenRow3To4Neon(uint8_t* out, const uint8_t* row, int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const uint8x16x3_t t = vld3q_u8(row + 3 * i);
    const uint8x16x4_t r = {{t.val[0], t.val[1], t.val[2], vdupq_n_u8(255)}};
    vst4q_u8(out + 4 * i, r);
  }
  if (i < count) WidenRow<3, 4>(out + 4 * i, row + 3 * i, count - i);
}

void WidenRow1To4Neon(uint8_t* out, const uint8_t* row, int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const uint8x16_t g = vld1q_u8(row + i);
    const uint8x16x4_t r = {{g, g, g, vdupq_n_u8(255)}};
    vst4q_u8(out + 4 * i, r);
  }
  if (i < count) WidenRow<1, 4>(out + 4 * i, row + i, count - i);
}

void WidenRow1To3Neon(uint8_t* out, const uint8_t* row, int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const uint8x16_t g = vld1q_u8(row + i);
    const uint8x16x3_t r = {{g, g, g}};
    vst3q_u8(out + 3 * i, r);
  }
  if (i < count) WidenRow<1, 3>(out + 3 * i, row + i, count - i);
}

}  // namespace travex
