// NEON versions of the row pre-filters: [1 2 1] smoothing and in-place 2:1
// halving. Each gives exactly the bytes of its plain version, reads only
// the samples the plain version reads and writes only the samples it
// writes; row edges and remainders too short for a vector step are done
// with plain code.
//
// Smoothing works on bytes: (a + 2b + c + 2) >> 2 is the rounding average
// of b and the truncating average of a and c.
//
// Halving works in 16-bit lanes: 16 c + 9 (m1 + p1) - m3 - p3 + 15 lies
// in -495 .. 8685, and the saturating narrowing to bytes is the clamp.
// Output j reads inputs 2j - 3 .. 2j + 3, so once outputs 0, 1 and 2 are
// stored (from a copy of input 1, which output 2 still needs after output 1
// has overwritten it), a vector step for outputs j .. j + n - 1 with j >= 3
// loads everything it needs before it stores, and stores only below the
// inputs later steps read.
#include "scale/arm/rows_neon.h"

#include "cpu/cpu.h"

#include <arm_neon.h>

#include <cstddef>
#include <cstring>

#include "scale/filter_frames.h"
#include "scale/halve_channel.h"
#include "scale/halve_pair.h"
#include "scale/row_filters.h"

namespace travex {
namespace {

// [1 2 1]/4 of 16 bytes around b.
inline uint8x16_t Tap3Bytes(uint8x16_t a, uint8x16_t b, uint8x16_t c) {
  return vrhaddq_u8(vhaddq_u8(a, c), b);
}

// The half-band tap over 32 of 8 bytes, clamped to bytes: the sum formed
// by widening adds and multiply-adds in unsigned 16-bit lanes, whose
// wrap-around is the signed value, then shifted with rounding and narrowed
// with saturation. The rounding adds 16 where the tap adds 15: the outer
// sum enters inverted, -outer - 1, and each multiply-add accumulates onto a
// value no longer needed.
inline uint16x8_t Tap7Sum(uint16x8_t inner, uint16x8_t outer) {
  return vmlaq_n_u16(vmvnq_u16(outer), inner, 9);
}

inline uint8x8_t Tap7Bytes8(uint8x8_t m3, uint8x8_t m1, uint8x8_t c, uint8x8_t p1, uint8x8_t p3) {
  const uint16x8_t v = vmlal_u8(Tap7Sum(vaddl_u8(m1, p1), vaddl_u8(m3, p3)), c, vdup_n_u8(16));
  return vqrshrun_n_s16(vreinterpretq_s16_u16(v), 5);
}

inline uint8x16_t Tap7Bytes(uint8x16_t m3, uint8x16_t m1, uint8x16_t c, uint8x16_t p1,
                            uint8x16_t p3) {
  const uint8x8_t lo = Tap7Bytes8(vget_low_u8(m3), vget_low_u8(m1), vget_low_u8(c), vget_low_u8(p1),
                                  vget_low_u8(p3));
  const uint16x8_t v =
      vmlal_high_u8(Tap7Sum(vaddl_high_u8(m1, p1), vaddl_high_u8(m3, p3)), c, vdupq_n_u8(16));
  return vqrshrun_high_n_s16(lo, vreinterpretq_s16_u16(v), 5);
}

// Bytes from .. to - 1 of out as the smoothing of in, each byte with the
// neighbours stride bytes either side.
void SmoothBytes(uint8_t* out, const uint8_t* in, size_t stride, size_t from, size_t to) {
  size_t i = from;
  for (; i + 16 <= to; i += 16) {
    vst1q_u8(out + i,
             Tap3Bytes(vld1q_u8(in + i - stride), vld1q_u8(in + i), vld1q_u8(in + i + stride)));
  }
  for (; i < to; ++i) out[i] = Tap3(in[i - stride], in[i], in[i + stride]);
}

// Pairs k .. k+3 of a 4:2:2 row: luma bytes smoothed with the bytes 2
// away, chroma bytes with those 4 away.
template <int kY>
inline void Smooth422Step(uint8_t* out, const uint8_t* in, int32_t k) {
  const uint8x16_t lumaMask =
      vreinterpretq_u8_u16(vdupq_n_u16(kY == 0 ? 0x00FF : static_cast<uint16_t>(0xFF00)));
  const uint8_t* p = in + 4 * static_cast<size_t>(k);
  const uint8x16_t b = vld1q_u8(p);
  const uint8x16_t luma = Tap3Bytes(vld1q_u8(p - 2), b, vld1q_u8(p + 2));
  const uint8x16_t chroma = Tap3Bytes(vld1q_u8(p - 4), b, vld1q_u8(p + 4));
  vst1q_u8(out + 4 * static_cast<size_t>(k), vbslq_u8(lumaMask, luma, chroma));
}

// Outputs 0, 1 and 2 of the halving of a row of K-byte samples read from
// in into out, stored after all three of a channel are computed, so that
// out may be in. The row holds at least 8 samples.
template <int K>
void HalveHead(uint8_t* out, const uint8_t* in) {
  for (int c = 0; c < K; ++c) {
    auto at = [in, c](int32_t i) { return static_cast<int32_t>(in[i * K + c]); };
    const int32_t s1 = at(1);
    const uint8_t out0 = static_cast<uint8_t>((3 * at(0) + s1 + 2) >> 2);
    const uint8_t out1 = Tap3(s1, at(2), at(3));
    const uint8_t out2 = Tap7(s1, at(3), at(4), at(5), at(7));
    out[c] = out0;
    out[K + c] = out1;
    out[2 * K + c] = out2;
  }
}

// Outputs j .. (length >> 1) - 1 (j >= 3) of the halving of in, plain,
// into out (out - K * j in place: no output overwrites a sample a later
// one reads). No input read here lies past the last sample, so none is
// clamped.
template <int K>
void HalveTail(uint8_t* out, const uint8_t* in, int32_t length, int32_t j) {
  const int32_t h = length >> 1;
  for (int c = 0; c < K; ++c) {
    auto at = [in, c](int32_t i) { return static_cast<int32_t>(in[i * K + c]); };
    for (int32_t i = j; i < h - 1; ++i) {
      out[(i - j) * K + c] =
          Tap7(at(2 * i - 3), at(2 * i - 1), at(2 * i), at(2 * i + 1), at(2 * i + 3));
    }
    const int32_t m = 2 * (h - 1);
    out[(h - 1 - j) * K + c] = Tap3(at(m - 1), at(m), at(m + 1));
  }
}

// Outputs j .. j+15 of a 1-byte row, from bytes 2j - 3 .. 2j + 33: the odd
// bytes of loads at 2j - 4, 2j - 2, 2j and 2j + 2 are the outer and inner
// neighbours, the even bytes of the load at 2j the centres.
inline void Halve1Step(uint8_t* row, int32_t j) {
  const uint8_t* p = row + 2 * static_cast<size_t>(j);
  const uint8x16x2_t a = vld2q_u8(p - 4), b = vld2q_u8(p - 2), c = vld2q_u8(p), d = vld2q_u8(p + 2);
  vst1q_u8(row + j, Tap7Bytes(a.val[1], b.val[1], c.val[0], c.val[1], d.val[1]));
}

// Outputs j .. j+3 of a 4-byte row, from samples 2j - 3 .. 2j + 9: even and
// odd samples of pairs of loads picked apart.
inline uint8x16_t Halve4Outputs(const uint8_t* row, int32_t j) {
  const uint8_t* p = row + 8 * static_cast<size_t>(j);
  auto load = [p](int32_t sample) { return vreinterpretq_u32_u8(vld1q_u8(p + 4 * sample)); };
  const uint32x4_t a = load(-4), b = load(-2), c = load(0), d = load(2), e = load(4), f = load(6);
  auto odd = [](uint32x4_t x, uint32x4_t y) { return vreinterpretq_u8_u32(vuzp2q_u32(x, y)); };
  const uint8x16_t centre = vreinterpretq_u8_u32(vuzp1q_u32(c, e));
  return Tap7Bytes(odd(a, c), odd(b, d), centre, odd(c, e), odd(d, f));
}

// Halve4Outputs along a row from output j, reading one sample further
// (samples 2j - 3 .. 2j + 10 at each step): loads of eight samples from
// 2j - 3, 2j - 1, 2j + 1 and 2j + 3, each picked apart into even and odd
// samples as it loads and moving on by a step of four outputs.
struct Halve4Loads {
  const uint32_t *m, *c, *e, *f;

