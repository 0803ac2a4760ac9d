// How far a vector row converts in whole groups before it hands the rest of
// the row to the plain row function. Plain integer code, shared by the SSE2
// and AVX2 files (and so never compiled for AVX2).
#ifndef TRAVEX_CONVERT_ROW_GROUPS_H
#define TRAVEX_CONVERT_ROW_GROUPS_H

#include <cstdint>

#include "travex.h"

namespace travex {

// The pixels of all whole groups of kGroup in a row of n pixels; 0 for an n
// of 0 or below.
template <int32_t kGroup>
constexpr int32_t GroupedPixels(int32_t n) {
  return n > 0 ? n - n % kGroup : 0;
}

// The same for the 4:2:2 rows that read pairs (unpack and colour). The last
// pixel of an odd row takes the V of the pair before it, which the plain row
// only finds if that pair is part of the rest it receives, so an odd row
// keeps at least one whole pair before its half pair out of the groups.
template <int32_t kGroup>
constexpr int32_t GroupedPixels422(int32_t n) {
  static_assert(kGroup % 2 == 0, "groups hold whole pairs");
  if (n <= 0) return 0;
  return GroupedPixels<kGroup>((n & 1) ? n - 3 : n);
}

// A vector row made of a vector body, which converts the first done pixels
// (done from kGrouped), and the plain row, which converts the rest.
template <int32_t (*kGrouped)(int32_t), void (*kBody)(uint8_t*, const uint8_t*, int32_t),
          RowSinkFn kPlain, int kSrcBytes, int kDstBytes>
void VectorRow(uintptr_t, void* dstRow, const void* srcRow, int32_t n) {
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* src = static_cast<const uint8_t*>(srcRow);
  const int32_t done = kGrouped(n);
  kBody(dst, src, done);
  kPlain(0, dst + kDstBytes * done, src + kSrcBytes * done, n - done);
}

}  // namespace travex

#endif
