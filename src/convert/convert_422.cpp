// Rows between the packed 4:2:2 layouts and "VUYA" or "BGRA".
//
// A 4:2:2 pair holds Y of two pixels and the U and V they share. When a row
// has an odd pixel count its last pair is a half pair: only the two bytes
// holding the last pixel's Y and the U sit in the row (both layouts put these
// first). Its V is not in the row, so that pixel takes the V of the pair
// before it, or zero chroma (128) in a one-pixel row; a packed half pair
// stores the last pixel's own U.
#include "convert/colour.h"
#include "convert/converters.h"
#include "convert/row_access.h"

namespace travex {
namespace {

// Byte positions within a pair.
struct YUYVOrder {
  static constexpr int kY0 = 0;
  static constexpr int kU = 1;
  static constexpr int kY1 = 2;
  static constexpr int kV = 3;
};

struct UYVYOrder {
  static constexpr int kU = 0;
  static constexpr int kY0 = 1;
  static constexpr int kV = 2;
  static constexpr int kY1 = 3;
};

constexpr uint8_t kZeroChroma = 128;
constexpr uint8_t kOpaque = 255;

// "VUYA" byte positions.
constexpr int kVUYA_V = 0;
constexpr int kVUYA_U = 1;
constexpr int kVUYA_Y = 2;

// The V used for the last pixel of an odd row whose half pair starts at
// pair index `pairs`.
template <class Order>
inline uint8_t HalfPairV(const uint8_t* srcRow, int32_t pairs) {
  return pairs > 0 ? srcRow[4 * (pairs - 1) + Order::kV] : kZeroChroma;
}

inline void StoreVUYA(uint8_t* d, uint8_t y, uint8_t u, uint8_t v) {
  d[kVUYA_V] = v;
  d[kVUYA_U] = u;
  d[kVUYA_Y] = y;
  d[3] = kOpaque;
}

// Unpack: both pixels of a pair carry the pair's chroma.
template <class Order>
inline void UnpackPair(uint8_t* d, const uint8_t* s) {
  StoreVUYA(d, s[Order::kY0], s[Order::kU], s[Order::kV]);
  StoreVUYA(d + 4, s[Order::kY1], s[Order::kU], s[Order::kV]);
}

template <class Order>
inline void UnpackHalfPair(uint8_t* d, const uint8_t* s, uint8_t v) {
  StoreVUYA(d, s[Order::kY0], s[Order::kU], v);
}

// Colour: the chroma terms are formed once for both pixels of a pair.
template <class Order>
inline void ColourPair(uint8_t* d, const uint8_t* s) {
  const CoarseChroma chroma = CoarseChromaTerms(s[Order::kU], s[Order::kV]);
  StoreBGRA(d, YuvToRgbCoarse(s[Order::kY0], chroma), kOpaque);
  StoreBGRA(d + 4, YuvToRgbCoarse(s[Order::kY1], chroma), kOpaque);
}

template <class Order>
inline void ColourHalfPair(uint8_t* d, const uint8_t* s, uint8_t v) {
  StoreBGRA(d, YuvToRgbCoarse(s[Order::kY0], s[Order::kU], v), kOpaque);
}

// Pack: the pair's chroma is the mean of its two pixels', fraction dropped;
// alpha is ignored.
template <class Order>
inline void PackPair(uint8_t* d, const uint8_t* s) {
  d[Order::kY0] = s[kVUYA_Y];
  d[Order::kU] = static_cast<uint8_t>((s[kVUYA_U] + s[4 + kVUYA_U]) >> 1);
  d[Order::kY1] = s[4 + kVUYA_Y];
  d[Order::kV] = static_cast<uint8_t>((s[kVUYA_V] + s[4 + kVUYA_V]) >> 1);
}

template <class Order>
inline void PackHalfPair(uint8_t* d, const uint8_t* s) {
  d[Order::kY0] = s[kVUYA_Y];
  d[Order::kU] = s[kVUYA_U];
}

// From "BGRA" in one step: the bytes of the "VUYA" row packed, each pixel's
// Y, U and V as the colour row makes them and the pair's chroma their mean.
template <class Order>
inline void PackColourPair(uint8_t* d, const uint8_t* s) {
  const Yuv c0 = RgbToYuv(s[0], s[1], s[2]);
  const Yuv c1 = RgbToYuv(s[4], s[5], s[6]);
  d[Order::kY0] = c0.y;
  d[Order::kU] = static_cast<uint8_t>((c0.u + c1.u) >> 1);
  d[Order::kY1] = c1.y;
  d[Order::kV] = static_cast<uint8_t>((c0.v + c1.v) >> 1);
}

template <class Order>
inline void PackColourHalfPair(uint8_t* d, const uint8_t* s) {
  const Yuv c = RgbToYuv(s[0], s[1], s[2]);
  d[Order::kY0] = c.y;
  d[Order::kU] = c.u;
}

// Row loops. Each converts pairs 0 .. n/2 - 1 and then, for an odd n, the
// half pair.
template <class Order>
void UnpackRow(uint8_t* dst, const uint8_t* src, int32_t n) {
  const int32_t pairs = n / 2;
  for (int32_t k = 0; k < pairs; ++k) UnpackPair<Order>(dst + 8 * k, src + 4 * k);
  if (n & 1) {
    UnpackHalfPair<Order>(dst + 8 * pairs, src + 4 * pairs, HalfPairV<Order>(src, pairs));
  }
}

template <class Order>
void ColourRow(uint8_t* dst, const uint8_t* src, int32_t n) {
  const int32_t pairs = n / 2;
  for (int32_t k = 0; k < pairs; ++k) ColourPair<Order>(dst + 8 * k, src + 4 * k);
  if (n & 1) {
    ColourHalfPair<Order>(dst + 8 * pairs, src + 4 * pairs, HalfPairV<Order>(src, pairs));
  }
}

template <class Order>
void PackRow(uint8_t* dst, const uint8_t* src, int32_t n) {
  const int32_t pairs = n / 2;
  for (int32_t k = 0; k < pairs; ++k) PackPair<Order>(dst + 4 * k, src + 8 * k);
  if (n & 1) PackHalfPair<Order>(dst + 4 * pairs, src + 8 * pairs);
}

template <class Order>
void PackColourRow(uint8_t* dst, const uint8_t* src, int32_t n) {
  const int32_t pairs = n / 2;
  for (int32_t k = 0; k < pairs; ++k) PackColourPair<Order>(dst + 4 * k, src + 8 * k);
  if (n & 1) PackColourHalfPair<Order>(dst + 4 * pairs, src + 8 * pairs);
}

template <void (*kRow)(uint8_t*, const uint8_t*, int32_t)>
inline void RunRow(void* dstRow, const void* srcRow, int32_t pixelCount) {
  if (pixelCount <= 0) return;
  kRow(static_cast<uint8_t*>(dstRow), static_cast<const uint8_t*>(srcRow), pixelCount);
}

}  // namespace

void Convert_YUYV_VUYA(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  RunRow<UnpackRow<YUYVOrder>>(dstRow, srcRow, pixelCount);
}

void Convert_UYVY_VUYA(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  RunRow<UnpackRow<UYVYOrder>>(dstRow, srcRow, pixelCount);
}

void Convert_VUYA_YUYV(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  RunRow<PackRow<YUYVOrder>>(dstRow, srcRow, pixelCount);
}

void Convert_VUYA_UYVY(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  RunRow<PackRow<UYVYOrder>>(dstRow, srcRow, pixelCount);
}

void Convert_YUYV_BGRA(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  RunRow<ColourRow<YUYVOrder>>(dstRow, srcRow, pixelCount);
}

void Convert_UYVY_BGRA(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  RunRow<ColourRow<UYVYOrder>>(dstRow, srcRow, pixelCount);
}

void Convert_BGRA_YUYV(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  RunRow<PackColourRow<YUYVOrder>>(dstRow, srcRow, pixelCount);
}

void Convert_BGRA_UYVY(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  RunRow<PackColourRow<UYVYOrder>>(dstRow, srcRow, pixelCount);
}

}  // namespace travex
