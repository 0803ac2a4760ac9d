#include "convert_scale.h"

#include <gst/video/video.h>

#include <string>

#include "borders.h"
#include "caps_rules.h"
#include "format_map.h"
#include "frame_call.h"

GST_DEBUG_CATEGORY_STATIC(travex_debug);
#define GST_CAT_DEFAULT travex_debug

namespace {

enum Property { kPropMethod = 1, kPropAlign, kPropAlignH, kPropAlignV, kPropAddBorders };

// The filter word's values, as property values.
enum Method {
  kMethodPoint = TRAVEX_FILTER_POINT,
  kMethodLinear = TRAVEX_FILTER_LINEAR,
  kMethodSmooth = TRAVEX_FILTER_SMOOTH
};

GType MethodType() {
  static GType type = 0;
  if (g_once_init_enter(&type)) {
    static const GEnumValue kValues[] = {
        {kMethodPoint, "Point sampling: the nearest source pixel", "point"},
        {kMethodLinear, "Linear interpolation", "linear"},
        {kMethodSmooth, "Linear, with the source smoothed on strong reductions", "smooth"},
        {0, nullptr, nullptr}};
    g_once_init_leave(&type, g_enum_register_static("GstTravexMethod", kValues));
  }
  return type;
}

GType AlignType() {
  static GType type = 0;
  if (g_once_init_enter(&type)) {
    static const GEnumValue kValues[] = {
        {TRAVEX_ALIGN_CENTER, "Pixel centres on pixel centres", "centre"},
        {TRAVEX_ALIGN_START, "The first pixels on each other", "start"},
        {TRAVEX_ALIGN_END, "The last pixels on each other", "end"},
        {TRAVEX_ALIGN_CORNERS, "The first and the last pixels on each other", "corners"},
        {0, nullptr, nullptr}};
    g_once_init_leave(&type, g_enum_register_static("GstTravexAlign", kValues));
  }
  return type;
}

// What the element keeps beside its GObject: set from the properties and
// the caps, used by the streaming thread.
struct State {
  int method = kMethodLinear;
  unsigned alignH = TRAVEX_ALIGN_CENTER, alignV = TRAVEX_ALIGN_CENTER;
  bool addBorders = true;

  // For the caps in force.
  travex_gst::FrameCall call;
  travex_gst::Black black;
  bool bordered = true;  // addBorders when the picture was placed
  GstVideoInterlaceMode interlace = GST_VIDEO_INTERLACE_MODE_PROGRESSIVE;
};

}  // namespace

struct _GstTravexConvertScale {
  GstVideoFilter parent;
  State* state;
};

G_DEFINE_TYPE(GstTravexConvertScale, gst_travex_convert_scale, GST_TYPE_VIDEO_FILTER)

