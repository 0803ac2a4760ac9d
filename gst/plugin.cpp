// The plugin: travexconvertscale.
#include <gst/gst.h>

#include "convert_scale.h"
#include "travex.h"

#ifndef PACKAGE
#define PACKAGE "travex"
#endif

static gboolean plugin_init(GstPlugin* plugin) { return gst_travex_convert_scale_register(plugin); }

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, travex,
                  "Scales and converts raw video through travex", plugin_init,
                  TRAVEX_VERSION_STRING, "BSD", "travex", "travex")
