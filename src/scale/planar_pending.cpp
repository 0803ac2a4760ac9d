// Placeholder until the planar procedure lands.
#include "scale/planar420.h"
namespace travex {
int32_t ScalePlanar420Framed(FourCC, const uint8_t*, int32_t, int32_t, int32_t, int32_t, FourCC,
                             uint8_t*, int32_t, int32_t, int32_t, int32_t, const uint8_t*, uint32_t,
                             const CropRect*, const RowSink*) {
  return 0;
}
}  // namespace travex
