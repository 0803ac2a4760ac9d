// Horizontal row operations for 1-byte samples ("GRAY" sources and the
// planes of planar frames) into 1-byte cached rows. ResampleRowFn
// signature; chroma and palette are not read.
#ifndef TRAVEX_SCALE_ROWS_1_H
#define TRAVEX_SCALE_ROWS_1_H

#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

void ResampleLinear1(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                     const uint8_t* src, uint8_t* out, const uint8_t* palette);
void ResampleNearest1(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                      const uint8_t* src, uint8_t* out, const uint8_t* palette);

}  // namespace travex

#endif
