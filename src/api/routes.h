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

// The lookup of a pair: the source code times a fixed multiplier and the
// destination code times the index's own give every served pair a slot of
// its own among kRouteSlots, so that a pair is found with two products and
// one comparison. Each route's formats are noted by their rows in
// kFormats.
constexpr uint32_t kRouteSourceMultiplier = 0x9E3779B1u;
constexpr int kRouteSlotBits = 9;
constexpr int kMaxRoutes = 64;
struct RouteIndex {
  uint32_t multiplier;                // of the destination code
  int8_t route[1 << kRouteSlotBits];  // index into kRoutes, or -1
  int8_t srcFormat[kMaxRoutes];       // rows in kFormats of each route's formats
  int8_t dstFormat[kMaxRoutes];
};
extern const RouteIndex kRouteIndex;

constexpr uint32_t RouteSlot(FourCC src, FourCC dst, uint32_t multiplier) {
  return static_cast<uint32_t>(src * kRouteSourceMultiplier ^ dst * multiplier) >>
         (32 - kRouteSlotBits);
}

// The index in kRoutes of a pair's route, or -1 when the pair is not
// served. (Inline, with FindRoute: the entry looks up a route on every
// call, in the same few steps for every pair.)
inline int RouteNumber(FourCC src, FourCC dst) {
  const int r = kRouteIndex.route[RouteSlot(src, dst, kRouteIndex.multiplier)];
  return r >= 0 && kRoutes[r].src == src && kRoutes[r].dst == dst ? r : -1;
}

// The route of a pair, or null when the pair is not served.
inline const Route* FindRoute(FourCC src, FourCC dst) {
  const int r = RouteNumber(src, dst);
  return r >= 0 ? &kRoutes[r] : nullptr;
}

}  // namespace travex

#endif
