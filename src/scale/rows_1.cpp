/*
 * Adapts the packed resampling templates, one byte in and one byte out, to the common row-function
 * signature by dropping the two arguments they do not need.
 */
#include "scale/rows_1.h"

#include "scale/resample_packed.h"

namespace travex {

void ResampleLinear1(const SampleEntry* table, const SampleEntry*, int32_t count,
                     const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleLinearPacked<1, 1>(table, count, src, out);
}

void ResampleNearest1(const SampleEntry* table, const SampleEntry*, int32_t count,
                      const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleNearestPacked<1, 1>(table, count, src, out);
}

}  // namespace travex
