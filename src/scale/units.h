// The library's fixed-point units and its size limit, each named once.
#ifndef TRAVEX_SCALE_UNITS_H
#define TRAVEX_SCALE_UNITS_H

#include <cstdint>

namespace travex {

// The largest width or height of a frame, and the most samples a table can
// address: source indices must fit a 16-bit table offset.
constexpr int32_t kMaxSize = 65536;

// One pixel in the coordinates of a source rectangle (1/256 pixel).
constexpr int32_t kCoordUnit = 256;

// A weight that takes the next sample in full: weights and positions inside
// the table build are in 1/65536.
constexpr uint32_t kWeightScale = 65536;

}  // namespace travex

#endif
