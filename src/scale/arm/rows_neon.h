// The NEON row pre-filters, which the install function in rows_neon.cpp
// puts in place.
#ifndef TRAVEX_SCALE_ROWS_NEON_H
#define TRAVEX_SCALE_ROWS_NEON_H

#include <cstdint>

namespace travex {

// NEON versions of the row pre-filters of the same names.
void SmoothRow4Neon(uint8_t* out, const uint8_t* in, int32_t length);
void SmoothRow3Neon(uint8_t* out, const uint8_t* in, int32_t length);
void SmoothRow1Neon(uint8_t* out, const uint8_t* in, int32_t length);
void SmoothRowYUYVNeon(uint8_t* out, const uint8_t* in, int32_t n);
void SmoothRowUYVYNeon(uint8_t* out, const uint8_t* in, int32_t n);
void DecimateRow4Neon(uint8_t* row, int32_t length);
void DecimateRowFrom4Neon(uint8_t* out, const uint8_t* in, int32_t length);
// A pair of 4-byte rows of any length (2 or more) halved and averaged in
// one pass.
void HalvePairRows4Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length);
void DecimateRow3Neon(uint8_t* row, int32_t length);
void DecimateRow1Neon(uint8_t* row, int32_t length);
void DecimateRowYUYVNeon(uint8_t* row, int32_t n);
void DecimateRowUYVYNeon(uint8_t* row, int32_t n);

}  // namespace travex

#endif
