// Decoding of the public mode word into what the call does with its rows
// and rectangle, and of the flags word into the options of a scaling run.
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

// Where bits 8-15 of the mode word send the finished rows: nowhere but the
// destination, the caller's sink, or a compositing row over or under the
// destination (for 32-bit destinations only; others ignore it).
enum class ModeSink : uint8_t { kNone, kCaller, kBlendOver, kBlendUnder };

struct CallMode {
  ModeSink sink;
  bool crop;  // bit 0: the caller's rectangle, where there is one
};

// (Inline: the entry decodes the word on every call.)
inline CallMode DecodeCall(uint32_t mode) {
  const uint32_t m = mode & 0xFF00;
  CallMode c{};
  c.sink = m == MODE_USER_SINK     ? ModeSink::kCaller
           : m == MODE_BLEND_OVER  ? ModeSink::kBlendOver
           : m == MODE_BLEND_UNDER ? ModeSink::kBlendUnder
                                   : ModeSink::kNone;
  c.crop = (mode & MODE_CROP) != 0;
  return c;
}

}  // namespace travex

#endif
