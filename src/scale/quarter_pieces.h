// Short pairs of 4-byte rows halved twice and averaged, which the vector
// rows leave to the level's own rows, through small buffers on the stack.
#ifndef TRAVEX_SCALE_QUARTER_PIECES_H
#define TRAVEX_SCALE_QUARTER_PIECES_H

#include <cstdint>

#include "scale/kernel_ops.h"

namespace travex {

// Rows shorter than this are short.
constexpr int32_t kQuarterPiece = 64;

// The whole pair of short rows (length < kQuarterPiece): each halved into
// a buffer and halved again there, and the two averaged into out.
template <HalveFromFn HalveFrom, HalveRowFn Halve, AverageRowsFn Average>
void QuarterShortPair(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length) {
  alignas(32) uint8_t a[kQuarterPiece * 4];
  alignas(32) uint8_t b[kQuarterPiece * 4];
  HalveFrom(a, top, length);
  HalveFrom(b, bottom, length);
  Halve(a, length >> 1);
  Halve(b, length >> 1);
  Average(out, a, b, (length >> 1) >> 1);
}

}  // namespace travex

#endif
