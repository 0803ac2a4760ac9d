#include "scale/rows_4.h"

#include <cstring>

#include "scale/vertical_rows.h"

namespace travex {

void ResampleLinear4(const SampleEntry* table, const SampleEntry*, int32_t count,
                     const uint8_t* src, uint8_t* out, const uint8_t*) {
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* a = src + 4 * static_cast<size_t>(table[i].offset);
    const uint32_t w = table[i].weight;
    out[0] = LerpByte(a[0], a[4], w);
    out[1] = LerpByte(a[1], a[5], w);
    out[2] = LerpByte(a[2], a[6], w);
    out[3] = LerpByte(a[3], a[7], w);
    out += 4;
  }
}

void ResampleNearest4(const SampleEntry* table, const SampleEntry*, int32_t count,
                      const uint8_t* src, uint8_t* out, const uint8_t*) {
  for (int32_t i = 0; i < count; ++i) {
    std::memcpy(out + 4 * static_cast<size_t>(i), src + 4 * static_cast<size_t>(table[i].offset),
                4);
  }
}

}  // namespace travex
