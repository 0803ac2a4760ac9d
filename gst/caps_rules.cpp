#include "caps_rules.h"

#include <gst/video/video.h>

#include <vector>

#include "format_map.h"

namespace travex_gst {
namespace {

constexpr int kMaxDimension = TRAVEX_MAX_DIMENSION;

void SetFormats(GstStructure* s, const std::vector<GstVideoFormat>& formats) {
  if (formats.size() == 1) {
    gst_structure_set(s, "format", G_TYPE_STRING, gst_video_format_to_string(formats[0]), nullptr);
    return;
  }
  GValue list = G_VALUE_INIT, item = G_VALUE_INIT;
  g_value_init(&list, GST_TYPE_LIST);
  for (GstVideoFormat f : formats) {
    g_value_init(&item, G_TYPE_STRING);
    g_value_set_static_string(&item, gst_video_format_to_string(f));
    gst_value_list_append_and_take_value(&list, &item);
  }
  gst_structure_take_value(s, "format", &list);
}

GstCaps* TemplateCaps(const std::vector<GstVideoFormat>& formats) {
  GstStructure* s = gst_structure_new("video/x-raw", "width", GST_TYPE_INT_RANGE, 1, kMaxDimension,
                                      "height", GST_TYPE_INT_RANGE, 1, kMaxDimension, "framerate",
                                      GST_TYPE_FRACTION_RANGE, 0, 1, G_MAXINT, 1, nullptr);
  SetFormats(s, formats);
  GstCaps* caps = gst_caps_new_empty();
  gst_caps_append_structure(caps, s);
  return caps;
}

// The formats a structure names: one, a list, or (no field) every format of
// its side.
std::vector<GstVideoFormat> NamedFormats(const GstStructure* s,
                                         const std::vector<GstVideoFormat>& all) {
  const GValue* v = gst_structure_get_value(s, "format");
  if (v == nullptr) return all;
  std::vector<GstVideoFormat> named;
  auto add = [&named](const GValue* item) {
    if (G_VALUE_HOLDS_STRING(item)) {
      named.push_back(gst_video_format_from_string(g_value_get_string(item)));
    }
  };
  if (GST_VALUE_HOLDS_LIST(v)) {
    for (guint i = 0; i < gst_value_list_get_size(v); ++i) add(gst_value_list_get_value(v, i));
  } else {
    add(v);
  }
  return named;
}

// The formats served with any of these on the other side, those named
// themselves first (so that keeping the format is the first choice).
std::vector<GstVideoFormat> Counterparts(GstPadDirection direction,
                                         const std::vector<GstVideoFormat>& named) {
  const bool fromSource = direction == GST_PAD_SINK;
  const auto& candidates = fromSource ? DestinationFormats() : SourceFormats();
  std::vector<GstVideoFormat> out;
  auto add = [&out](GstVideoFormat f) {
    for (GstVideoFormat g : out) {
      if (g == f) return;
    }
    out.push_back(f);
  };
  for (GstVideoFormat f : named) {
    if (PairServed(f, f)) add(f);
  }
  for (GstVideoFormat f : named) {
    for (GstVideoFormat g : candidates) {
      if (fromSource ? PairServed(f, g) : PairServed(g, f)) add(g);
    }
  }
  return out;
}

bool IsSystemMemory(const GstCapsFeatures* features) {
  return features == nullptr || gst_caps_features_is_any(features) ||
         gst_caps_features_is_equal(features, GST_CAPS_FEATURES_MEMORY_SYSTEM_MEMORY);
}

bool FixedInt(const GstStructure* s, const char* field, int* out) {
  const GValue* v = gst_structure_get_value(s, field);
  if (v == nullptr || !G_VALUE_HOLDS_INT(v)) return false;
  *out = g_value_get_int(v);
  return true;
}

bool FixedFraction(const GstStructure* s, const char* field, int* n, int* d) {
  const GValue* v = gst_structure_get_value(s, field);
  if (v == nullptr || !GST_VALUE_HOLDS_FRACTION(v)) return false;
  *n = gst_value_get_fraction_numerator(v);
  *d = gst_value_get_fraction_denominator(v);
  return true;
}

// True when the field can take exactly this value.
bool Takes(const GstStructure* s, const char* field, const GValue* value) {
  const GValue* v = gst_structure_get_value(s, field);
  return v == nullptr || gst_value_can_intersect(v, value);
}

bool TakesInt(const GstStructure* s, const char* field, int value) {
  GValue v = G_VALUE_INIT;
  g_value_init(&v, G_TYPE_INT);
  g_value_set_int(&v, value);
  const bool ok = Takes(s, field, &v);
  g_value_unset(&v);
  return ok;
}

bool TakesFraction(const GstStructure* s, const char* field, int n, int d) {
  GValue v = G_VALUE_INIT;
  g_value_init(&v, GST_TYPE_FRACTION);
  gst_value_set_fraction(&v, n, d);
  const bool ok = Takes(s, field, &v);
  g_value_unset(&v);
  return ok;
}

// a * n / d rounded, at least 1.
int Scaled(int a, int n, int d) {
  const guint64 v = gst_util_uint64_scale_int_round(static_cast<guint64>(a), n, d);
  return v < 1 ? 1 : v > G_MAXINT ? G_MAXINT : static_cast<int>(v);
}

const char kPar[] = "pixel-aspect-ratio";

// The pixel aspect ratio nearest n/d that the field takes, set.
void FixatePar(GstStructure* s, int n, int d) {
  gst_structure_fixate_field_nearest_fraction(s, kPar, n, d);
}

// One free size: the other, and the pixel aspect ratio when it is fixed,
// give its value for the display aspect ratio darN/darD. With a free pixel
// aspect ratio the source's is kept where the size can then be had exactly;
// else the size is the nearest it can be and the pixel aspect ratio follows.
void FixateOneSize(GstStructure* outs, const char* freeField, int fixedSize, bool freeIsWidth,
                   int darN, int darD, int fromParN, int fromParD) {
  // width = height * dar / par; height = width * par / dar.
  auto sizeFor = [&](int parN, int parD) {
    int n = 0, d = 0;
    if (freeIsWidth) {
      gst_util_fraction_multiply(darN, darD, parD, parN, &n, &d);
    } else {
      gst_util_fraction_multiply(parN, parD, darD, darN, &n, &d);
    }
    return Scaled(fixedSize, n, d);
  };
  int parN = 0, parD = 0;
  if (FixedFraction(outs, kPar, &parN, &parD)) {
    gst_structure_fixate_field_nearest_int(outs, freeField, sizeFor(parN, parD));
    return;
  }
  if (TakesFraction(outs, kPar, fromParN, fromParD)) {
    const int wanted = sizeFor(fromParN, fromParD);
    if (TakesInt(outs, freeField, wanted)) {
      gst_structure_set(outs, freeField, G_TYPE_INT, wanted, kPar, GST_TYPE_FRACTION, fromParN,
                        fromParD, nullptr);
      return;
    }
    gst_structure_fixate_field_nearest_int(outs, freeField, wanted);
  } else {
    gst_structure_fixate_field_nearest_int(outs, freeField, fixedSize);
  }
  int size = 0;
  gst_structure_get_int(outs, freeField, &size);
  int w = freeIsWidth ? size : fixedSize, h = freeIsWidth ? fixedSize : size;
  int n = 0, d = 0;
  gst_util_fraction_multiply(darN, darD, h, w, &n, &d);
  FixatePar(outs, n, d);
}

void FixateSize(const GstStructure* ins, GstStructure* outs) {
  int fromW = 0, fromH = 0, fromParN = 1, fromParD = 1;
  if (!gst_structure_get_int(ins, "width", &fromW) ||
      !gst_structure_get_int(ins, "height", &fromH)) {
    return;
  }
  FixedFraction(ins, kPar, &fromParN, &fromParD);
  int darN = 0, darD = 0;
  if (!gst_util_fraction_multiply(fromW, fromH, fromParN, fromParD, &darN, &darD)) return;
  // A pixel aspect ratio the other side does not name is free.
  if (!gst_structure_has_field(outs, kPar)) {
    gst_structure_set(outs, kPar, GST_TYPE_FRACTION_RANGE, 1, G_MAXINT, G_MAXINT, 1, nullptr);
  }

  int w = 0, h = 0;
  bool hasW = FixedInt(outs, "width", &w), hasH = FixedInt(outs, "height", &h);
  if (!hasW && !hasH) {
    // Keep the height (and the pixel aspect ratio) where the other side can,
    // as a scaler passing the picture on unchanged would.
    int parN = 0, parD = 0;
    if (!FixedFraction(outs, kPar, &parN, &parD)) FixatePar(outs, fromParN, fromParD);
    gst_structure_fixate_field_nearest_int(outs, "height", fromH);
    gst_structure_get_int(outs, "height", &h);
    hasH = true;
  }
  if (hasW && hasH) {
    int parN = 0, parD = 0;
    if (!FixedFraction(outs, kPar, &parN, &parD)) {
      int n = 0, d = 0;
      gst_util_fraction_multiply(darN, darD, h, w, &n, &d);
      FixatePar(outs, n, d);
    }
    return;
  }
  if (hasH) {
    FixateOneSize(outs, "width", h, true, darN, darD, fromParN, fromParD);
  } else {
    FixateOneSize(outs, "height", w, false, darN, darD, fromParN, fromParD);
  }
}

}  // namespace

GstCaps* SinkTemplateCaps() { return TemplateCaps(SourceFormats()); }

GstCaps* SrcTemplateCaps() { return TemplateCaps(DestinationFormats()); }

GstCaps* TransformCaps(GstPadDirection direction, GstCaps* caps, GstCaps* filter) {
  const auto& side = direction == GST_PAD_SINK ? SourceFormats() : DestinationFormats();
  GstCaps* result = gst_caps_new_empty();
  for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
    const GstCapsFeatures* features = gst_caps_get_features(caps, i);
    if (!IsSystemMemory(features)) continue;
    const GstStructure* s = gst_caps_get_structure(caps, i);
    const std::vector<GstVideoFormat> other = Counterparts(direction, NamedFormats(s, side));
    if (other.empty()) continue;
    // First the formats kept with their colour description, so that equal
    // caps can be had (and buffers passed through); then every served one.
    std::vector<GstVideoFormat> kept;
    for (GstVideoFormat f : NamedFormats(s, side)) {
      if (PairServed(f, f)) kept.push_back(f);
    }
    for (const bool keep : {true, false}) {
      if (keep && kept.empty()) continue;
      GstStructure* o = gst_structure_copy(s);
      SetFormats(o, keep ? kept : other);
      gst_structure_set(o, "width", GST_TYPE_INT_RANGE, 1, kMaxDimension, "height",
                        GST_TYPE_INT_RANGE, 1, kMaxDimension, nullptr);
      if (gst_structure_has_field(o, kPar)) {
        gst_structure_set(o, kPar, GST_TYPE_FRACTION_RANGE, 1, G_MAXINT, G_MAXINT, 1, nullptr);
      }
      // Colour description and chroma siting belong to the format chosen.
      if (!keep) gst_structure_remove_fields(o, "colorimetry", "chroma-site", nullptr);
      result = gst_caps_merge_structure_full(result, o,
                                             features ? gst_caps_features_copy(features) : nullptr);
    }
  }
  if (filter != nullptr) {
    GstCaps* both = gst_caps_intersect_full(filter, result, GST_CAPS_INTERSECT_FIRST);
    gst_caps_unref(result);
    result = both;
  }
  return result;
}

