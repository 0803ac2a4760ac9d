// What the command-line tool and the GStreamer element ask of the library
// in the same way: whether it serves a pair of formats, and how a frame of
// odd size is handed over one column (and for 4:2:0 one row) larger. Both
// include this header; neither links the other, and it uses only the
// library's public header.
#ifndef TRAVEX_HOSTS_LIBRARY_USE_H
#define TRAVEX_HOSTS_LIBRARY_USE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "travex.h"

namespace travex_host {

// One call on 4 x 4 frames, with room for every layout and a palette for
// "LUT8": what the library does, not what a table says.
inline bool LibraryServes(TravexFourCC src, TravexFourCC dst) {
  uint8_t in[256] = {}, out[256] = {}, palette[1024] = {};
  return Travex(0, src, in, 16, 4, 4, dst, out, 16, 4, 4, palette, TRAVEX_FILTER_POINT, nullptr,
                nullptr) == 1;
}

// Copies a plane of w x h samples, its rows inStride bytes apart, into rows
// of width x height samples, pitch bytes apart, repeating its last column
// and row where those are larger.
inline void SpreadPlane(const uint8_t* in, ptrdiff_t inStride, int32_t w, int32_t h, uint8_t* out,
                        ptrdiff_t pitch, int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = in + std::min(y, h - 1) * inStride;
    uint8_t* o = out + y * pitch;
    const int32_t n = std::min(width, w);
    std::memcpy(o, row, static_cast<size_t>(n));
    std::memset(o + n, row[w - 1], static_cast<size_t>(width - n));
  }
}

// Moves the far end of an axis of the source rectangle (in 1/256 pixel) so
// that count + 1 output samples step through the source exactly as count
// samples did, for the alignment of that axis: the extra sample is the
// padding of an odd size.
inline void ExtendAxis(int32_t start, int32_t* end, int32_t count, uint32_t align) {
  const int64_t span = static_cast<int64_t>(*end) - start, distance = span < 0 ? -span : span;
  int64_t longer;
  if (align == TRAVEX_ALIGN_CORNERS) {
    if (count < 2) return;
    longer = (distance * count + (count - 1) / 2) / (count - 1);
  } else {
    longer = ((distance + 256) * (count + 1) + count / 2) / count - 256;
  }
  *end = static_cast<int32_t>(start + (span < 0 ? -longer : longer));
}

}  // namespace travex_host

#endif
