// The halving of a pair of short source rows and their average, as the
// two rows of the level do them one after the other: through two small
// buffers on the stack; and the pairs of a frame of short rows as a pair
// row makes them, one call a pair.
#ifndef TRAVEX_SCALE_HALVE_PAIR_H
#define TRAVEX_SCALE_HALVE_PAIR_H

#include <cstddef>
#include <cstdint>

#include "scale/kernel_ops.h"

namespace travex {

template <int K, HalveFromFn Halve, AverageRowsFn Average>
void HalvePairVia(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length) {
  alignas(32) uint8_t a[kHalvePairMaxLength * K];
  alignas(32) uint8_t b[kHalvePairMaxLength * K];
  Halve(a, top, length);
  Halve(b, bottom, length);
  Average(out, a, b, length >> 1);
}

// Output row y (outPitch bytes after row y - 1) from the pair at top + y *
// step, for y in 0 .. rows - 1; no address is formed past the last pair.
template <HalvePairFromFn Pair>
void HalvePairFrameVia(uint8_t* out, ptrdiff_t outPitch, const uint8_t* top, ptrdiff_t pitch,
                       ptrdiff_t step, int32_t length, int32_t rows) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* row = top + step * y;
    Pair(out + outPitch * y, row, row + pitch, length);
  }
}

}  // namespace travex

#endif
