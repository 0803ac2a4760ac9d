// The GStreamer raw video formats whose bytes are the library's formats, and
// the pairs of them the library serves.
#ifndef TRAVEX_GST_FORMAT_MAP_H
#define TRAVEX_GST_FORMAT_MAP_H

#include <gst/video/video.h>

#include <vector>

#include "travex.h"

namespace travex_gst {

// The library's code for a GStreamer format; 0 for one it does not take.
TravexFourCC CodeOf(GstVideoFormat format);

// Every GStreamer format the element takes as a source, or writes.
const std::vector<GstVideoFormat>& SourceFormats();
const std::vector<GstVideoFormat>& DestinationFormats();

// True when the element turns src into dst: the library serves the pair of
// codes (learnt from the library by one call on tiny frames per pair) and no
// padding byte would be read as alpha.
bool PairServed(GstVideoFormat src, GstVideoFormat dst);

// The library's code is planar 4:2:0, packed 4:2:2, or YUV (a palette for
// such a destination is V, U, Y, A).
bool IsPlanar(TravexFourCC code);
bool IsPacked422(TravexFourCC code);
bool IsYuv(TravexFourCC code);

// Bytes per pixel of a row (of the luma plane for planar codes).
int BytesPerPixel(TravexFourCC code);

}  // namespace travex_gst

#endif
