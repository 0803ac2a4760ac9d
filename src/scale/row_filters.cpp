#include "scale/row_filters.h"

#include <algorithm>

namespace travex {
namespace {

inline int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// [1 2 1]/4 around b.
inline uint8_t Tap3(int32_t a, int32_t b, int32_t c) {
  return static_cast<uint8_t>((a + 2 * b + c + 2) >> 2);
}

// The -1 0 9 16 9 0 -1 half-band tap over 32, clamped to a byte.
inline uint8_t Tap7(int32_t m3, int32_t m1, int32_t c, int32_t p1, int32_t p3) {
  return static_cast<uint8_t>(Clamp255((16 * c + 9 * (m1 + p1) - m3 - p3 + 15) >> 5));
}

// One channel, samples Stride bytes apart, in place. Output j lies at input
// 2j; inputs at or past inCount read as the last one. Writing output j only
// overwrites inputs that later outputs no longer need, except input 1, which
// output 2 still reads: it is kept from before the first store.
template <int Stride>
void DecimateChannelT(uint8_t* row, int32_t inCount, int32_t outCount) {
  if (outCount < 1 || inCount < 1) return;
  const int32_t last = inCount - 1;
  auto at = [row](int32_t i) { return static_cast<int32_t>(row[i * Stride]); };
  auto atClamped = [&](int32_t i) { return at(std::min(i, last)); };

  const int32_t s0 = at(0);
  const int32_t s1 = atClamped(1);
  const uint8_t out0 = static_cast<uint8_t>((3 * s0 + s1 + 2) >> 2);
  if (outCount == 1) {
    row[0] = out0;
    return;
  }
  const uint8_t out1 = Tap3(s1, atClamped(2), atClamped(3));
  // Middle outputs read up to input 2j + 3; the clamp is needed only where
  // that passes the last input.
  int32_t j = 2;
  const int32_t middleEnd = outCount - 1;  // outputs 2 .. outCount-2 use seven taps
  uint8_t pending[2] = {out0, out1};
  // Output 2 still needs s1, so outputs 0 and 1 are stored after it.
  if (j < middleEnd) {
    const uint8_t out2 = Tap7(s1, atClamped(3), atClamped(4), atClamped(5), atClamped(7));
    row[0] = pending[0];
    row[Stride] = pending[1];
    row[2 * Stride] = out2;
    ++j;
  } else {
    row[0] = pending[0];
    row[Stride] = pending[1];
  }
  const int32_t unclampedEnd = std::min(middleEnd, (last - 3) / 2 + 1);  // 2j + 3 <= last
  for (; j < unclampedEnd; ++j) {
    row[j * Stride] = Tap7(at(2 * j - 3), at(2 * j - 1), at(2 * j), at(2 * j + 1), at(2 * j + 3));
  }
  for (; j < middleEnd; ++j) {
    row[j * Stride] = Tap7(atClamped(2 * j - 3), atClamped(2 * j - 1), atClamped(2 * j),
                           atClamped(2 * j + 1), atClamped(2 * j + 3));
  }
  if (middleEnd >= 2) {
    const int32_t c = 2 * middleEnd;
    row[middleEnd * Stride] = Tap3(atClamped(c - 1), atClamped(c), atClamped(c + 1));
  }
}

template <int K>
void DecimateRowK(uint8_t* row, int32_t length) {
  if (length < 2) return;
  const int32_t h = length >> 1;
  for (int c = 0; c < K; ++c) DecimateChannelT<K>(row + c, length, h);
}

template <int K>
void SmoothRowK(uint8_t* out, const uint8_t* in, int32_t length) {
  if (length <= 2) return;
  for (int c = 0; c < K; ++c) {
    out[c] = static_cast<uint8_t>((3 * in[c] + in[K + c] + 2) >> 2);
  }
  const int32_t n = (length - 1) * K;
  for (int32_t i = K; i < n; ++i) out[i] = Tap3(in[i - K], in[i], in[i + K]);
  for (int c = 0; c < K; ++c) {
    out[n + c] = static_cast<uint8_t>((in[n - K + c] + 3 * in[n + c] + 2) >> 2);
  }
}

}  // namespace

void DecimateRow4(uint8_t* row, int32_t length) { DecimateRowK<4>(row, length); }
void DecimateRow3(uint8_t* row, int32_t length) { DecimateRowK<3>(row, length); }
void DecimateRow1(uint8_t* row, int32_t length) { DecimateRowK<1>(row, length); }

void SmoothRow4(uint8_t* out, const uint8_t* in, int32_t length) { SmoothRowK<4>(out, in, length); }
void SmoothRow3(uint8_t* out, const uint8_t* in, int32_t length) { SmoothRowK<3>(out, in, length); }
void SmoothRow1(uint8_t* out, const uint8_t* in, int32_t length) { SmoothRowK<1>(out, in, length); }

void DecimateChannel(uint8_t* row, int32_t stride, int32_t inCount, int32_t outCount) {
  switch (stride) {
    case 1:
      DecimateChannelT<1>(row, inCount, outCount);
      break;
    case 2:
      DecimateChannelT<2>(row, inCount, outCount);
      break;
    case 3:
      DecimateChannelT<3>(row, inCount, outCount);
      break;
    case 4:
      DecimateChannelT<4>(row, inCount, outCount);
      break;
    default:
      break;  // only the strides of 1- to 4-byte layouts are used
  }
}

}  // namespace travex
