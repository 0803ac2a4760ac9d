// The route table: for each served pair of formats, the kernel that scales
// the frame and the row converters that turn its rows into the destination
// format.
#ifndef TRAVEX_API_ROUTES_H
#define TRAVEX_API_ROUTES_H

#include <cstddef>
#include <cstdint>

#include "api/formats.h"
#include "convert/converter_table.h"
#include "scale/kernel_table.h"
#include "travex.h"

namespace travex {

struct Route {
  FourCC src;
  FourCC dst;
  KernelId kernel;  // for planar frames, the kernel of each plane
  ConverterId c1;   // first converter, or kConvert_None
  ConverterId c2;   // second converter, or kConvert_None
  // The same pair with one converter that gives the bytes of c1 followed by
  // c2 in one pass, or null: a shortcut, which the general path leaves
  // unused.
  const Route* fused = nullptr;
};

extern const Route kRoutes[];
extern const size_t kRouteCount;

// The route of each pair of formats, by their rows in the format table: an
// index into kRoutes, or -1 for a pair that is not served.
struct RouteIndex {
  int8_t route[kFormatCount][kFormatCount];
};
extern const RouteIndex kRouteIndex;

// The route of a pair given by the rows of its formats in kFormats, or null
// when the pair is not served. (Inline, with FindRoute: the entry looks up
// a route on every call, in the same few steps for every pair.)
inline const Route* RouteOfFormats(int src, int dst) {
  const int r = kRouteIndex.route[src][dst];
  return r >= 0 ? &kRoutes[r] : nullptr;
}

// The route of a pair, or null when the pair is not served.
inline const Route* FindRoute(FourCC src, FourCC dst) {
  const int s = FormatIndex(src), d = FormatIndex(dst);
  return s >= 0 && d >= 0 ? RouteOfFormats(s, d) : nullptr;
}

}  // namespace travex

#endif
