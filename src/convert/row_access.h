// Byte access for rows of any alignment, and the per-pixel row loop shared by
// the converters whose output pixel depends on its own source pixel only.
#ifndef TRAVEX_CONVERT_ROW_ACCESS_H
#define TRAVEX_CONVERT_ROW_ACCESS_H

#include <cstdint>

#include "convert/colour.h"

namespace travex {

// Little-endian 32-bit word, byte 0 lowest.
inline uint32_t LoadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreLe32(uint8_t* p, uint32_t word) {
  p[0] = static_cast<uint8_t>(word);
  p[1] = static_cast<uint8_t>(word >> 8);
  p[2] = static_cast<uint8_t>(word >> 16);
  p[3] = static_cast<uint8_t>(word >> 24);
}

inline void StoreLe16(uint8_t* p, uint32_t word) {
  p[0] = static_cast<uint8_t>(word);
  p[1] = static_cast<uint8_t>(word >> 8);
}

inline void StoreBGRA(uint8_t* p, const Bgr& c, uint8_t alpha) {
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
  p[3] = alpha;
}

// Calls pixel(dst, src) for pixels 0 .. count-1, kSrcBytes and kDstBytes
// apart; nothing for a count of 0 or below. (The vector rows convert their
// whole groups and hand the remaining pixels to the plain row function.)
template <int kSrcBytes, int kDstBytes, typename PixelFn>
inline void ForEachPixel(void* dstRow, const void* srcRow, int32_t count, PixelFn pixel) {
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* src = static_cast<const uint8_t*>(srcRow);
  for (int32_t i = 0; i < count; ++i) {
    pixel(dst, src);
    dst += kDstBytes;
    src += kSrcBytes;
  }
}

}  // namespace travex

#endif
