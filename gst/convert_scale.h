// travexconvertscale: a video filter that scales and converts raw video
// through travex, one library call per frame.
#ifndef TRAVEX_GST_CONVERT_SCALE_H
#define TRAVEX_GST_CONVERT_SCALE_H

#include <gst/video/gstvideofilter.h>

G_BEGIN_DECLS

#define GST_TYPE_TRAVEX_CONVERT_SCALE (gst_travex_convert_scale_get_type())
G_DECLARE_FINAL_TYPE(GstTravexConvertScale, gst_travex_convert_scale, GST, TRAVEX_CONVERT_SCALE,
                     GstVideoFilter)

// Registers the element with plugin (null: for this process only).
gboolean gst_travex_convert_scale_register(GstPlugin* plugin);

G_END_DECLS

#endif
