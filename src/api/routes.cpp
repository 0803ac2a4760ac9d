#include "api/routes.h"

#include <cstdint>

#include "api/formats.h"

namespace travex {
namespace {

// Short names that keep each table row on one line, local to this file through the unnamed
// namespace.
constexpr FourCC BGRA = FOURCC_BGRA, VUYA = FOURCC_VUYA, BGR3 = FOURCC_BGR3, G565 = FOURCC_G565,
                 G555 = FOURCC_G555, YUYV = FOURCC_YUYV, UYVY = FOURCC_UYVY, GRAY = FOURCC_GRAY,
                 LUT8 = FOURCC_LUT8, I420 = FOURCC_I420, YV12 = FOURCC_YV12;

// Routes from 4-byte rows to 4:2:2 in one step, the fused twins of the
// routes below that convert to "VUYA" and pack.
const Route kFusedToYUYV[] = {
    {BGRA, YUYV, kKernel_BGRA_BGRA, kConvert_BGRA_YUYV, kConvert_None},
    {BGRA, UYVY, kKernel_BGRA_BGRA, kConvert_BGRA_UYVY, kConvert_None},
    {BGR3, YUYV, kKernel_BGR3_BGRA, kConvert_BGRA_YUYV, kConvert_None},
    {BGR3, UYVY, kKernel_BGR3_BGRA, kConvert_BGRA_UYVY, kConvert_None},
    {GRAY, YUYV, kKernel_GRAY_BGRA, kConvert_BGRA_YUYV, kConvert_None},
    {GRAY, UYVY, kKernel_GRAY_BGRA, kConvert_BGRA_UYVY, kConvert_None},
};

}  // namespace

// Source, destination, kernel, then the converters in the order they run
// and the route that does both at once.
// Palette sources store their entries as the destination's colour space
// (B, G, R, A for RGB destinations; V, U, Y, A for YUV ones), so they need
// no colour conversion.
constexpr Route kRoutes[] = {
    {BGRA, BGRA, kKernel_BGRA_BGRA, kConvert_None, kConvert_None},
    {BGRA, VUYA, kKernel_BGRA_BGRA, kConvert_BGRA_VUYA, kConvert_None},
    {BGRA, BGR3, kKernel_BGRA_BGR3, kConvert_None, kConvert_None},
    {BGRA, G565, kKernel_BGRA_BGRA, kConvert_BGRA_G565, kConvert_None},
    {BGRA, G555, kKernel_BGRA_BGRA, kConvert_BGRA_G555, kConvert_None},
    {BGRA, YUYV, kKernel_BGRA_BGRA, kConvert_BGRA_VUYA, kConvert_VUYA_YUYV, &kFusedToYUYV[0]},
    {BGRA, UYVY, kKernel_BGRA_BGRA, kConvert_BGRA_VUYA, kConvert_VUYA_UYVY, &kFusedToYUYV[1]},

    {VUYA, BGRA, kKernel_BGRA_BGRA, kConvert_VUYA_BGRA, kConvert_None},
    {VUYA, VUYA, kKernel_BGRA_BGRA, kConvert_None, kConvert_None},
    {VUYA, BGR3, kKernel_BGRA_BGRA, kConvert_VUYA_BGR3, kConvert_None},
    {VUYA, G565, kKernel_BGRA_BGRA, kConvert_VUYA_G565, kConvert_None},
    {VUYA, G555, kKernel_BGRA_BGRA, kConvert_VUYA_G555, kConvert_None},
    {VUYA, YUYV, kKernel_BGRA_BGRA, kConvert_VUYA_YUYV, kConvert_None},
    {VUYA, UYVY, kKernel_BGRA_BGRA, kConvert_VUYA_UYVY, kConvert_None},

    {BGR3, BGRA, kKernel_BGR3_BGRA, kConvert_None, kConvert_None},
    {BGR3, VUYA, kKernel_BGR3_BGRA, kConvert_BGRA_VUYA, kConvert_None},
    {BGR3, BGR3, kKernel_BGR3_BGR3, kConvert_None, kConvert_None},
    {BGR3, G565, kKernel_BGR3_BGRA, kConvert_BGRA_G565, kConvert_None},
    {BGR3, G555, kKernel_BGR3_BGRA, kConvert_BGRA_G555, kConvert_None},
    {BGR3, YUYV, kKernel_BGR3_BGRA, kConvert_BGRA_VUYA, kConvert_VUYA_YUYV, &kFusedToYUYV[2]},
    {BGR3, UYVY, kKernel_BGR3_BGRA, kConvert_BGRA_VUYA, kConvert_VUYA_UYVY, &kFusedToYUYV[3]},

    {GRAY, BGRA, kKernel_GRAY_BGRA, kConvert_None, kConvert_None},
    {GRAY, VUYA, kKernel_GRAY_BGRA, kConvert_BGRA_VUYA, kConvert_None},
    {GRAY, BGR3, kKernel_GRAY_BGR3, kConvert_None, kConvert_None},
    {GRAY, G565, kKernel_GRAY_BGRA, kConvert_BGRA_G565, kConvert_None},
    {GRAY, G555, kKernel_GRAY_BGRA, kConvert_BGRA_G555, kConvert_None},
    {GRAY, YUYV, kKernel_GRAY_BGRA, kConvert_BGRA_VUYA, kConvert_VUYA_YUYV, &kFusedToYUYV[4]},
    {GRAY, UYVY, kKernel_GRAY_BGRA, kConvert_BGRA_VUYA, kConvert_VUYA_UYVY, &kFusedToYUYV[5]},
    {GRAY, GRAY, kKernel_GRAY_GRAY, kConvert_None, kConvert_None},

    {LUT8, BGRA, kKernel_LUT8_BGRA, kConvert_None, kConvert_None},
    {LUT8, VUYA, kKernel_LUT8_BGRA, kConvert_None, kConvert_None},
    {LUT8, BGR3, kKernel_LUT8_BGR3, kConvert_None, kConvert_None},
    {LUT8, G565, kKernel_LUT8_BGRA, kConvert_BGRA_G565, kConvert_None},
    {LUT8, G555, kKernel_LUT8_BGRA, kConvert_BGRA_G555, kConvert_None},
    {LUT8, YUYV, kKernel_LUT8_BGRA, kConvert_VUYA_YUYV, kConvert_None},
    {LUT8, UYVY, kKernel_LUT8_BGRA, kConvert_VUYA_UYVY, kConvert_None},

    {YUYV, BGRA, kKernel_YUYV_YUYV, kConvert_YUYV_BGRA, kConvert_None},
    {YUYV, VUYA, kKernel_YUYV_YUYV, kConvert_YUYV_VUYA, kConvert_None},
    {YUYV, BGR3, kKernel_YUYV_YUYV, kConvert_YUYV_VUYA, kConvert_VUYA_BGR3},
    {YUYV, G565, kKernel_YUYV_YUYV, kConvert_YUYV_BGRA, kConvert_BGRA_G565},
    {YUYV, G555, kKernel_YUYV_YUYV, kConvert_YUYV_BGRA, kConvert_BGRA_G555},
    {YUYV, YUYV, kKernel_YUYV_YUYV, kConvert_None, kConvert_None},
    {YUYV, UYVY, kKernel_YUYV_YUYV, kConvert_YUYV_VUYA, kConvert_VUYA_UYVY},

    {UYVY, BGRA, kKernel_UYVY_UYVY, kConvert_UYVY_VUYA, kConvert_VUYA_BGRA},
    {UYVY, VUYA, kKernel_UYVY_UYVY, kConvert_UYVY_VUYA, kConvert_None},
    {UYVY, BGR3, kKernel_UYVY_UYVY, kConvert_UYVY_VUYA, kConvert_VUYA_BGR3},
    {UYVY, G565, kKernel_UYVY_UYVY, kConvert_UYVY_BGRA, kConvert_BGRA_G565},
    {UYVY, G555, kKernel_UYVY_UYVY, kConvert_UYVY_BGRA, kConvert_BGRA_G555},
    {UYVY, YUYV, kKernel_UYVY_UYVY, kConvert_UYVY_VUYA, kConvert_VUYA_YUYV},
    {UYVY, UYVY, kKernel_UYVY_UYVY, kConvert_None, kConvert_None},

    {I420, I420, kKernel_GRAY_GRAY, kConvert_None, kConvert_None},
    {I420, YV12, kKernel_GRAY_GRAY, kConvert_None, kConvert_None},
    {YV12, I420, kKernel_GRAY_GRAY, kConvert_None, kConvert_None},
    {YV12, YV12, kKernel_GRAY_GRAY, kConvert_None, kConvert_None},
};
// Taken from the array itself, so a row added to kRoutes is counted without a second edit. The
// header declares kRoutes without a bound, so code that includes it cannot use sizeof and needs
// this count.
const size_t kRouteCount = sizeof(kRoutes) / sizeof(kRoutes[0]);

namespace {

constexpr bool EveryPairOnce() {
  for (size_t i = 0; i < sizeof(kRoutes) / sizeof(kRoutes[0]); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (kRoutes[i].src == kRoutes[j].src && kRoutes[i].dst == kRoutes[j].dst) return false;
    }
  }
  return true;
}
static_assert(EveryPairOnce(), "a pair routed twice");

constexpr size_t kRoutesHeld = sizeof(kRoutes) / sizeof(kRoutes[0]);
static_assert(kRoutesHeld <= kMaxRoutes, "the route index holds every route");

constexpr bool SlotsApart(uint32_t multiplier) {
  bool taken[1 << kRouteSlotBits] = {};
  for (size_t i = 0; i < kRoutesHeld; ++i) {
    bool& t = taken[RouteSlot(kRoutes[i].src, kRoutes[i].dst, multiplier)];
    if (t) return false;
    t = true;
  }
  return true;
}

constexpr bool EveryFormatKnown() {
  for (const Route& r : kRoutes) {
    if (FormatIndex(r.src) < 0 || FormatIndex(r.dst) < 0) return false;
  }
  return true;
}
static_assert(EveryFormatKnown(), "every route's formats are in the format table");

// Filled from kRoutes with the first odd multiplier from a fixed start
// that puts the pairs apart.
constexpr RouteIndex MakeRouteIndex() {
  RouteIndex index{};
  index.multiplier = 0x85EBCA6Bu;
  while (!SlotsApart(index.multiplier)) index.multiplier += 2;
  for (int8_t& r : index.route) r = -1;
  for (size_t i = 0; i < kRoutesHeld; ++i) {
    const Route& route = kRoutes[i];
    index.route[RouteSlot(route.src, route.dst, index.multiplier)] = static_cast<int8_t>(i);
    index.srcFormat[i] = static_cast<int8_t>(FormatIndex(route.src));
    index.dstFormat[i] = static_cast<int8_t>(FormatIndex(route.dst));
  }
  return index;
}

}  // namespace

constexpr RouteIndex kRouteIndex = MakeRouteIndex();

}  // namespace travex
