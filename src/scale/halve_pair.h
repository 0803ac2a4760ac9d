// The halving of a pair of short source rows and their average, as the
// two rows of the level do them one after the other: through two small
// buffers on the stack.
#ifndef TRAVEX_SCALE_HALVE_PAIR_H
#define TRAVEX_SCALE_HALVE_PAIR_H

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

}  // namespace travex

#endif
