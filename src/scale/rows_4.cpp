/*
 * Adapts the packed resampling templates, four bytes in and four bytes out, to the common
 * row-function signature, with linear and nearest sampling as separate functions.
 */
#include "scale/rows_4.h"

#include "scale/resample_packed.h"

namespace travex {

void ResampleLinear4(const SampleEntry* table, const SampleEntry*, int32_t count,
                     const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleLinearPacked<4, 4>(table, count, src, out);
}

void ResampleNearest4(const SampleEntry* table, const SampleEntry*, int32_t count,
                      const uint8_t* src, uint8_t* out, const uint8_t*) {
  ResampleNearestPacked<4, 4>(table, count, src, out);
}

}  // namespace travex
