#include "scale/rows_422.h"

#include <cstddef>

#include "scale/halve_channel.h"
#include "scale/vertical_rows.h"

namespace travex {
namespace {

// Byte positions of one 4:2:2 layout: luma of pixel j at 2j + kY, U and V of
// pair k at 4k + kU and 4k + kV.
template <int Y, int U, int V>
struct Layout422 {
  static constexpr int kY = Y;
  static constexpr int kU = U;
  static constexpr int kV = V;
};
using LayoutYUYV = Layout422<0, 1, 3>;
using LayoutUYVY = Layout422<1, 0, 2>;

// Offsets count pixels: offset 3 in YUYV reads bytes 6 and 8. The second byte is read even at
// weight 0, so the pixel after the offset must be readable.
template <class L>
inline uint8_t LinearLuma(const SampleEntry& e, const uint8_t* src) {
  const uint8_t* a = src + 2 * static_cast<size_t>(e.offset) + L::kY;
  return LerpByte(a[0], a[2], e.weight);
}

template <class L>
void ResampleLinear422(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                       const uint8_t* src, uint8_t* out) {
  const int32_t pairs = count >> 1;
  for (int32_t k = 0; k < pairs; ++k, out += 4) {
    out[L::kY] = LinearLuma<L>(luma[2 * k], src);
    out[L::kY + 2] = LinearLuma<L>(luma[2 * k + 1], src);
    // Chroma offsets count pairs of 4 bytes, not pixels. At weight 0 b equals a, which blends the
    // sample with itself and keeps the read inside the pair.
    const SampleEntry c = chroma[k];
    const uint8_t* a = src + 4 * static_cast<size_t>(c.offset);
    const uint8_t* b = a + 4 * static_cast<size_t>(c.weight != 0);
    out[L::kU] = LerpByte(a[L::kU], b[L::kU], c.weight);
    out[L::kV] = LerpByte(a[L::kV], b[L::kV], c.weight);
  }
  if (count & 1) {
    // Half pair: its luma and its U, the bytes of the last pixel.
    out[L::kY] = LinearLuma<L>(luma[count - 1], src);
    // For count 5, pairs is 2 and out has moved on 8 bytes, so luma[4] and chroma[2] fill the last
    // 2 bytes. V is left out because its byte would lie past the row.
    const SampleEntry c = chroma[pairs];
    const uint8_t* a = src + 4 * static_cast<size_t>(c.offset);
    const uint8_t* b = a + 4 * static_cast<size_t>(c.weight != 0);
    out[L::kU] = LerpByte(a[L::kU], b[L::kU], c.weight);
  }
}

// Takes the sample at each offset and ignores the weights, so unlike the linear form it reads
// nothing beyond the pixel or pair named.
template <class L>
void ResampleNearest422(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                        const uint8_t* src, uint8_t* out) {
  const int32_t pairs = count >> 1;
  for (int32_t k = 0; k < pairs; ++k, out += 4) {
    out[L::kY] = src[2 * static_cast<size_t>(luma[2 * k].offset) + L::kY];
    out[L::kY + 2] = src[2 * static_cast<size_t>(luma[2 * k + 1].offset) + L::kY];
    const uint8_t* c = src + 4 * static_cast<size_t>(chroma[k].offset);
    out[L::kU] = c[L::kU];
    out[L::kV] = c[L::kV];
  }
  if (count & 1) {
    out[L::kY] = src[2 * static_cast<size_t>(luma[count - 1].offset) + L::kY];
    out[L::kU] = src[4 * static_cast<size_t>(chroma[pairs].offset) + L::kU];
  }
}

// [1 2 1]/4 over count samples stride bytes apart, edges copied. count >= 1.
void SmoothChannelKeepEdges(uint8_t* out, const uint8_t* in, int32_t stride, int32_t count) {
  out[0] = in[0];
  const ptrdiff_t s = stride;
  for (int32_t i = 1; i < count - 1; ++i) {
    const ptrdiff_t p = i * s;
    // Adding 2 rounds to nearest: 10, 20, 40 give (10 + 40 + 40 + 2) >> 2 = 23. The left neighbour
    // is read from in after its output is written, so out must not be the same row.
    out[p] = static_cast<uint8_t>((in[p - s] + 2 * in[p] + in[p + s] + 2) >> 2);
  }
  if (count > 1) out[(count - 1) * s] = in[(count - 1) * s];
}

template <class L>
void SmoothRow422(uint8_t* out, const uint8_t* in, int32_t n) {
  // Also ensures that n >> 1 is at least 1, as the channel filter writes its first sample
  // unconditionally. With n = 3 the single U and V are just copied.
  if (n <= 2) return;
  SmoothChannelKeepEdges(out + L::kY, in + L::kY, 2, n);
  SmoothChannelKeepEdges(out + L::kU, in + L::kU, 4, n >> 1);
  SmoothChannelKeepEdges(out + L::kV, in + L::kV, 4, n >> 1);
}

template <class L>
void HalveRow422(uint8_t* row, int32_t n) {
  if (n <= 1) return;
  const int32_t half = n >> 1;
  HalveChannel<2>(row + L::kY, n, half);
  // Chroma of the whole pairs of the halved row, then the half pair's U.
  const int32_t pairs = n >> 2;
  HalveChannel<4>(row + L::kU, 2 * pairs, pairs);
  HalveChannel<4>(row + L::kV, 2 * pairs, pairs);
  HalveHalfPairU(row + L::kU, n);
}

}  // namespace

void ResampleLinearYUYV(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                        const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleLinear422<LayoutYUYV>(luma, chroma, count, src, out);
}
void ResampleNearestYUYV(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleNearest422<LayoutYUYV>(luma, chroma, count, src, out);
}
void ResampleLinearUYVY(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                        const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleLinear422<LayoutUYVY>(luma, chroma, count, src, out);
}
void ResampleNearestUYVY(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleNearest422<LayoutUYVY>(luma, chroma, count, src, out);
}

// in and out must be separate rows, and for n of 2 or less out keeps its old contents, so the
// caller has to go on using in.
void SmoothRowYUYV(uint8_t* out, const uint8_t* in, int32_t n) {
  SmoothRow422<LayoutYUYV>(out, in, n);
}
void SmoothRowUYVY(uint8_t* out, const uint8_t* in, int32_t n) {
  SmoothRow422<LayoutUYVY>(out, in, n);
}

void HalveRowYUYV(uint8_t* row, int32_t n) { HalveRow422<LayoutYUYV>(row, n); }
void HalveRowUYVY(uint8_t* row, int32_t n) { HalveRow422<LayoutUYVY>(row, n); }

}  // namespace travex
