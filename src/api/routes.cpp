#include "api/routes.h"

#include "convert/converters.h"
#include "scale/kernels.h"

namespace travex {
namespace {

constexpr FourCC BGRA = FOURCC_BGRA, VUYA = FOURCC_VUYA, BGR3 = FOURCC_BGR3, G565 = FOURCC_G565,
                 G555 = FOURCC_G555, YUYV = FOURCC_YUYV, UYVY = FOURCC_UYVY, GRAY = FOURCC_GRAY,
                 LUT8 = FOURCC_LUT8, I420 = FOURCC_I420, YV12 = FOURCC_YV12;

}  // namespace

// Source, destination, kernel, then the converters in the order they run.
// Palette sources store their entries as the destination's colour space
// (B, G, R, A for RGB destinations; V, U, Y, A for YUV ones), so they need
// no colour conversion.
const Route kRoutes[] = {
    {BGRA, BGRA, &kOps_BGRA_BGRA, nullptr, nullptr},
    {BGRA, VUYA, &kOps_BGRA_BGRA, Convert_BGRA_VUYA, nullptr},
    {BGRA, BGR3, &kOps_BGRA_BGR3, nullptr, nullptr},
    {BGRA, G565, &kOps_BGRA_BGRA, Convert_BGRA_G565, nullptr},
    {BGRA, G555, &kOps_BGRA_BGRA, Convert_BGRA_G555, nullptr},
    {BGRA, YUYV, &kOps_BGRA_BGRA, Convert_BGRA_VUYA, Convert_VUYA_YUYV},
    {BGRA, UYVY, &kOps_BGRA_BGRA, Convert_BGRA_VUYA, Convert_VUYA_UYVY},

    {VUYA, BGRA, &kOps_BGRA_BGRA, Convert_VUYA_BGRA, nullptr},
    {VUYA, VUYA, &kOps_BGRA_BGRA, nullptr, nullptr},
    {VUYA, BGR3, &kOps_BGRA_BGRA, Convert_VUYA_BGR3, nullptr},
    {VUYA, G565, &kOps_BGRA_BGRA, Convert_VUYA_G565, nullptr},
    {VUYA, G555, &kOps_BGRA_BGRA, Convert_VUYA_G555, nullptr},
    {VUYA, YUYV, &kOps_BGRA_BGRA, Convert_VUYA_YUYV, nullptr},
    {VUYA, UYVY, &kOps_BGRA_BGRA, Convert_VUYA_UYVY, nullptr},

    {BGR3, BGRA, &kOps_BGR3_BGRA, nullptr, nullptr},
    {BGR3, VUYA, &kOps_BGR3_BGRA, Convert_BGRA_VUYA, nullptr},
    {BGR3, BGR3, &kOps_BGR3_BGR3, nullptr, nullptr},
    {BGR3, G565, &kOps_BGR3_BGRA, Convert_BGRA_G565, nullptr},
    {BGR3, G555, &kOps_BGR3_BGRA, Convert_BGRA_G555, nullptr},
    {BGR3, YUYV, &kOps_BGR3_BGRA, Convert_BGRA_VUYA, Convert_VUYA_YUYV},
    {BGR3, UYVY, &kOps_BGR3_BGRA, Convert_BGRA_VUYA, Convert_VUYA_UYVY},

    {GRAY, BGRA, &kOps_GRAY_BGRA, nullptr, nullptr},
    {GRAY, VUYA, &kOps_GRAY_BGRA, Convert_BGRA_VUYA, nullptr},
    {GRAY, BGR3, &kOps_GRAY_BGR3, nullptr, nullptr},
    {GRAY, G565, &kOps_GRAY_BGRA, Convert_BGRA_G565, nullptr},
    {GRAY, G555, &kOps_GRAY_BGRA, Convert_BGRA_G555, nullptr},
    {GRAY, YUYV, &kOps_GRAY_BGRA, Convert_BGRA_VUYA, Convert_VUYA_YUYV},
    {GRAY, UYVY, &kOps_GRAY_BGRA, Convert_BGRA_VUYA, Convert_VUYA_UYVY},
    {GRAY, GRAY, &kOps_GRAY_GRAY, nullptr, nullptr},

    {LUT8, BGRA, &kOps_LUT8_BGRA, nullptr, nullptr},
    {LUT8, VUYA, &kOps_LUT8_BGRA, nullptr, nullptr},
    {LUT8, BGR3, &kOps_LUT8_BGR3, nullptr, nullptr},
    {LUT8, G565, &kOps_LUT8_BGRA, Convert_BGRA_G565, nullptr},
    {LUT8, G555, &kOps_LUT8_BGRA, Convert_BGRA_G555, nullptr},
    {LUT8, YUYV, &kOps_LUT8_BGRA, Convert_VUYA_YUYV, nullptr},
    {LUT8, UYVY, &kOps_LUT8_BGRA, Convert_VUYA_UYVY, nullptr},

    {YUYV, BGRA, &kOps_YUYV_YUYV, Convert_YUYV_BGRA, nullptr},
    {YUYV, VUYA, &kOps_YUYV_YUYV, Convert_YUYV_VUYA, nullptr},
    {YUYV, BGR3, &kOps_YUYV_YUYV, Convert_YUYV_VUYA, Convert_VUYA_BGR3},
    {YUYV, G565, &kOps_YUYV_YUYV, Convert_YUYV_BGRA, Convert_BGRA_G565},
    {YUYV, G555, &kOps_YUYV_YUYV, Convert_YUYV_BGRA, Convert_BGRA_G555},
    {YUYV, YUYV, &kOps_YUYV_YUYV, nullptr, nullptr},
    {YUYV, UYVY, &kOps_YUYV_YUYV, Convert_YUYV_VUYA, Convert_VUYA_UYVY},

    {UYVY, BGRA, &kOps_UYVY_UYVY, Convert_UYVY_VUYA, Convert_VUYA_BGRA},
    {UYVY, VUYA, &kOps_UYVY_UYVY, Convert_UYVY_VUYA, nullptr},
    {UYVY, BGR3, &kOps_UYVY_UYVY, Convert_UYVY_VUYA, Convert_VUYA_BGR3},
    {UYVY, G565, &kOps_UYVY_UYVY, Convert_UYVY_BGRA, Convert_BGRA_G565},
    {UYVY, G555, &kOps_UYVY_UYVY, Convert_UYVY_BGRA, Convert_BGRA_G555},
    {UYVY, YUYV, &kOps_UYVY_UYVY, Convert_UYVY_VUYA, Convert_VUYA_YUYV},
    {UYVY, UYVY, &kOps_UYVY_UYVY, nullptr, nullptr},

    {I420, I420, nullptr, nullptr, nullptr},
    {I420, YV12, nullptr, nullptr, nullptr},
    {YV12, I420, nullptr, nullptr, nullptr},
    {YV12, YV12, nullptr, nullptr, nullptr},
};
const size_t kRouteCount = sizeof(kRoutes) / sizeof(kRoutes[0]);

const Route* FindRoute(FourCC src, FourCC dst) {
  for (size_t i = 0; i < kRouteCount; ++i) {
    if (kRoutes[i].src == src && kRoutes[i].dst == dst) return &kRoutes[i];
  }
  return nullptr;
}

}  // namespace travex