namespace {

State& StateOf(gpointer object) { return *GST_TRAVEX_CONVERT_SCALE(object)->state; }

// The filter and alignments of the properties as the library's flags word;
// the caller holds the object lock.
uint32_t FlagsOf(const State& s) {
  return static_cast<uint32_t>(s.method) | TRAVEX_ALIGN_H(s.alignH) | TRAVEX_ALIGN_V(s.alignV);
}

void SetProperty(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  State& s = StateOf(object);
  GST_OBJECT_LOCK(object);
  switch (id) {
    case kPropMethod:
      s.method = g_value_get_enum(value);
      break;
    case kPropAlign:
      s.alignH = s.alignV = static_cast<unsigned>(g_value_get_enum(value));
      break;
    case kPropAlignH:
      s.alignH = static_cast<unsigned>(g_value_get_enum(value));
      break;
    case kPropAlignV:
      s.alignV = static_cast<unsigned>(g_value_get_enum(value));
      break;
    case kPropAddBorders:
      s.addBorders = g_value_get_boolean(value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
  GST_OBJECT_UNLOCK(object);
}

void GetProperty(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  State& s = StateOf(object);
  GST_OBJECT_LOCK(object);
  switch (id) {
    case kPropMethod:
      g_value_set_enum(value, s.method);
      break;
    case kPropAlign:
    case kPropAlignH:
      g_value_set_enum(value, static_cast<gint>(s.alignH));
      break;
    case kPropAlignV:
      g_value_set_enum(value, static_cast<gint>(s.alignV));
      break;
    case kPropAddBorders:
      g_value_set_boolean(value, s.addBorders);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
  GST_OBJECT_UNLOCK(object);
}

void Finalize(GObject* object) {
  delete GST_TRAVEX_CONVERT_SCALE(object)->state;
  G_OBJECT_CLASS(gst_travex_convert_scale_parent_class)->finalize(object);
}

GstCaps* TransformCaps(GstBaseTransform* trans, GstPadDirection direction, GstCaps* caps,
                       GstCaps* filter) {
  GstCaps* result = travex_gst::TransformCaps(direction, caps, filter);
  GST_DEBUG_OBJECT(trans, "%" GST_PTR_FORMAT " allows %" GST_PTR_FORMAT, caps, result);
  return result;
}

GstCaps* FixateCaps(GstBaseTransform* trans, GstPadDirection, GstCaps* caps, GstCaps* othercaps) {
  GstCaps* result = travex_gst::FixateCaps(caps, othercaps);
  GST_DEBUG_OBJECT(trans, "fixated to %" GST_PTR_FORMAT, result);
  return result;
}

// A source crop (videocrop's, or any element's) arrives as a meta on the
// buffer instead of a copy.
gboolean ProposeAllocation(GstBaseTransform* trans, GstQuery* decide, GstQuery* query) {
  if (!GST_BASE_TRANSFORM_CLASS(gst_travex_convert_scale_parent_class)
           ->propose_allocation(trans, decide, query)) {
    return FALSE;
  }
  if (!gst_base_transform_is_passthrough(trans)) {
    gst_query_add_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
    gst_query_add_allocation_meta(query, GST_VIDEO_CROP_META_API_TYPE, nullptr);
  }
  return TRUE;
}

std::string FormatsOf(GstCaps* caps) {
  std::string names;
  for (guint i = 0; caps != nullptr && i < gst_caps_get_size(caps); ++i) {
    const GValue* v = gst_structure_get_value(gst_caps_get_structure(caps, i), "format");
    if (v == nullptr) continue;
    gchar* text = gst_value_serialize(v);
    if (!names.empty()) names += ", ";
    names += text;
    g_free(text);
  }
  return names.empty() ? "none" : names;
}

// Caps that find no served pair fail as anywhere in GStreamer, with a
// message that names the formats (or, where a served format is taken
// downstream, the caps that do not meet).
void PostNegotiationError(GstBaseTransform* trans, GstCaps* caps) {
  GstCaps* downstream = gst_pad_peer_query_caps(GST_BASE_TRANSFORM_SRC_PAD(trans), nullptr);
  GstCaps* possible =
      downstream ? travex_gst::TransformCaps(GST_PAD_SINK, caps, downstream) : nullptr;
  const std::string from = FormatsOf(caps), to = FormatsOf(downstream);
  if (possible == nullptr || gst_caps_is_empty(possible)) {
    GST_ELEMENT_ERROR(
        trans, CORE, NEGOTIATION,
        ("travexconvertscale cannot turn %s into %s: the pair is not served", from.c_str(),
         to.c_str()),
        ("input %" GST_PTR_FORMAT ", downstream accepts %" GST_PTR_FORMAT, caps, downstream));
  } else {
    GST_ELEMENT_ERROR(
        trans, CORE, NEGOTIATION,
        ("travexconvertscale finds no caps downstream takes for %" GST_PTR_FORMAT, caps),
        ("downstream accepts %" GST_PTR_FORMAT, downstream));
  }
  if (possible != nullptr) gst_caps_unref(possible);
  if (downstream != nullptr) gst_caps_unref(downstream);
}

gboolean SinkEvent(GstBaseTransform* trans, GstEvent* event) {
  GstCaps* caps = nullptr;
  if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
    gst_event_parse_caps(event, &caps);
    gst_caps_ref(caps);
  }
  const gboolean ok =
      GST_BASE_TRANSFORM_CLASS(gst_travex_convert_scale_parent_class)->sink_event(trans, event);
  if (caps != nullptr) {
    if (!ok) PostNegotiationError(trans, caps);
    gst_caps_unref(caps);
  }
  return ok;
}

gboolean SetInfo(GstVideoFilter* filter, GstCaps*, GstVideoInfo* in, GstCaps*, GstVideoInfo* out) {
  State& s = StateOf(filter);
  const GstVideoFormat from = GST_VIDEO_INFO_FORMAT(in), to = GST_VIDEO_INFO_FORMAT(out);
  if (!travex_gst::PairServed(from, to)) {
    GST_ELEMENT_ERROR(filter, CORE, NEGOTIATION,
                      ("travexconvertscale cannot turn %s into %s: the pair is not served",
                       gst_video_format_to_string(from), gst_video_format_to_string(to)),
                      (nullptr));
    return FALSE;
  }
  GST_OBJECT_LOCK(filter);
  travex_gst::CallSetup setup;
  setup.src = travex_gst::CodeOf(from);
  setup.dst = travex_gst::CodeOf(to);
  setup.flags = FlagsOf(s);
  setup.picture = travex_gst::PictureRect(in, out, setup.dst, s.addBorders);
  s.bordered = s.addBorders;
  GST_OBJECT_UNLOCK(filter);
  s.call.Configure(setup);
  s.black = travex_gst::BlackFor(setup.dst);
  s.interlace = GST_VIDEO_INFO_INTERLACE_MODE(in);
  GST_DEBUG_OBJECT(filter, "%s %dx%d to %s %dx%d, picture at %d,%d %dx%d",
                   gst_video_format_to_string(from), GST_VIDEO_INFO_WIDTH(in),
                   GST_VIDEO_INFO_HEIGHT(in), gst_video_format_to_string(to),
                   GST_VIDEO_INFO_WIDTH(out), GST_VIDEO_INFO_HEIGHT(out), setup.picture.x,
                   setup.picture.y, setup.picture.w, setup.picture.h);
  return TRUE;
}

GstFlowReturn TransformFrame(GstVideoFilter* filter, GstVideoFrame* in, GstVideoFrame* out) {
  State& s = StateOf(filter);
  // The properties may change between frames; the rest is the caps'.
  GST_OBJECT_LOCK(filter);
  const uint32_t flags = FlagsOf(s);
  const bool addBorders = s.addBorders;
  GST_OBJECT_UNLOCK(filter);
  const travex_gst::CallSetup& setup = s.call.Setup();
  if (flags != setup.flags || addBorders != s.bordered) {
    s.call.Retune(flags, travex_gst::PictureRect(&filter->in_info, &filter->out_info, setup.dst,
                                                 addBorders));
    s.bordered = addBorders;
  }

  travex_gst::Rect crop{0, 0, 0, 0};
  const travex_gst::Rect* cropped = nullptr;
  if (const GstVideoCropMeta* meta = gst_buffer_get_video_crop_meta(in->buffer)) {
    const int w = GST_VIDEO_FRAME_WIDTH(in), h = GST_VIDEO_FRAME_HEIGHT(in);
    const int x = std::min<int>(static_cast<int>(meta->x), w - 1);
    const int y = std::min<int>(static_cast<int>(meta->y), h - 1);
    crop = {x, y, std::max(1, std::min(static_cast<int>(meta->width), w - x)),
            std::max(1, std::min(static_cast<int>(meta->height), h - y))};
    if (meta->width > 0 && meta->height > 0) cropped = &crop;
  }
  const bool interlaced = s.interlace == GST_VIDEO_INTERLACE_MODE_INTERLEAVED ||
                          (s.interlace == GST_VIDEO_INTERLACE_MODE_MIXED &&
                           GST_BUFFER_FLAG_IS_SET(in->buffer, GST_VIDEO_BUFFER_FLAG_INTERLACED));

  const travex::Result r = s.call.Run(in, out, cropped, interlaced);
  if (!r) {
    GST_ELEMENT_ERROR(
        filter, STREAM, FAILED, ("travex refused the frame: %s", r.Message()),
        ("%s %dx%d to %s %dx%d", GST_VIDEO_INFO_NAME(&in->info), GST_VIDEO_FRAME_WIDTH(in),
         GST_VIDEO_FRAME_HEIGHT(in), GST_VIDEO_INFO_NAME(&out->info), GST_VIDEO_FRAME_WIDTH(out),
         GST_VIDEO_FRAME_HEIGHT(out)));
    return GST_FLOW_ERROR;
  }
  travex_gst::PaintBorders(out, setup.dst, setup.picture, s.black);
  return GST_FLOW_OK;
}

}  // namespace

static void gst_travex_convert_scale_class_init(GstTravexConvertScaleClass* klass) {
  GObjectClass* object = G_OBJECT_CLASS(klass);
  GstElementClass* element = GST_ELEMENT_CLASS(klass);
  GstBaseTransformClass* trans = GST_BASE_TRANSFORM_CLASS(klass);
  GstVideoFilterClass* video = GST_VIDEO_FILTER_CLASS(klass);

  object->set_property = SetProperty;
  object->get_property = GetProperty;
  object->finalize = Finalize;
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                              GST_PARAM_MUTABLE_PLAYING);
  g_object_class_install_property(object, kPropMethod,
                                  g_param_spec_enum("method", "Method", "How the source is sampled",
                                                    MethodType(), kMethodLinear, flags));
  g_object_class_install_property(
      object, kPropAlign,
      g_param_spec_enum("align", "Alignment", "Where the samples fall, on both axes", AlignType(),
                        TRAVEX_ALIGN_CENTER, flags));
  g_object_class_install_property(
      object, kPropAlignH,
      g_param_spec_enum("align-h", "Horizontal alignment", "Where the columns fall", AlignType(),
                        TRAVEX_ALIGN_CENTER, flags));
  g_object_class_install_property(
      object, kPropAlignV,
      g_param_spec_enum("align-v", "Vertical alignment", "Where the rows fall", AlignType(),
                        TRAVEX_ALIGN_CENTER, flags));
  g_object_class_install_property(
      object, kPropAddBorders,
      g_param_spec_boolean("add-borders", "Add borders",
                           "Black borders where the display aspect ratio cannot be kept", TRUE,
                           flags));

  GstCaps* sink = travex_gst::SinkTemplateCaps();
  GstCaps* src = travex_gst::SrcTemplateCaps();
  gst_element_class_add_pad_template(
      element, gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, sink));
  gst_element_class_add_pad_template(element,
                                     gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, src));
  gst_caps_unref(sink);
  gst_caps_unref(src);
  gst_element_class_set_static_metadata(
      element, "travex converter and scaler", "Filter/Converter/Video/Scaler/Colorspace",
      "Scales and converts raw video through travex", "travex developers");

  trans->transform_caps = TransformCaps;
  trans->fixate_caps = FixateCaps;
  trans->propose_allocation = ProposeAllocation;
  trans->sink_event = SinkEvent;
  trans->passthrough_on_same_caps = TRUE;
  video->set_info = SetInfo;
  video->transform_frame = TransformFrame;

  gst_type_mark_as_plugin_api(MethodType(), static_cast<GstPluginAPIFlags>(0));
  gst_type_mark_as_plugin_api(AlignType(), static_cast<GstPluginAPIFlags>(0));
}

static void gst_travex_convert_scale_init(GstTravexConvertScale* self) { self->state = new State; }

gboolean gst_travex_convert_scale_register(GstPlugin* plugin) {
  GST_DEBUG_CATEGORY_INIT(travex_debug, "travexconvertscale", 0, "travex converter and scaler");
  return gst_element_register(plugin, "travexconvertscale", GST_RANK_NONE,
                              GST_TYPE_TRAVEX_CONVERT_SCALE);
}
