#include "api/routes.h"

#include "scale/kernels.h"

namespace travex {

const Route kRoutes[] = {
    {FOURCC_BGRA, FOURCC_BGRA, &kOps_BGRA_BGRA, nullptr, nullptr},
    {FOURCC_VUYA, FOURCC_VUYA, &kOps_BGRA_BGRA, nullptr, nullptr},
};
const size_t kRouteCount = sizeof(kRoutes) / sizeof(kRoutes[0]);

const Route* FindRoute(FourCC src, FourCC dst) {
  for (size_t i = 0; i < kRouteCount; ++i) {
    if (kRoutes[i].src == src && kRoutes[i].dst == dst) return &kRoutes[i];
  }
  return nullptr;
}

}  // namespace travex
