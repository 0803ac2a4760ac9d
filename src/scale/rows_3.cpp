/*
 * Adapts the packed resampling templates with 3-byte output to the common row-function signature,
 * for sources of 3 or 4 bytes per pixel.
 */
#include "scale/rows_3.h"

#include "scale/resample_packed.h"

namespace travex {

void ResampleLinear3(const SampleEntry* table, const SampleEntry*, int32_t count,
                     const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleLinearPacked<3, 3>(table, count, src, out);
}

void ResampleNearest3(const SampleEntry* table, const SampleEntry*, int32_t count,
                      const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleNearestPacked<3, 3>(table, count, src, out);
}

// The source advances by 4 bytes per pixel and the output by 3, so out needs only 3 * count bytes.
void ResampleLinear4To3(const SampleEntry* table, const SampleEntry*, int32_t count,
                        const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleLinearPacked<4, 3>(table, count, src, out);
}

void ResampleNearest4To3(const SampleEntry* table, const SampleEntry*, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleNearestPacked<4, 3>(table, count, src, out);
}

}  // namespace travex
