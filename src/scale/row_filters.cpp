#include "scale/row_filters.h"

#include <cstddef>
#include <cstring>

#include "scale/halve_channel.h"

namespace travex {
namespace {

template <int K>
void HalveRowK(uint8_t* row, int32_t length) {
  if (length < 2) return;
  const int32_t h = length >> 1;
  for (int c = 0; c < K; ++c) HalveChannel<K>(row + c, length, h);
}

template <int K>
void SmoothRowK(uint8_t* out, const uint8_t* in, int32_t length) {
  if (length <= 2) return;
  for (int c = 0; c < K; ++c) {
    // With no left neighbour, the edge pixel weighs 3 to 1, and the 2 rounds: 10 beside 20 gives
    // 52 >> 2 = 13.
    out[c] = static_cast<uint8_t>((3 * in[c] + in[K + c] + 2) >> 2);
  }
  // n is the last pixel's first byte, so in[i + K] stays inside the row: 5 pixels of 3 bytes give
  // n = 12, and the last read is in[14]. out must not be in, whose earlier pixels are still read.
  const int32_t n = (length - 1) * K;
  for (int32_t i = K; i < n; ++i) out[i] = Tap3(in[i - K], in[i], in[i + K]);
  for (int c = 0; c < K; ++c) {
    out[n + c] = static_cast<uint8_t>((in[n - K + c] + 3 * in[n + c] + 2) >> 2);
  }
}

}  // namespace

void HalveRow4(uint8_t* row, int32_t length) { HalveRowK<4>(row, length); }

void HalveRowFrom4(uint8_t* out, const uint8_t* in, int32_t length) {
  if (length > 0) std::memcpy(out, in, static_cast<size_t>(length) * 4);
  HalveRowK<4>(out, length);
}
void HalveRow3(uint8_t* row, int32_t length) { HalveRowK<3>(row, length); }
void HalveRow1(uint8_t* row, int32_t length) { HalveRowK<1>(row, length); }

void SmoothRow4(uint8_t* out, const uint8_t* in, int32_t length) { SmoothRowK<4>(out, in, length); }
void SmoothRow3(uint8_t* out, const uint8_t* in, int32_t length) { SmoothRowK<3>(out, in, length); }
void SmoothRow1(uint8_t* out, const uint8_t* in, int32_t length) { SmoothRowK<1>(out, in, length); }

}  // namespace travex
