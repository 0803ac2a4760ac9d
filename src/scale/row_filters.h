// Row pre-filters used on reduction: 2:1 half-band halving in place and
// [1 2 1] smoothing, for samples of 4, 3 and 1 bytes.
#ifndef TRAVEX_SCALE_ROW_FILTERS_H
#define TRAVEX_SCALE_ROW_FILTERS_H

#include <cstdint>

namespace travex {

// Halves a row of length samples in place: length >> 1 outputs at the start
// of the row. Rows of 0 or 1 sample are left unchanged.
void HalveRow4(uint8_t* row, int32_t length);
void HalveRow3(uint8_t* row, int32_t length);
void HalveRow1(uint8_t* row, int32_t length);

// The first halving of a 4-byte row read from in into out: a copy of the
// row halved in place (faster versions need only write the outputs, or the
// copy where the row stays as it is).
void HalveRowFrom4(uint8_t* out, const uint8_t* in, int32_t length);

// Writes the [1 2 1]/4 smoothed copy of length samples of in to out (edge
// samples take their own value for the missing neighbour). Rows of 2
// samples or fewer are not written.
void SmoothRow4(uint8_t* out, const uint8_t* in, int32_t length);
void SmoothRow3(uint8_t* out, const uint8_t* in, int32_t length);
void SmoothRow1(uint8_t* out, const uint8_t* in, int32_t length);

}  // namespace travex

#endif
