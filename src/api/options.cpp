/*
 * Splits the flags word into scaling options by masks and shifts.
 */
#include "api/options.h"

#include "travex.h"

namespace travex {

ScaleOptions DecodeOptions(uint32_t flags) {
  ScaleOptions o{};
  o.copy = (flags & FLAG_COPY) != 0;
  // Copy mode overrides bits 0-3, even when they ask for smooth.
  const uint32_t filter = o.copy ? FILTER_POINT : flags & 0xF;
  o.filter = filter == FILTER_POINT    ? Filter::kPoint
             : filter == FILTER_SMOOTH ? Filter::kSmooth
                                       : Filter::kLinear;
  o.interlaced = (flags & FLAG_INTERLACED) != 0;
  // Flags 0x6000 give alignH 2 and alignV 1.
  o.alignH = static_cast<Align>((flags >> 12) & 3);
  o.alignV = static_cast<Align>((flags >> 14) & 3);
  return o;
}

}  // namespace travex
