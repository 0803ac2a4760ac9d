// Loads of whole source pixels for the vector resampling rows, in plain
// integer code shared by the SSE2 and AVX2 files: unaligned loads of exactly
// the bytes a pixel (or a pixel and the next) holds.
#ifndef TRAVEX_SCALE_PIXEL_FETCH_H
#define TRAVEX_SCALE_PIXEL_FETCH_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scale/sample_table.h"

namespace travex {

inline uint32_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Pixel fetchers for the four-channel bodies: the a and b bytes of an entry
// as a 64-bit word (Pair, linear), or its 4 bytes (One, nearest). Channels
// a kernel drops may hold anything.
struct Fetch4 {
  const uint8_t* src;
  uint64_t Pair(const SampleEntry& e) const { return Load64(src + 4 * size_t{e.offset}); }
  uint32_t One(const SampleEntry& e) const { return Load32(src + 4 * size_t{e.offset}); }
};

// The 6 bytes of two 3-byte pixels, read as 4 + 4 overlapping bytes.
struct Fetch3 {
  const uint8_t* src;
  uint64_t Pair(const SampleEntry& e) const {
    const uint8_t* p = src + 3 * size_t{e.offset};
    return Load32(p) | (uint64_t{Load32(p + 2) >> 8} << 32);
  }
  uint32_t One(const SampleEntry& e) const {
    const uint8_t* p = src + 3 * size_t{e.offset};
    return Load16(p) | (uint32_t{p[2]} << 16);
  }
};

// The palette colours of an index (and of the next one).
struct FetchPalette {
  const uint8_t* src;
  const uint8_t* palette;
  uint64_t Pair(const SampleEntry& e) const {
    const uint32_t ij = Load16(src + e.offset);
    return Load32(palette + 4 * size_t{ij & 0xFF}) |
           (uint64_t{Load32(palette + 4 * size_t{ij >> 8})} << 32);
  }
  uint32_t One(const SampleEntry& e) const { return Load32(palette + 4 * size_t{src[e.offset]}); }
};

}  // namespace travex

#endif
