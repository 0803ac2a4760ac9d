// Vector row operations shared between the SSE2 and AVX2 files: the AVX2
// versions finish their rows with the SSE2 ones.
#ifndef TRAVEX_SCALE_ROWS_SIMD_H
#define TRAVEX_SCALE_ROWS_SIMD_H

#include <cstddef>
#include <cstdint>

namespace travex {

// bytes bytes of top + (((bottom - top) * weight + 32768) >> 16), weight in
// 0..65536.
void BlendBytesSse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                    size_t bytes);

}  // namespace travex

#endif
