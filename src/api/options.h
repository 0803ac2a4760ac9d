// Decoding of the public flags word into the options of a scaling run.
#ifndef TRAVEX_API_OPTIONS_H
#define TRAVEX_API_OPTIONS_H

#include <cstdint>

#include "scale/scale_options.h"

namespace travex {

// Filter from bits 0-3 (0 point, 1 smooth, 2-15 linear), copy mode (which
// samples by point whatever the filter bits say), interlacing, and the
// horizontal and vertical alignment from bits 12-13 and 14-15.
ScaleOptions DecodeOptions(uint32_t flags);

}  // namespace travex

#endif
