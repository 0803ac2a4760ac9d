// The route table: for each served pair of formats, the kernel that scales
// the frame and the row converters that turn its rows into the destination
// format.
#ifndef TRAVEX_API_ROUTES_H
#define TRAVEX_API_ROUTES_H

#include <cstddef>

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

// The route of a pair, or null when the pair is not served.
const Route* FindRoute(FourCC src, FourCC dst);

}  // namespace travex

#endif
