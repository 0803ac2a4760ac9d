// How far a vector row converts in whole groups before it hands the rest of
// the row to the plain row function. Plain integer code, shared by the SSE2
// and AVX2 files (and so never compiled for AVX2).
#ifndef TRAVEX_CONVERT_ROW_GROUPS_H
#define TRAVEX_CONVERT_ROW_GROUPS_H

#include <cstdint>
#include <cstring>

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

// Destination bytes in one cache line, the unit the streamed rows store.
constexpr int32_t kCacheLine = 64;

// The vector row again, with the stores of whole cache lines of its
// destination going past the caches: kStreamBody converts whole groups (of
// kGroup pixels) over whole lines, and kBody, with ordinary stores, the
// pixels before the first line and after the last (where a group would
// reach past them, into a scratch group of which the pixels needed are
// copied), so that no line takes both kinds of store. The plain row
// converts the pixels after the groups, as in the vector row. Where a line
// starts inside a pixel (or a pair, kStep 2), or the row is too short, it
// is the ordinary vector row.
template <int32_t (*kGrouped)(int32_t), void (*kBody)(uint8_t*, const uint8_t*, int32_t),
          void (*kStreamBody)(uint8_t*, const uint8_t*, int32_t), RowSinkFn kPlain, int kSrcBytes,
          int kDstBytes, int32_t kGroup, int32_t kStep>
void StreamedRow(uintptr_t, void* dstRow, const void* srcRow, int32_t n) {
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* src = static_cast<const uint8_t*>(srcRow);
  // Pixels in a whole number of lines and of groups.
  constexpr int32_t kLinePixels = kCacheLine / kDstBytes;
  constexpr int32_t kSpan = kGroup > kLinePixels ? kGroup : kLinePixels;
  const int32_t gap =
      static_cast<int32_t>((0 - reinterpret_cast<uintptr_t>(dst)) & (kCacheLine - 1));
  const int32_t head = gap / kDstBytes;
  const int32_t end = kGrouped(n);
  if (gap % (kDstBytes * kStep) != 0 || end - head < kSpan + kGroup) {
    VectorRow<kGrouped, kBody, kPlain, kSrcBytes, kDstBytes>(0, dstRow, srcRow, n);
    return;
  }
  uint8_t group[kGroup * kDstBytes];
  // Before the first line: whole groups, then the start of one more.
  const int32_t whole = head - head % kGroup;
  kBody(dst, src, whole);
  if (whole < head) {
    kBody(group, src + kSrcBytes * whole, kGroup);
    std::memcpy(dst + kDstBytes * whole, group, static_cast<size_t>(kDstBytes * (head - whole)));
  }
  // Whole lines.
  const int32_t done = head + (end - head) / kSpan * kSpan;
  kStreamBody(dst + kDstBytes * head, src + kSrcBytes * head, done - head);
  // After the last line: the end of one group, then whole groups.
  const int32_t part = (end - done) % kGroup;
  if (part > 0) {
    kBody(group, src + kSrcBytes * (done + part - kGroup), kGroup);
    std::memcpy(dst + kDstBytes * done, group + kDstBytes * (kGroup - part),
                static_cast<size_t>(kDstBytes * part));
  }
  kBody(dst + kDstBytes * (done + part), src + kSrcBytes * (done + part), end - done - part);
  kPlain(0, dst + kDstBytes * end, src + kSrcBytes * end, n - end);
}

}  // namespace travex

#endif
