// The plain frames of the vector row pre-filters: row edges, remainders and
// short rows around a vector bulk, shared by the SSE2 and NEON files. Each
// frame takes the bulk as a template argument, so a vector file keeps only
// its vector code.
#ifndef TRAVEX_SCALE_FILTER_FRAMES_H
#define TRAVEX_SCALE_FILTER_FRAMES_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "scale/halve_channel.h"
#include "scale/row_filters.h"
#include "scale/rows_422.h"

namespace travex {

// Interior samples from .. to-1 of one channel whose samples lie stride
// bytes apart, plain.
inline void SmoothChannelSpan(uint8_t* out, const uint8_t* in, ptrdiff_t stride, int32_t from,
                              int32_t to) {
  for (int32_t i = from; i < to; ++i) {
    const ptrdiff_t p = i * stride;
    out[p] = Tap3(in[p - stride], in[p], in[p + stride]);
  }
}

// Bytes from .. to - 1 of out as the smoothing of in, each byte with the
// neighbours stride bytes either side.
using SmoothBytesFn = void (*)(uint8_t* out, const uint8_t* in, size_t stride, size_t from,
                               size_t to);

// The smoothing of a row of K-byte samples: the edge samples plain, the
// bytes between them by Bulk.
template <int K, SmoothBytesFn Bulk>
void SmoothRowWith(uint8_t* out, const uint8_t* in, int32_t length) {
  if (length <= 2) return;
  const size_t n = static_cast<size_t>(length - 1) * K;
  for (int c = 0; c < K; ++c) {
    out[c] = static_cast<uint8_t>((3 * in[c] + in[K + c] + 2) >> 2);
    out[n + c] = static_cast<uint8_t>((in[n - K + c] + 3 * in[n + c] + 2) >> 2);
  }
  Bulk(out, in, K, K, n);
}

// 4:2:2 smoothing: luma bytes take their neighbours 2 bytes away, chroma
// bytes 4 bytes away. Pairs 1 .. pairs-2 hold no edge sample of any
// channel and go by Fn, which smooths pairs k .. k+Step-1; the rest is
// plain.
template <int kY, int kU, int kV, int Step, void (*Fn)(uint8_t* out, const uint8_t* in, int32_t k)>
void SmoothRow422With(uint8_t* out, const uint8_t* in, int32_t n) {
  if (n <= 2) return;
  const int32_t pairs = n >> 1;
  int32_t k = 1;
  for (; k + Step <= pairs - 1; k += Step) Fn(out, in, k);
  // Luma: pixels 2 .. 2k-1 are done.
  out[kY] = in[kY];
  SmoothChannelSpan(out + kY, in + kY, 2, 1, 2);
  SmoothChannelSpan(out + kY, in + kY, 2, 2 * k, n - 1);
  out[2 * (n - 1) + kY] = in[2 * (n - 1) + kY];
  // Chroma: samples 1 .. k-1 are done.
  for (int c : {kU, kV}) {
    out[c] = in[c];
    SmoothChannelSpan(out + c, in + c, 4, k, pairs - 1);
    if (pairs > 1) out[4 * (pairs - 1) + c] = in[4 * (pairs - 1) + c];
  }
}

// Rows of fewer samples than this are halved by the plain filter.
constexpr int32_t kMinVectorRow = 8;

template <int K>
void HalveRowPlain(uint8_t* row, int32_t length) {
  if (K == 4) HalveRow4(row, length);
  if (K == 3) HalveRow3(row, length);
  if (K == 1) HalveRow1(row, length);
}

// Outputs 0, 1 and 2 of each channel of a row of length K-byte samples (at
// least 8), and outputs j .. (length >> 1) - 1 after those, plain.
template <int K>
void HalveRowStart(uint8_t* row, int32_t length) {
  for (int c = 0; c < K; ++c) HalveChannelStart<K>(row + c, length, length >> 1);
}

template <int K>
void HalveRowFrom(uint8_t* row, int32_t length, int32_t j) {
  for (int c = 0; c < K; ++c) HalveChannelFrom<K>(row + c, length, length >> 1, j);
}

// The in-place halving of a row of K-byte samples: steps of Step outputs at
// j by Fn while the last of them is a middle output (at most h - 2) and,
// with Slack, Slack outputs before that; the rest plain.
template <int K, int Step, int Slack, void (*Fn)(uint8_t* row, int32_t j)>
void HalveRowWith(uint8_t* row, int32_t length) {
  if (length < kMinVectorRow) {
    HalveRowPlain<K>(row, length);
    return;
  }
  HalveRowStart<K>(row, length);
  const int32_t h = length >> 1;
  int32_t j = 3;
  for (; j + Step - 1 + Slack <= h - 2; j += Step) Fn(row, j);
  HalveRowFrom<K>(row, length, j);
}

// The plain 4:2:2 halving with vector bulks: luma outputs j .. j+LumaStep-1
// by Luma, then the chroma outputs k .. k+ChromaStep-1 of U and V together
// by Chroma, each only where no input is clamped.
template <int kY, int kU, int kV, int LumaStep, void (*Luma)(uint8_t* row, int32_t j),
          int ChromaStep, void (*Chroma)(uint8_t* row, int32_t k)>
void HalveRow422With(uint8_t* row, int32_t n) {
  if (n <= 1) return;
  const int32_t half = n >> 1;
  int32_t j = HalveChannelStart<2>(row + kY, n, half);
  if (j == 3) {
    for (const int32_t end = UnclampedEnd(n, half); j + LumaStep - 1 < end; j += LumaStep) {
      Luma(row, j);
    }
  }
  HalveChannelFrom<2>(row + kY, n, half, j);

  // The whole pairs' chroma from their 2 * pairs samples, then the half
  // pair's U.
  const int32_t pairs = n >> 2;
  j = HalveChannelStart<4>(row + kU, 2 * pairs, pairs);
  HalveChannelStart<4>(row + kV, 2 * pairs, pairs);
  if (j == 3) {
    for (const int32_t end = UnclampedEnd(2 * pairs, pairs); j + ChromaStep - 1 < end;
         j += ChromaStep) {
      Chroma(row, j);
    }
  }
  HalveChannelFrom<4>(row + kU, 2 * pairs, pairs, j);
  HalveChannelFrom<4>(row + kV, 2 * pairs, pairs, j);
  HalveHalfPairU(row + kU, n);
}

}  // namespace travex

#endif
