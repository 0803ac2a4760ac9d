// NEON row operations of the kernels, shared between the NEON files.
#ifndef TRAVEX_SCALE_ROWS_NEON_H
#define TRAVEX_SCALE_ROWS_NEON_H

#include <cstddef>
#include <cstdint>

namespace travex {

// bytes bytes of top + (((bottom - top) * weight + 32768) >> 16), weight in
// 0..65536.
void BlendBytesNeon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                    size_t bytes);

// bytes bytes from in to out (the rows do not overlap).
void CopyBytesNeon(uint8_t* out, const uint8_t* in, size_t bytes);

// Replace the plain pre-filters of the table by their NEON versions.
struct KernelTable;
void AddFiltersNeon(KernelTable* table);

}  // namespace travex

#endif