GstCaps* FixateCaps(GstCaps* caps, GstCaps* othercaps) {
  othercaps = gst_caps_truncate(othercaps);
  othercaps = gst_caps_make_writable(othercaps);
  if (gst_caps_is_empty(othercaps)) return othercaps;
  const GstStructure* ins = gst_caps_get_structure(caps, 0);
  GstStructure* outs = gst_caps_get_structure(othercaps, 0);
  if (const char* format = gst_structure_get_string(ins, "format")) {
    gst_structure_fixate_field_string(outs, "format", format);
    // The library turns RGB into YUV with ITU-R BT.601 in studio range:
    // the caps say so unless the other side names a colour description.
    const char* chosen = gst_structure_get_string(outs, "format");
    const GstVideoFormatInfo* from =
        gst_video_format_get_info(gst_video_format_from_string(format));
    const GstVideoFormatInfo* to =
        chosen ? gst_video_format_get_info(gst_video_format_from_string(chosen)) : nullptr;
    if (from && to && GST_VIDEO_FORMAT_INFO_IS_YUV(to) &&
        !gst_structure_has_field(outs, "colorimetry")) {
      // YUV into YUV keeps its samples' meaning, whichever it was.
      const char* kept = GST_VIDEO_FORMAT_INFO_IS_YUV(from)
                             ? gst_structure_get_string(ins, "colorimetry")
                             : "bt601";
      if (kept) gst_structure_set(outs, "colorimetry", G_TYPE_STRING, kept, nullptr);
    }
    // So does the chroma siting where the chroma is subsampled alike.
    const char* site = gst_structure_get_string(ins, "chroma-site");
    if (from && to && site && GST_VIDEO_FORMAT_INFO_IS_YUV(from) &&
        GST_VIDEO_FORMAT_INFO_IS_YUV(to) && !gst_structure_has_field(outs, "chroma-site") &&
        GST_VIDEO_FORMAT_INFO_W_SUB(from, 1) == GST_VIDEO_FORMAT_INFO_W_SUB(to, 1) &&
        GST_VIDEO_FORMAT_INFO_H_SUB(from, 1) == GST_VIDEO_FORMAT_INFO_H_SUB(to, 1)) {
      gst_structure_set(outs, "chroma-site", G_TYPE_STRING, site, nullptr);
    }
  }
  FixateSize(ins, outs);
  return gst_caps_fixate(othercaps);
}

}  // namespace travex_gst
