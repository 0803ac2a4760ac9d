// The route table: for each served pair of formats, the kernel that scales
// the frame and the row converters that turn its rows into the destination
// format.
#ifndef TRAVEX_API_ROUTES_H
#define TRAVEX_API_ROUTES_H

#include <cstddef>

#include "scale/kernel_ops.h"
#include "travex.h"

namespace travex {

struct Route {
  FourCC src;
  FourCC dst;
  const KernelOps* kernel;  // null for the planar pairs (three-plane procedure)
  RowSinkFn c1;             // first converter, or null
  RowSinkFn c2;             // second converter, or null
};

extern const Route kRoutes[];
extern const size_t kRouteCount;

// The route of a pair, or null when the pair is not served.
const Route* FindRoute(FourCC src, FourCC dst);

}  // namespace travex

#endif
