// The pieces of a pair of 4-byte rows halved twice and averaged that the
// vector rows leave to the level's own rows: the first outputs, the last
// ones and whole short rows, through small buffers on the stack.
#ifndef TRAVEX_SCALE_QUARTER_PIECES_H
#define TRAVEX_SCALE_QUARTER_PIECES_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "scale/kernel_ops.h"

namespace travex {

// Tail pieces and short rows hold fewer samples than this.
constexpr int32_t kQuarterPiece = 64;

// Outputs first .. first + count - 1 of the pair halved twice and averaged,
// from the samples of each row from 4 (first - 3) on (from 0 when first is
// 0). Halving is local: output k reads samples 2k - 3 .. 2k + 3, except the
// outputs 0, 1 and the last, which the ends of the row make. So such a
// piece, halved twice, gives from its output 3 on the row's outputs from
// first on (up to the last), and from its output 0 on the row's first
// outputs while it holds 4 count + 8 samples. The piece holds fewer than
// kQuarterPiece samples.
template <HalveFromFn HalveFrom, HalveRowFn Halve, AverageRowsFn Average>
void QuarterPieceVia(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length,
                     int32_t first, int32_t count) {
  alignas(32) uint8_t a[kQuarterPiece * 4];
  alignas(32) uint8_t b[kQuarterPiece * 4];
  const int32_t from = first == 0 ? 0 : 4 * (first - 3);
  const int32_t n = first == 0 ? std::min(length, 4 * count + 8) : length - from;
  const size_t at = 4 * static_cast<size_t>(from);
  HalveFrom(a, top + at, n);
  HalveFrom(b, bottom + at, n);
  Halve(a, n >> 1);
  Halve(b, n >> 1);
  const size_t skip = first == 0 ? 0 : 12;
  Average(out + 4 * static_cast<size_t>(first), a + skip, b + skip, count);
}

// The whole pair: short rows as one piece; longer ones as the piece of
// outputs 0 .. 2, the level's vector steps from output 3 (Steps stores
// them and returns the output after the last), and the piece of the rest.
template <HalveFromFn HalveFrom, HalveRowFn Halve, AverageRowsFn Average,
          int32_t (*Steps)(uint8_t*, const uint8_t*, const uint8_t*, int32_t)>
void QuarterPairVia(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length) {
  constexpr auto piece = QuarterPieceVia<HalveFrom, Halve, Average>;
  const int32_t quarter = (length >> 1) >> 1;
  if (length < kQuarterPiece) {
    piece(out, top, bottom, length, 0, quarter);
    return;
  }
  piece(out, top, bottom, length, 0, 3);
  const int32_t j = Steps(out, top, bottom, length);
  piece(out, top, bottom, length, j, quarter - j);
}

}  // namespace travex

#endif
