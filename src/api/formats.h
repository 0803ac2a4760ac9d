// The pixel formats: one row per FourCC code with what the entries, the
// planar procedure, the tool and the benchmarks need to know of its frames.
// Header only and plain constants, so that code outside the library can use
// the same table.
#ifndef TRAVEX_API_FORMATS_H
#define TRAVEX_API_FORMATS_H

#include <cstddef>
#include <cstdint>

#include "travex.h"

namespace travex {

enum class FormatFamily : uint8_t {
  kPacked,     // whole pixels of bytesPerPixel bytes each
  kPacked422,  // pairs of pixels sharing one U and one V, 2 bytes per pixel
  kPlanar420,  // a luma plane, then two chroma planes of half width and height
};

enum class ColourSpace : uint8_t {
  kRgb,
  kYuv,
  kGrey,
  kPalette,  // indices into the caller's palette of 4-byte entries
};

struct FormatInfo {
  FourCC code;
  int32_t bytesPerPixel;  // of the luma plane for planar formats
  FormatFamily family;
  ColourSpace colour;
  bool source;       // served as a source frame
  bool destination;  // served as a destination frame
  bool vFirst;       // planar formats: the V plane comes before the U plane

  constexpr bool planar() const { return family == FormatFamily::kPlanar420; }
};

constexpr FormatInfo kFormats[] = {
    {FOURCC_BGRA, 4, FormatFamily::kPacked, ColourSpace::kRgb, true, true, false},
    {FOURCC_VUYA, 4, FormatFamily::kPacked, ColourSpace::kYuv, true, true, false},
    {FOURCC_BGR3, 3, FormatFamily::kPacked, ColourSpace::kRgb, true, true, false},
    {FOURCC_G565, 2, FormatFamily::kPacked, ColourSpace::kRgb, false, true, false},
    {FOURCC_G555, 2, FormatFamily::kPacked, ColourSpace::kRgb, false, true, false},
    {FOURCC_YUYV, 2, FormatFamily::kPacked422, ColourSpace::kYuv, true, true, false},
    {FOURCC_UYVY, 2, FormatFamily::kPacked422, ColourSpace::kYuv, true, true, false},
    {FOURCC_GRAY, 1, FormatFamily::kPacked, ColourSpace::kGrey, true, true, false},
    {FOURCC_LUT8, 1, FormatFamily::kPacked, ColourSpace::kPalette, true, false, false},
    {FOURCC_I420, 1, FormatFamily::kPlanar420, ColourSpace::kYuv, true, true, false},
    {FOURCC_YV12, 1, FormatFamily::kPlanar420, ColourSpace::kYuv, true, true, true},
};

// The row of code, or null for a code that names no format.
constexpr const FormatInfo* FindFormat(FourCC code) {
  for (const FormatInfo& f : kFormats) {
    if (f.code == code) return &f;
  }
  return nullptr;
}

// Bytes of a frame of format f with luma pitch pitch (at least the row
// length) and height rows: a planar frame's chroma planes follow its luma
// plane, each with half its pitch and half its rows (rounded down).
constexpr int64_t FrameBytes(const FormatInfo& f, int32_t pitch, int32_t height) {
  const int64_t luma = int64_t{pitch} * height;
  return f.planar() ? luma + 2 * int64_t{pitch >> 1} * (height >> 1) : luma;
}

}  // namespace travex

#endif
