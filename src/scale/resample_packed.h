// Shared bodies of the horizontal row operations for packed pixels: each
// output pixel is Channels bytes taken (or interpolated) from a source pixel
// of SrcBytes bytes, or from the palette entry a 1-byte index names.
#ifndef TRAVEX_SCALE_RESAMPLE_PACKED_H
#define TRAVEX_SCALE_RESAMPLE_PACKED_H

#include <cstddef>
#include <cstdint>

#include "scale/sample_table.h"
#include "scale/vertical_rows.h"

namespace travex {

template <int SrcBytes, int Channels>
inline void ResampleLinearPacked(const SampleEntry* table, int32_t count, const uint8_t* src,
                                 uint8_t* out) {
  for (int32_t i = 0; i < count; ++i, out += Channels) {
    const uint8_t* a = src + static_cast<size_t>(table[i].offset) * SrcBytes;
    const uint32_t w = table[i].weight;
    for (int c = 0; c < Channels; ++c) out[c] = LerpByte(a[c], a[SrcBytes + c], w);
  }
}

template <int SrcBytes, int Channels>
inline void ResampleNearestPacked(const SampleEntry* table, int32_t count, const uint8_t* src,
                                  uint8_t* out) {
  for (int32_t i = 0; i < count; ++i, out += Channels) {
    const uint8_t* a = src + static_cast<size_t>(table[i].offset) * SrcBytes;
    for (int c = 0; c < Channels; ++c) out[c] = a[c];
  }
}

// Palette sources: the colours of the two indices are interpolated, never
// the indices themselves.
template <int Channels>
inline void ResampleLinearPalette(const SampleEntry* table, int32_t count, const uint8_t* src,
                                  uint8_t* out, const uint8_t* palette) {
  for (int32_t i = 0; i < count; ++i, out += Channels) {
    const uint8_t* index = src + table[i].offset;
    const uint8_t* a = palette + 4 * static_cast<size_t>(index[0]);
    const uint8_t* b = palette + 4 * static_cast<size_t>(index[1]);
    const uint32_t w = table[i].weight;
    for (int c = 0; c < Channels; ++c) out[c] = LerpByte(a[c], b[c], w);
  }
}

template <int Channels>
inline void ResampleNearestPalette(const SampleEntry* table, int32_t count, const uint8_t* src,
                                   uint8_t* out, const uint8_t* palette) {
  for (int32_t i = 0; i < count; ++i, out += Channels) {
    const uint8_t* a = palette + 4 * static_cast<size_t>(src[table[i].offset]);
    for (int c = 0; c < Channels; ++c) out[c] = a[c];
  }
}

}  // namespace travex

#endif
