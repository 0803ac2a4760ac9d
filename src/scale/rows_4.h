// Horizontal row operations for 4-byte pixels whose cached rows keep the
// same 4-byte layout.
#ifndef TRAVEX_SCALE_ROWS_4_H
#define TRAVEX_SCALE_ROWS_4_H

#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

void ResampleLinear4(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                     const uint8_t* src, uint8_t* out, const uint8_t* palette);
void ResampleNearest4(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                      const uint8_t* src, uint8_t* out, const uint8_t* palette);

}  // namespace travex

#endif
