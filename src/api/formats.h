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

constexpr int kFormatCount = static_cast<int>(sizeof(kFormats) / sizeof(kFormats[0]));

// The lookup of a code: the top bits of the code times a multiplier give
// every format a slot of its own among 32, so that a code is found with
// one product and one comparison.
namespace format_detail {

constexpr uint32_t Slot(FourCC code, uint32_t multiplier) {
  return static_cast<uint32_t>(code * multiplier) >> 27;
}

constexpr bool SlotsApart(uint32_t multiplier) {
  for (int i = 0; i < kFormatCount; ++i) {
    for (int j = 0; j < i; ++j) {
      if (Slot(kFormats[i].code, multiplier) == Slot(kFormats[j].code, multiplier)) return false;
    }
  }
  return true;
}

// The first odd multiplier from a fixed start that puts the formats apart.
constexpr uint32_t FindMultiplier() {
  uint32_t m = 0x9E3779B1u;
  while (!SlotsApart(m)) m += 2;
  return m;
}
constexpr uint32_t kMultiplier = FindMultiplier();

struct SlotTable {
  int8_t format[32];  // index into kFormats, or -1
};
constexpr SlotTable MakeSlotTable() {
  SlotTable t{};
  for (int8_t& f : t.format) f = -1;
  for (int i = 0; i < kFormatCount; ++i) {
    t.format[Slot(kFormats[i].code, kMultiplier)] = static_cast<int8_t>(i);
  }
  return t;
}
constexpr SlotTable kSlots = MakeSlotTable();

}  // namespace format_detail

// The index of code's row in kFormats, or -1 for a code that names no
// format.
constexpr int FormatIndex(FourCC code) {
  const int i = format_detail::kSlots.format[format_detail::Slot(code, format_detail::kMultiplier)];
  return i >= 0 && kFormats[i].code == code ? i : -1;
}

// The row of code, or null for a code that names no format.
constexpr const FormatInfo* FindFormat(FourCC code) {
  const int i = FormatIndex(code);
  return i >= 0 ? &kFormats[i] : nullptr;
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
