// Horizontal row operations for "LUT8" sources: each index is expanded to
// its palette colour (all four bytes, or bytes 0-2) and colours are
// interpolated. ResampleRowFn signature; chroma is not read.
#ifndef TRAVEX_SCALE_ROWS_PALETTE_H
#define TRAVEX_SCALE_ROWS_PALETTE_H

#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

void ResampleLinearPal4(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                        const uint8_t* src, uint8_t* out, const uint8_t* palette);
void ResampleNearestPal4(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t* palette);

void ResampleLinearPal3(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                        const uint8_t* src, uint8_t* out, const uint8_t* palette);
void ResampleNearestPal3(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t* palette);

}  // namespace travex

#endif
