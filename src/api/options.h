// Decoding of the public flags word into the options of a scaling run.
#ifndef TRAVEX_API_OPTIONS_H
#define TRAVEX_API_OPTIONS_H

#include <cstdint>

#include "scale/scale_options.h"
#include "travex.h"

namespace travex {

// Filter from bits 0-3 (0 point, 1 smooth, 2-15 linear), copy mode (which
// samples by point whatever the filter bits say), interlacing, and the
// horizontal and vertical alignment from bits 12-13 and 14-15. (Inline: the
// entry decodes the word on every call.)
inline ScaleOptions DecodeOptions(uint32_t flags) {
  ScaleOptions o{};
  o.copy = (flags & FLAG_COPY) != 0;
  const uint32_t filter = o.copy ? FILTER_POINT : flags & 0xF;
  o.filter = filter == FILTER_POINT    ? Filter::kPoint
             : filter == FILTER_SMOOTH ? Filter::kSmooth
                                       : Filter::kLinear;
  o.interlaced = (flags & FLAG_INTERLACED) != 0;
  o.alignH = static_cast<Align>((flags >> 12) & 3);
  o.alignV = static_cast<Align>((flags >> 14) & 3);
  return o;
}

}  // namespace travex

#endif
