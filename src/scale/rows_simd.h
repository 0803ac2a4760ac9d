// Vector row operations shared between the SSE2 and AVX2 files: the AVX2
// versions finish their rows with the SSE2 ones.
#ifndef TRAVEX_SCALE_ROWS_SIMD_H
#define TRAVEX_SCALE_ROWS_SIMD_H

#include <cstddef>
#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

// bytes bytes of top + (((bottom - top) * weight + 32768) >> 16), weight in
// 0..65536.
void BlendBytesSse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                    size_t bytes);

// SSE2 versions of the horizontal row operations of the same names.
#define TRAVEX_DECLARE_RESAMPLE_SSE2(name)                                            \
  void name##Sse2(const SampleEntry* table, const SampleEntry* chroma, int32_t count, \
                  const uint8_t* src, uint8_t* out, const uint8_t* palette);
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinear1)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearest1)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinear3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearest3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinear4)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearest4)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinear4To3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearest4To3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinearPal4)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearestPal4)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinearPal3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearestPal3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinearYUYV)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinearUYVY)
#undef TRAVEX_DECLARE_RESAMPLE_SSE2

}  // namespace travex

#endif
