/*
 * Gives the palette templates of resample_packed.h the common row signature, the template argument
 * being the bytes per output pixel.
 */
#include "scale/rows_palette.h"

#include "scale/resample_packed.h"

namespace travex {

void ResampleLinearPal4(const SampleEntry* table, const SampleEntry*, int32_t count,
                        const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  // The SSE2 version ends its rows in this same template, not in this wrapper, so a change made
  // only here would make the two differ.
  ResampleLinearPalette<4>(table, count, src, out, palette);
}

void ResampleNearestPal4(const SampleEntry* table, const SampleEntry*, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  ResampleNearestPalette<4>(table, count, src, out, palette);
}

void ResampleLinearPal3(const SampleEntry* table, const SampleEntry*, int32_t count,
                        const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  ResampleLinearPalette<3>(table, count, src, out, palette);
}

void ResampleNearestPal3(const SampleEntry* table, const SampleEntry*, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  // With 20 pixels, the SSE2 version does 16 and hands this template the last 4, at out + 48.
  ResampleNearestPalette<3>(table, count, src, out, palette);
}

}  // namespace travex
