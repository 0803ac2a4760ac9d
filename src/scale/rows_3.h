// Horizontal row operations that produce 3-byte B, G, R cached rows, from
// "BGR3" sources and from "BGRA" sources whose fourth byte is dropped. All
// have the ResampleRowFn signature; chroma and palette are not read.
#ifndef TRAVEX_SCALE_ROWS_3_H
#define TRAVEX_SCALE_ROWS_3_H

#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

void ResampleLinear3(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                     const uint8_t* src, uint8_t* out, const uint8_t* palette);
void ResampleNearest3(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                      const uint8_t* src, uint8_t* out, const uint8_t* palette);

void ResampleLinear4To3(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                        const uint8_t* src, uint8_t* out, const uint8_t* palette);
void ResampleNearest4To3(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t* palette);

}  // namespace travex

#endif
