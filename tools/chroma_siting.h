// Where chroma samples sit, and the source rectangles that make the
// library's single-plane calls put every chroma sample there.
#ifndef TRAVEX_TOOLS_CHROMA_SITING_H
#define TRAVEX_TOOLS_CHROMA_SITING_H

#include <cstdint>
#include <string>

#include "travex.h"

namespace travex_tool {

// The place of chroma sample j of a 2:1 axis, in luma samples: 2j + offset.
struct Siting {
  double h = 0.5, v = 0.5;
  bool operator==(const Siting& o) const { return h == o.h && v == o.v; }
};
constexpr Siting kSitingCenter{0.5, 0.5};   // JPEG, and YUV4MPEG2's C420jpeg and C420
constexpr Siting kSitingLeft{0.0, 0.5};     // MPEG-2, and YUV4MPEG2's C420mpeg2
constexpr Siting kSitingTopLeft{0.0, 0.0};  // DV, and YUV4MPEG2's C420paldv

// "center", "left", "topleft"; false for any other name.
bool ParseSiting(const std::string& name, Siting* siting);
std::string SitingName(const Siting& siting);

// The siting inside one field of an interlaced 4:2:0 frame, whose chroma
// rows alternate between the fields as its luma rows do (chroma row c
// belongs to field c % 2) and keep their places in the frame: field
// `parity`'s chroma row k, the frame's chroma row 2k + parity at frame row
// 4k + 2 parity + v, lies at field line 2k + (parity + v) / 2. For the
// sitings centred vertically that is a quarter of a field line below the
// field's luma row in the top field and three quarters in the bottom one,
// as MPEG-2 places interlaced chroma.
Siting FieldSiting(const Siting& frame, int parity);

// Output sample i of one axis of a call lies at source sample first + i * step.
struct AxisLine {
  double first, step;
};

// The line along which the library places the samples of one axis: the
// span start..end (1/256 sample) read into count samples with the given
// alignment, through its halving passes where `halves` (the horizontal axis
// of a single-plane call).
AxisLine LibraryAxis(int32_t start, int32_t end, int32_t count, uint32_t align, bool halves);

// One axis of a chroma call: its span and alignment, how many samples it
// makes before the first one kept, and that every `every`th sample from
// there is kept; error is how far (in source samples) the samples kept lie
// from those asked for.
struct ChromaAxis {
  int32_t start = 0, end = 0;
  uint32_t align = ALIGN_CENTER;
  int32_t lead = 0, every = 1;
  double error = 0;
};

// The axis whose kept samples j = 0 .. count - 1 lie at want.first + j * want.step.
ChromaAxis SolveChromaAxis(const AxisLine& want, int32_t count, bool halves);

}  // namespace travex_tool

#endif
