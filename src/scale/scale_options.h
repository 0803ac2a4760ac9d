// The options of one scaling run, decoded from the public flags word once,
// at the entry: the scaling code never sees the flag bits.
#ifndef TRAVEX_SCALE_SCALE_OPTIONS_H
#define TRAVEX_SCALE_SCALE_OPTIONS_H

#include <cstdint>

namespace travex {

enum class Filter : uint8_t {
  kPoint,   // the sample at the whole part of each position
  kSmooth,  // linear, with [1 2 1] smoothing of source rows on strong reduction
  kLinear,  // linear
};

// Where the samples of an axis sit in its span. The values are the sample
// table's alignment codes.
enum class Align : uint8_t { kCenter = 0, kStart = 1, kEnd = 2, kCorners = 3 };

struct ScaleOptions {
  Filter filter;
  Align alignH;
  Align alignV;
  bool interlaced;  // two fields, each scaled as a frame of its own
  bool copy;        // unscaled copy of the common area (point sampled)
};

}  // namespace travex

#endif
