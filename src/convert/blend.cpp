// Alpha compositing of 4-byte pixels. Bytes 0..2 are colour channels (B, G, R
// or V, U, Y alike) and byte 3 the coverage, 0 transparent to 255 opaque.
#include "convert/converters.h"
#include "convert/row_access.h"

namespace travex {
namespace {

// The upper pixel over the lower one, weighted by the upper alpha a:
//   channel c: (lower[c] * (255 - a) + upper[c] * a + 255) >> 8
//   alpha:     (lower[3] * (255 - a) + 255 * a + 255) >> 8
// The added 255 makes a = 255 give the upper pixel and a = 0 the lower one
// exactly. Pixels are little-endian words; each multiply works on two
// channels at once in 16-bit halves, which cannot carry into each other
// since no half exceeds 255 * 255 + 255.
inline uint32_t CompositePixel(uint32_t upper, uint32_t lower) {
  constexpr uint32_t kLow = 0x00FF00FFu;
  constexpr uint32_t kHigh = 0xFF00FF00u;
  const uint32_t a = upper >> 24;
  const uint32_t na = 255 - a;
  const uint32_t even = (lower & kLow) * na + (upper & kLow) * a + kLow;
  // The upper alpha is taken as 255 in its own lane, which yields the alpha rule.
  const uint32_t opaque_upper = upper | 0xFF000000u;
  const uint32_t odd = ((lower >> 8) & kLow) * na + ((opaque_upper >> 8) & kLow) * a + kLow;
  return ((even & kHigh) >> 8) | (odd & kHigh);
}

}  // namespace

void Blend_Over(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  ForEachPixel<4, 4>(dstRow, srcRow, pixelCount, [](uint8_t* d, const uint8_t* s) {
    StoreLe32(d, CompositePixel(LoadLe32(s), LoadLe32(d)));
  });
}

void Blend_Under(uintptr_t, void* dstRow, const void* srcRow, int32_t pixelCount) {
  ForEachPixel<4, 4>(dstRow, srcRow, pixelCount, [](uint8_t* d, const uint8_t* s) {
    StoreLe32(d, CompositePixel(LoadLe32(d), LoadLe32(s)));
  });
}

}  // namespace travex
