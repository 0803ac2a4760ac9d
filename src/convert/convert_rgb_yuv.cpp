// Rows between 32-bit RGB and 4:4:4 YUV.
#include "convert/colour.h"
#include "convert/converters.h"
#include "convert/row_access.h"

namespace travex {
namespace {

// B, G, R, A to V, U, Y, A.
inline void BGRAToVUYAPixel(uint8_t* d, const uint8_t* s) {
  const Yuv c = RgbToYuv(s[0], s[1], s[2]);
  d[0] = c.v;
  d[1] = c.u;
  d[2] = c.y;
  d[3] = s[3];
}

// V, U, Y, A to B, G, R, A.
inline void VUYAToBGRAPixel(uint8_t* d, const uint8_t* s) {
  StoreBGRA(d, YuvToRgb(s[2], s[1], s[0]), s[3]);
}

// V, U, Y, A to B, G, R; alpha dropped.
inline void VUYAToBGR3Pixel(uint8_t* d, const uint8_t* s) {
  const Bgr c = YuvToRgb(s[2], s[1], s[0]);
  d[0] = c.b;
  d[1] = c.g;
  d[2] = c.r;
}

}  // namespace

void Convert_BGRA_VUYA(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  ForEachPixel<4, 4>(dstRow, srcRow, pixelCount, BGRAToVUYAPixel);
}

void Convert_VUYA_BGRA(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  ForEachPixel<4, 4>(dstRow, srcRow, pixelCount, VUYAToBGRAPixel);
}

void Convert_VUYA_BGR3(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  ForEachPixel<4, 3>(dstRow, srcRow, pixelCount, VUYAToBGR3Pixel);
}

}  // namespace travex
