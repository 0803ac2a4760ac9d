// The vertical stage of every kernel, as templates over the cached
// (intermediate) and output pixel sizes. Only the intermediate channels are
// interpolated; widening writes alpha 255 and replicates grey.
#ifndef TRAVEX_SCALE_VERTICAL_ROWS_H
#define TRAVEX_SCALE_VERTICAL_ROWS_H

#include <cstdint>
#include <cstring>

#include "scale/units.h"

namespace travex {

// a + (((b - a) * w + 32768) >> 16) with a floor shift; w in 0..65536.
inline uint8_t LerpByte(uint32_t a, uint32_t b, uint32_t w) {
  const int32_t d = static_cast<int32_t>(b) - static_cast<int32_t>(a);
  return static_cast<uint8_t>(static_cast<int32_t>(a) +
                              ((d * static_cast<int32_t>(w) + int32_t{kWeightScale / 2}) >> 16));
}

// Weights up to kBlendTopOnly give a exactly and weights from
// kBlendBottomOnly give b: |d * w|, or |d * (65536 - w)|, stays below 32768
// for every byte difference d, and the rounded shift drops it.
constexpr uint32_t kBlendTopOnly = 128;
constexpr uint32_t kBlendBottomOnly = kWeightScale - kBlendTopOnly;

// Output pixel from intermediate channels c (Mid of them) into Out bytes.
template <int Mid, int Out>
inline void StorePixel(uint8_t* out, const uint8_t* c) {
  static_assert((Mid == Out) || (Mid == 3 && Out == 4) || (Mid == 1 && (Out == 3 || Out == 4)),
                "unsupported widening");
  if constexpr (Mid == Out) {
    for (int k = 0; k < Mid; ++k) out[k] = c[k];
  } else if constexpr (Mid == 3) {
    out[0] = c[0];
    out[1] = c[1];
    out[2] = c[2];
    out[3] = 255;
  } else {
    out[0] = out[1] = out[2] = c[0];
    if constexpr (Out == 4) out[3] = 255;
  }
}

template <int Mid, int Out>
void BlendRows(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
               int32_t count) {
  if constexpr (Mid == Out) {
    const int32_t n = count * Mid;
    for (int32_t i = 0; i < n; ++i) out[i] = LerpByte(top[i], bottom[i], weight);
  } else {
    for (int32_t i = 0; i < count; ++i) {
      uint8_t c[Mid];
      for (int k = 0; k < Mid; ++k) c[k] = LerpByte(top[i * Mid + k], bottom[i * Mid + k], weight);
      StorePixel<Mid, Out>(out + i * Out, c);
    }
  }
}

// The blend at weight 32768, which is the rounding average: a +
// floor((d + 1) / 2) = (a + b + 1) >> 1.
template <int Mid, int Out>
void AverageRows(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t count) {
  auto average = [](uint32_t a, uint32_t b) { return static_cast<uint8_t>((a + b + 1) >> 1); };
  if constexpr (Mid == Out) {
    const int32_t n = count * Mid;
    for (int32_t i = 0; i < n; ++i) out[i] = average(top[i], bottom[i]);
  } else {
    for (int32_t i = 0; i < count; ++i) {
      uint8_t c[Mid];
      for (int k = 0; k < Mid; ++k) c[k] = average(top[i * Mid + k], bottom[i * Mid + k]);
      StorePixel<Mid, Out>(out + i * Out, c);
    }
  }
}

template <int Mid, int Out>
void WidenRow(uint8_t* out, const uint8_t* row, int32_t count) {
  if constexpr (Mid == Out) {
    if (count > 0) std::memcpy(out, row, static_cast<size_t>(count) * Mid);
  } else {
    for (int32_t i = 0; i < count; ++i) StorePixel<Mid, Out>(out + i * Out, row + i * Mid);
  }
}

}  // namespace travex

#endif