  Halve4Loads(const uint8_t* row, int32_t j)
      : m(reinterpret_cast<const uint32_t*>(row) + 2 * static_cast<size_t>(j) - 3),
        c(m + 2),
        e(m + 4),
        f(m + 6) {}

  uint8x16_t Next() {
    const uint32x4x2_t a = vld2q_u32(m), b = vld2q_u32(c), x = vld2q_u32(e), y = vld2q_u32(f);
    m += 8;
    c += 8;
    e += 8;
    f += 8;
    return Tap7Bytes(vreinterpretq_u8_u32(a.val[0]), vreinterpretq_u8_u32(b.val[0]),
                     vreinterpretq_u8_u32(b.val[1]), vreinterpretq_u8_u32(x.val[0]),
                     vreinterpretq_u8_u32(y.val[0]));
  }
};

inline void Halve4Step(uint8_t* row, int32_t j) {
  vst1q_u8(row + 4 * static_cast<size_t>(j), Halve4Loads(row, j).Next());
}

// Outputs j .. j+7 of a 4-byte row, from samples 2j - 3 .. 2j + 17, as the
// even outputs j, j + 2, .. and the odd ones: two loads of sixteen samples
// from 2j - 3 and 2j + 1 spread over four vectors, each holding every
// fourth sample, give every tap but the outer right one of the odd
// outputs, the first vector of the second load moved on by one sample.
inline uint8x16x2_t Halve8Outputs(const uint8_t* row, int32_t j) {
  const uint32_t* p = reinterpret_cast<const uint32_t*>(row) + 2 * static_cast<size_t>(j) - 3;
  const uint32x4x4_t a = vld4q_u32(p), b = vld4q_u32(p + 4);
  const uint32x4_t last = vextq_u32(b.val[0], vld1q_dup_u32(p + 20), 1);
  auto bytes = [](uint32x4_t x) { return vreinterpretq_u8_u32(x); };
  const uint8x16x2_t r = {
      {Tap7Bytes(bytes(a.val[0]), bytes(a.val[2]), bytes(a.val[3]), bytes(b.val[0]),
                 bytes(b.val[2])),
       Tap7Bytes(bytes(a.val[2]), bytes(b.val[0]), bytes(b.val[1]), bytes(b.val[2]), bytes(last))}};
  return r;
}

// Stores outputs j .. j+7 from their even and odd outputs.
inline void Store8Outputs(uint8_t* out, int32_t j, uint8x16x2_t x) {
  const uint32x4x2_t w = {{vreinterpretq_u32_u8(x.val[0]), vreinterpretq_u32_u8(x.val[1])}};
  vst2q_u32(reinterpret_cast<uint32_t*>(out) + static_cast<size_t>(j), w);
}

// Outputs 0, 1, 2 and (length >> 1) - 1 of the halving of a 4-byte row of
// at least 16 samples, at edges[0 .. 11] and edges[12 .. 15].
inline uint8x16_t Halve4Edges(const uint8_t* in, int32_t length) {
  uint8_t edges[16];
  HalveHead<4>(edges, in);
  const int32_t m = 2 * ((length >> 1) - 1);
  for (int c = 0; c < 4; ++c) {
    edges[12 + c] = Tap3(in[4 * (m - 1) + c], in[4 * m + c], in[4 * (m + 1) + c]);
  }
  return vld1q_u8(edges);
}

// Rows of at least this many samples are halved out of place in whole
// vector steps, the last moved back to end at output (length >> 1) - 2.
constexpr int32_t kMinLongRow = 16;

// Outputs 3 .. of HalveLong4 in steps of eight while they are middle
// outputs; returns the first output left. (Out of line: short rows, which
// take none, need no room for its registers.)
template <int kRows>
[[gnu::noinline]] int32_t Halve8Steps(uint8_t* out, const uint8_t* const* rows, int32_t h) {
  const uint8_t* const top = rows[0];
  const uint8_t* const bottom = rows[kRows - 1];
  int32_t j = 3;
  for (; j + 9 <= h; j += 8) {
    const uint8x16x2_t t = Halve8Outputs(top, j);
    if constexpr (kRows == 1) {
      Store8Outputs(out, j, t);
    } else {
      const uint8x16x2_t b = Halve8Outputs(bottom, j);
      Store8Outputs(out, j, {{vrhaddq_u8(t.val[0], b.val[0]), vrhaddq_u8(t.val[1], b.val[1])}});
    }
  }
  return j;
}

// The out-of-place halving of one row of at least kMinLongRow samples, or
// of two averaged: the ld2 steps while their loads stay in the row (j up
// to h - 6), then the shorter loads of Halve4Outputs at h - 5; the
// edge outputs plain.
template <int kRows>
void HalveLong4(uint8_t* out, const uint8_t* const* rows, int32_t length) {
  auto both = [](auto f) {
    if constexpr (kRows == 1) {
      return f(0);
    } else {
      return vrhaddq_u8(f(0), f(1));
    }
  };
  const int32_t h = length >> 1;
  uint8_t edges[16];
  vst1q_u8(edges, both([&](int r) { return Halve4Edges(rows[r], length); }));
  std::memcpy(out, edges, 12);
  std::memcpy(out + 4 * static_cast<size_t>(h - 1), edges + 12, 4);
  int32_t j = h >= 12 ? Halve8Steps<kRows>(out, rows, h) : 3;
  Halve4Loads loads[2] = {{rows[0], j}, {rows[kRows - 1], j}};
  for (; j + 6 <= h; j += 4) {
    vst1q_u8(out + 4 * static_cast<size_t>(j), both([&](int r) { return loads[r].Next(); }));
  }
  vst1q_u8(out + 4 * static_cast<size_t>(h - 5),
           both([&](int r) { return Halve4Outputs(rows[r], h - 5); }));
}

// Outputs j .. j+15 of a 3-byte row, from samples 2j - 4 .. 2j + 35 loaded
// as three planes of 40 samples; the even and odd samples of each plane,
// picked apart, are then windows of them.
inline uint8x16x3_t Halve3Outputs(const uint8_t* row, int32_t j) {
  const uint8_t* p = row + 3 * static_cast<size_t>(2 * j - 4);
  const uint8x16x3_t lo = vld3q_u8(p), mid = vld3q_u8(p + 48);
  const uint8x8x3_t hi = vld3_u8(p + 96);
  uint8x16x3_t r;
  for (int ch = 0; ch < 3; ++ch) {
    const uint8x16_t h = vcombine_u8(hi.val[ch], hi.val[ch]);
    const uint8x16_t even = vuzp1q_u8(lo.val[ch], mid.val[ch]);  // samples 2j - 4, 2j - 2, ...
    const uint8x16_t odd = vuzp2q_u8(lo.val[ch], mid.val[ch]);   // samples 2j - 3, 2j - 1, ...
    const uint8x16_t evenOn = vuzp1q_u8(h, h), oddOn = vuzp2q_u8(h, h);  // from 2j + 28
    r.val[ch] = Tap7Bytes(odd, vextq_u8(odd, oddOn, 1), vextq_u8(even, evenOn, 2),
                          vextq_u8(odd, oddOn, 2), vextq_u8(odd, oddOn, 3));
  }
  return r;
}

inline void Halve3Step(uint8_t* row, int32_t j) {
  vst3q_u8(row + 3 * static_cast<size_t>(j), Halve3Outputs(row, j));
}

// Outputs j .. j+15 of a pair of 3-byte rows halved and averaged into
// K-byte pixels (the fourth byte 255).
template <int K>
inline void HalvePair3Step(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t j) {
  const uint8x16x3_t t = Halve3Outputs(top, j), b = Halve3Outputs(bottom, j);
  uint8_t* o = out + K * static_cast<size_t>(j);
  uint8x16x4_t r;
  for (int c = 0; c < 3; ++c) r.val[c] = vrhaddq_u8(t.val[c], b.val[c]);
  if (K == 3) {
    const uint8x16x3_t r3 = {{r.val[0], r.val[1], r.val[2]}};
    vst3q_u8(o, r3);
  } else {
    r.val[3] = vdupq_n_u8(255);
    vst4q_u8(o, r);
  }
}

// Outputs from .. to - 1 of such a pair, one at a time.
template <int K>
void HalvePair3Outputs(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length,
                       int32_t from, int32_t to) {
  const int32_t h = length >> 1;
  for (int32_t j = from; j < to; ++j) {
    uint8_t* o = out + K * static_cast<size_t>(j);
    for (int c = 0; c < 3; ++c) {
      const int32_t t = HalvedAt<3>(top + c, length, h, j);
      const int32_t b = HalvedAt<3>(bottom + c, length, h, j);
      o[c] = static_cast<uint8_t>((t + b + 1) >> 1);
    }
    if (K == 4) o[3] = 255;
  }
}

// A pair of built 3-byte rows halved and averaged into K-byte pixels: steps
// of 16 middle outputs from output 3 on, the last moved back to end where
// the steps may (two samples past the last input of the last output), and
// the outputs around them one at a time.
template <int K>
void HalvePairBuilt3With(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length) {
  const int32_t h = length >> 1;
  // The last output a step may start at: its outputs are middle ones and
  // its loads stay within the row.
  const int32_t lastStep = std::min(h - 18, (length - 36) / 2);
  if (lastStep < 3) {
    HalvePair3Outputs<K>(out, top, bottom, length, 0, h);
    return;
  }
  HalvePair3Outputs<K>(out, top, bottom, length, 0, 3);
  for (int32_t j = 3; j < lastStep; j += 16) HalvePair3Step<K>(out, top, bottom, j);
  HalvePair3Step<K>(out, top, bottom, lastStep);
  HalvePair3Outputs<K>(out, top, bottom, length, lastStep + 16, h);
}

// Luma outputs j .. j+7 of a 4:2:2 row (luma byte kY of each pixel), from
// luma samples 2j - 3 .. 2j + 17: loads of 16 pixels split into even and
// odd pixels, of which byte kY is the luma. The chroma bytes between the
// outputs are stored back as they were.
template <int kY>
inline void Luma422Step(uint8_t* row, int32_t j) {
  const uint16_t* p = reinterpret_cast<const uint16_t*>(row) + 2 * static_cast<size_t>(j);
  auto luma = [](uint16x8_t x) { return kY == 0 ? vmovn_u16(x) : vshrn_n_u16(x, 8); };
  const uint16x8x2_t a = vld2q_u16(p - 4), b = vld2q_u16(p - 2), c = vld2q_u16(p),
                     d = vld2q_u16(p + 2);
  const uint8x8_t r =
      Tap7Bytes8(luma(a.val[1]), luma(b.val[1]), luma(c.val[0]), luma(c.val[1]), luma(d.val[1]));
  uint8_t* o = row + 2 * static_cast<size_t>(j);
  uint8x8x2_t x = vld2_u8(o);
  x.val[kY] = r;
  vst2_u8(o, x);
}

// Chroma outputs k .. k+3 of a 4:2:2 row: the 4-byte step over pixel
// pairs, with the luma bytes of the output pairs stored back as they were.
template <int kY>
inline void Chroma422Step(uint8_t* row, int32_t k) {
  const uint8x16_t r = Halve4Outputs(row, k);
  uint8_t* o = row + 4 * static_cast<size_t>(k);
  const uint8x16_t luma =
      vreinterpretq_u8_u16(vdupq_n_u16(kY == 0 ? 0x00FF : static_cast<uint16_t>(0xFF00)));
  vst1q_u8(o, vbslq_u8(luma, vld1q_u8(o), r));
}

}  // namespace

void SmoothRow4Neon(uint8_t* out, const uint8_t* in, int32_t length) {
  SmoothRowWith<4, SmoothBytes>(out, in, length);
}
void SmoothRow3Neon(uint8_t* out, const uint8_t* in, int32_t length) {
  SmoothRowWith<3, SmoothBytes>(out, in, length);
}
void SmoothRow1Neon(uint8_t* out, const uint8_t* in, int32_t length) {
  SmoothRowWith<1, SmoothBytes>(out, in, length);
}
void SmoothRowYUYVNeon(uint8_t* out, const uint8_t* in, int32_t n) {
  SmoothRow422With<0, 1, 3, 4, Smooth422Step<0>>(out, in, n);
}
void SmoothRowUYVYNeon(uint8_t* out, const uint8_t* in, int32_t n) {
  SmoothRow422With<1, 0, 2, 4, Smooth422Step<1>>(out, in, n);
}

void HalveRow4Neon(uint8_t* row, int32_t length) {
  if (length < kMinVectorRow) {
    HalveRow4(row, length);
    return;
  }
  HalveRowStart<4>(row, length);
  const int32_t h = length >> 1;
  int32_t j = 3;
  for (; j + 7 <= h - 2; j += 8) Store8Outputs(row, j, Halve8Outputs(row, j));
  // The step of four loads one sample past the last input of its last
  // output.
  for (; j + 4 <= h - 2; j += 4) Halve4Step(row, j);
  HalveRowFrom<4>(row, length, j);
}
void HalveRowFrom4Neon(uint8_t* out, const uint8_t* in, int32_t length) {
  if (length < kMinVectorRow) {
    HalveRowFrom4(out, in, length);
  } else if (length < kMinLongRow) {
    HalveHead<4>(out, in);
    HalveTail<4>(out + 12, in, length, 3);
  } else {
    HalveLong4<1>(out, &in, length);
  }
}
void HalvePairRows4Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length) {
  if (length < kMinLongRow) {
    // Room for the whole row: the plain halving of the shortest rows
    // copies it before halving it in place.
    uint8_t a[kMinLongRow * 4], b[kMinLongRow * 4];
    HalveRowFrom4Neon(a, top, length);
    HalveRowFrom4Neon(b, bottom, length);
    const int32_t bytes = (length >> 1) * 4;
    for (int32_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>((a[i] + b[i] + 1) >> 1);
    return;
  }
  const uint8_t* const rows[2] = {top, bottom};
  HalveLong4<2>(out, rows, length);
}
// The pairs of a frame of short rows, each as the pair row makes it.
void HalvePairFrame4Neon(uint8_t* out, ptrdiff_t outPitch, const uint8_t* top, ptrdiff_t pitch,
                         ptrdiff_t step, int32_t length, int32_t rows) {
  HalvePairFrameVia<HalvePairRows4Neon>(out, outPitch, top, pitch, step, length, rows);
}
void HalveRow3Neon(uint8_t* row, int32_t length) {
  // The step loads two samples past the last input of its last output, the
  // inputs of one more output.
  HalveRowWith<3, 16, 1, Halve3Step>(row, length);
}
void HalvePairBuilt3Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length) {
  HalvePairBuilt3With<3>(out, top, bottom, length);
}
void HalvePairBuilt3To4Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                            int32_t length) {
  HalvePairBuilt3With<4>(out, top, bottom, length);
}
void HalveRow1Neon(uint8_t* row, int32_t length) {
  HalveRowWith<1, 16, 0, Halve1Step>(row, length);
}
void HalveRowYUYVNeon(uint8_t* row, int32_t n) {
  HalveRow422With<0, 1, 3, 8, Luma422Step<0>, 4, Chroma422Step<0>>(row, n);
}
void HalveRowUYVYNeon(uint8_t* row, int32_t n) {
  HalveRow422With<1, 0, 2, 8, Luma422Step<1>, 4, Chroma422Step<1>>(row, n);
}

}  // namespace travex
