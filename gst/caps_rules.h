// Negotiation: the caps the element offers, what a caps on one side allows
// on the other, and how the other side is chosen so the picture keeps its
// shape.
#ifndef TRAVEX_GST_CAPS_RULES_H
#define TRAVEX_GST_CAPS_RULES_H

#include <gst/gst.h>

namespace travex_gst {

// Raw video in system memory, any size the library takes, in the formats served as source (sink
// pad) or as destination (source pad).
GstCaps* SinkTemplateCaps();
GstCaps* SrcTemplateCaps();

// For caps on the pad of the given direction, the caps the other pad may
// take: each format's served counterparts at any size (and any pixel aspect
// ratio, where the caps name one), intersected with filter when given.
GstCaps* TransformCaps(GstPadDirection direction, GstCaps* caps, GstCaps* filter);

// Fixes othercaps (taken) for the fixed caps on the other pad: the
// same format where it may be, else the first one offered; a size and pixel
// aspect ratio that keep the display aspect ratio of caps where they can
// (the height kept when neither size is given, then the width).
GstCaps* FixateCaps(GstCaps* caps, GstCaps* othercaps);

}  // namespace travex_gst

#endif
