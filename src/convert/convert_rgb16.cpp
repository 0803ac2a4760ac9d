// Rows of "BGRA" or "VUYA" pixels packed into 16-bit RGB words, stored low
// byte first. Packing keeps the top bits of each channel, with no rounding
// or dithering; alpha is dropped.
#include "convert/colour.h"
#include "convert/converters.h"
#include "convert/row_access.h"

namespace travex {
namespace {

// Red in bits 15..11, green 10..5, blue 4..0.
inline uint32_t Pack565(const Bgr& c) {
  return (static_cast<uint32_t>(c.r >> 3) << 11) | (static_cast<uint32_t>(c.g >> 2) << 5) |
         static_cast<uint32_t>(c.b >> 3);
}

// Red in bits 14..10, green 9..5, blue 4..0; bit 15 clear.
inline uint32_t Pack555(const Bgr& c) {
  return (static_cast<uint32_t>(c.r >> 3) << 10) | (static_cast<uint32_t>(c.g >> 3) << 5) |
         static_cast<uint32_t>(c.b >> 3);
}

inline Bgr BGRAColour(const uint8_t* s) { return Bgr{s[0], s[1], s[2]}; }

inline Bgr VUYAColour(const uint8_t* s) { return YuvToRgbCoarse(s[2], s[1], s[0]); }

inline void BGRAToG565Pixel(uint8_t* d, const uint8_t* s) { StoreLe16(d, Pack565(BGRAColour(s))); }
inline void BGRAToG555Pixel(uint8_t* d, const uint8_t* s) { StoreLe16(d, Pack555(BGRAColour(s))); }
inline void VUYAToG565Pixel(uint8_t* d, const uint8_t* s) { StoreLe16(d, Pack565(VUYAColour(s))); }
inline void VUYAToG555Pixel(uint8_t* d, const uint8_t* s) { StoreLe16(d, Pack555(VUYAColour(s))); }

}  // namespace

void Convert_BGRA_G565(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  ForEachPixel<4, 2>(dstRow, srcRow, pixelCount, BGRAToG565Pixel);
}

void Convert_BGRA_G555(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  ForEachPixel<4, 2>(dstRow, srcRow, pixelCount, BGRAToG555Pixel);
}

void Convert_VUYA_G565(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  ForEachPixel<4, 2>(dstRow, srcRow, pixelCount, VUYAToG565Pixel);
}

void Convert_VUYA_G555(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  ForEachPixel<4, 2>(dstRow, srcRow, pixelCount, VUYAToG555Pixel);
}

}  // namespace travex
