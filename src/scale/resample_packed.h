// Horizontal resampling of packed pixels, the plain rows: each output pixel
// is Channels bytes taken (or interpolated) from a source pixel of SrcBytes
// bytes, or from the palette entry a 1-byte index names. All have the
// ResampleRowFn signature; chroma is never read, palette only by the
// palette rows.
#ifndef TRAVEX_SCALE_RESAMPLE_PACKED_H
#define TRAVEX_SCALE_RESAMPLE_PACKED_H

#include <cstddef>
#include <cstdint>

#include "scale/sample_table.h"
#include "scale/vertical_rows.h"

namespace travex {

template <int SrcBytes, int Channels>
void ResampleLinearPacked(const SampleEntry* table, const SampleEntry*, int32_t count,
                          const uint8_t* src, uint8_t* out, const uint8_t*) {
  for (int32_t i = 0; i < count; ++i, out += Channels) {
    const uint8_t* a = src + static_cast<size_t>(table[i].offset) * SrcBytes;
    const uint32_t w = table[i].weight;
    for (int c = 0; c < Channels; ++c) out[c] = LerpByte(a[c], a[SrcBytes + c], w);
  }
}

template <int SrcBytes, int Channels>
void ResampleNearestPacked(const SampleEntry* table, const SampleEntry*, int32_t count,
                           const uint8_t* src, uint8_t* out, const uint8_t*) {
  for (int32_t i = 0; i < count; ++i, out += Channels) {
    const uint8_t* a = src + static_cast<size_t>(table[i].offset) * SrcBytes;
    for (int c = 0; c < Channels; ++c) out[c] = a[c];
  }
}

// Palette sources: the colours of the two indices are interpolated, never
// the indices themselves. Channels is 4 (the whole entry) or 3 (bytes 0-2).
template <int Channels>
void ResampleLinearPalette(const SampleEntry* table, const SampleEntry*, int32_t count,
                           const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  for (int32_t i = 0; i < count; ++i, out += Channels) {
    const uint8_t* index = src + table[i].offset;
    const uint8_t* a = palette + 4 * static_cast<size_t>(index[0]);
    const uint8_t* b = palette + 4 * static_cast<size_t>(index[1]);
    const uint32_t w = table[i].weight;
    for (int c = 0; c < Channels; ++c) out[c] = LerpByte(a[c], b[c], w);
  }
}

template <int Channels>
void ResampleNearestPalette(const SampleEntry* table, const SampleEntry*, int32_t count,
                            const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  for (int32_t i = 0; i < count; ++i, out += Channels) {
    const uint8_t* a = palette + 4 * static_cast<size_t>(src[table[i].offset]);
    for (int c = 0; c < Channels; ++c) out[c] = a[c];
  }
}

}  // namespace travex

#endif
