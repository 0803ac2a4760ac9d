// Letterboxing: where the picture goes in a destination whose shape differs
// from the source's, and black around it in the destination format.
#ifndef TRAVEX_GST_BORDERS_H
#define TRAVEX_GST_BORDERS_H

#include <gst/video/video.h>

#include <cstdint>

#include "frame_call.h"

namespace travex_gst {

// The whole destination, or with addBorders the largest centred rectangle
// that shows the source's display aspect ratio in the destination's pixels
// (on even columns, and even rows for 4:2:0, so that chroma samples stay
// whole).
Rect PictureRect(const GstVideoInfo* in, const GstVideoInfo* out, TravexFourCC dstCode,
                 bool addBorders);

// Black in a destination format, as the library writes it: two pixels of a
// packed format, or the luma and chroma samples of a planar one.
struct Black {
  uint8_t pixels[8] = {};
  int bytes = 0;  // of the two pixels
  uint8_t planes[3] = {};
};

Black BlackFor(TravexFourCC code);

// Paints everything of out outside the picture rectangle.
void PaintBorders(GstVideoFrame* out, TravexFourCC code, const Rect& picture, const Black& black);

}  // namespace travex_gst

#endif
