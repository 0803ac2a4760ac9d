#include "harness.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "convert_scale.h"
#include "format_map.h"

#if defined(__SANITIZE_ADDRESS__)
// GLib keeps what its library constructor allocates; the leak checker sees
// that with whole stacks, which the fast unwinder does not give through GLib.
#include <sanitizer/lsan_interface.h>
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:_dl_init\n";
}
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
  return "fast_unwind_on_malloc=0";
}
#endif

namespace travex_gst_test {
namespace {

// GStreamer is started when the tests run, not when they are listed, with
// the element registered for this process.
class GstEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    gst_init(nullptr, nullptr);
    ASSERT_TRUE(gst_travex_convert_scale_register(nullptr));
  }
};

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GstEnvironment);

// Bytes of one row of a plane, without padding.
int RowBytes(const GstVideoInfo& info, int plane) {
  const GstVideoFormatInfo* f = info.finfo;
  if (GST_VIDEO_FORMAT_INFO_HAS_PALETTE(f) && plane == 1) return 1024;
  gint comps[GST_VIDEO_MAX_COMPONENTS];
  gst_video_format_info_component(f, plane, comps);
  const int w = GST_VIDEO_INFO_COMP_WIDTH(&info, comps[0]);
  const int format = GST_VIDEO_INFO_FORMAT(&info);
  if (format == GST_VIDEO_FORMAT_YUY2 || format == GST_VIDEO_FORMAT_UYVY) {
    return (GST_VIDEO_INFO_WIDTH(&info) + 1) / 2 * 4;
  }
  return w * GST_VIDEO_INFO_COMP_PSTRIDE(&info, comps[0]);
}

int PlaneRows(const GstVideoInfo& info, int plane) {
  if (GST_VIDEO_FORMAT_INFO_HAS_PALETTE(info.finfo) && plane == 1) return 1;
  gint comps[GST_VIDEO_MAX_COMPONENTS];
  gst_video_format_info_component(info.finfo, plane, comps);
  return GST_VIDEO_INFO_COMP_HEIGHT(&info, comps[0]);
}

}  // namespace

Outcome::Outcome(Outcome&& o) noexcept
    : caps(o.caps), buffer(o.buffer), error(std::move(o.error)), passthrough(o.passthrough) {
  o.caps = nullptr;
  o.buffer = nullptr;
}

Outcome::~Outcome() {
  if (caps) gst_caps_unref(caps);
  if (buffer) gst_buffer_unref(buffer);
}

Outcome RunOne(const std::string& inCaps, GstBuffer* buffer, const std::string& out,
               const std::string& properties) {
  Outcome result;
  const std::string description = "appsrc name=src format=time ! travexconvertscale name=element " +
                                  properties + " ! " + out +
                                  " ! appsink name=sink sync=false wait-on-eos=false";
  GError* parseError = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &parseError);
  if (parseError != nullptr) {
    result.error = parseError->message;
    g_error_free(parseError);
    if (pipeline) gst_object_unref(pipeline);
    gst_buffer_unref(buffer);
    return result;
  }
  GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
  GstElement* element = gst_bin_get_by_name(GST_BIN(pipeline), "element");
  GstCaps* caps = gst_caps_from_string(inCaps.c_str());
  gst_app_src_set_caps(GST_APP_SRC(src), caps);
  gst_caps_unref(caps);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  gst_app_src_push_buffer(GST_APP_SRC(src), buffer);
  gst_app_src_end_of_stream(GST_APP_SRC(src));

  // The end of the stream or an error, then the frame the sink holds.
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message = gst_bus_timed_pop_filtered(
      bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
  if (message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    result.error = std::string(error->message) + " (" + (debug ? debug : "") + ")";
    g_error_free(error);
    g_free(debug);
  }
  if (message != nullptr) gst_message_unref(message);
  GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 0);
  if (sample != nullptr) {
    result.caps = gst_caps_ref(gst_sample_get_caps(sample));
    result.buffer = gst_buffer_ref(gst_sample_get_buffer(sample));
    result.passthrough = gst_base_transform_is_passthrough(GST_BASE_TRANSFORM(element));
    gst_sample_unref(sample);
  } else if (result.error.empty()) {
    result.error = "no frame came out";
  }
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(element);
  gst_object_unref(sink);
  gst_object_unref(src);
  gst_object_unref(pipeline);
  return result;
}

GstBuffer* RandomFrame(const GstVideoInfo& info, uint32_t seed) {
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
  GstMapInfo map;
  gst_buffer_map(buffer, &map, GST_MAP_WRITE);
  std::mt19937 random(seed);
  for (gsize i = 0; i < map.size; ++i) map.data[i] = static_cast<uint8_t>(random());
  gst_buffer_unmap(buffer, &map);
  return buffer;
}

GstVideoInfo InfoOf(const std::string& caps) {
  GstVideoInfo info;
  gst_video_info_init(&info);
  GstCaps* c = gst_caps_from_string(caps.c_str());
  EXPECT_TRUE(c != nullptr && gst_video_info_from_caps(&info, c)) << caps;
  if (c) gst_caps_unref(c);
  return info;
}

bool SameFrames(const GstVideoInfo& info, GstBuffer* a, GstBuffer* b, std::string* where) {
  GstVideoFrame fa, fb;
  if (!gst_video_frame_map(&fa, &info, a, GST_MAP_READ)) return false;
  if (!gst_video_frame_map(&fb, &info, b, GST_MAP_READ)) {
    gst_video_frame_unmap(&fa);
    return false;
  }
  bool same = true;
  for (guint p = 0; same && p < GST_VIDEO_FRAME_N_PLANES(&fa); ++p) {
    for (int y = 0; same && y < PlaneRows(info, p); ++y) {
      const auto* ra = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&fa, p)) +
                       y * GST_VIDEO_FRAME_PLANE_STRIDE(&fa, p);
      const auto* rb = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&fb, p)) +
                       y * GST_VIDEO_FRAME_PLANE_STRIDE(&fb, p);
      for (int x = 0; same && x < RowBytes(info, p); ++x) {
        if (ra[x] != rb[x]) {
          *where = "plane " + std::to_string(p) + " row " + std::to_string(y) + " byte " +
                   std::to_string(x) + ": " + std::to_string(ra[x]) + " against " +
                   std::to_string(rb[x]);
          same = false;
        }
      }
    }
  }
  gst_video_frame_unmap(&fb);
  gst_video_frame_unmap(&fa);
  return same;
}

std::vector<uint8_t> PackedPlanes(const GstVideoInfo& info, GstBuffer* buffer) {
  std::vector<uint8_t> bytes;
  GstVideoFrame f;
  if (!gst_video_frame_map(&f, &info, buffer, GST_MAP_READ)) return bytes;
  for (guint p = 0; p < GST_VIDEO_FRAME_N_PLANES(&f); ++p) {
    for (int y = 0; y < PlaneRows(info, p); ++y) {
      const auto* row = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&f, p)) +
                        y * GST_VIDEO_FRAME_PLANE_STRIDE(&f, p);
      bytes.insert(bytes.end(), row, row + RowBytes(info, p));
    }
  }
  gst_video_frame_unmap(&f);
  return bytes;
}

}  // namespace travex_gst_test

namespace travex_gst_test {

travex::Result LibraryCall(const GstVideoInfo& in, GstBuffer* src, const GstVideoInfo& out,
                           GstBuffer* dst, travex::Options options) {
  GstVideoFrame from, to;
  EXPECT_TRUE(gst_video_frame_map(&from, &in, src, GST_MAP_READ));
  EXPECT_TRUE(gst_video_frame_map(&to, &out, dst, GST_MAP_WRITE));
  const auto s = travex::Format{travex_gst::CodeOf(GST_VIDEO_INFO_FORMAT(&in))};
  const auto d = travex::Format{travex_gst::CodeOf(GST_VIDEO_INFO_FORMAT(&out))};
  uint8_t yuvPalette[1024];
  if (s == travex::Format::LUT8) {
    const void* palette = GST_VIDEO_FRAME_PLANE_DATA(&from, 1);
    if (travex_gst::IsYuv(static_cast<TravexFourCC>(d))) {
      EXPECT_TRUE(travex::Convert({travex::Format::BGRA, palette, 1024, 256, 1},
                                  {travex::Format::VUYA, yuvPalette, 1024, 256, 1},
                                  travex::Options().SetCopy()));
      palette = yuvPalette;
    }
    options.SetPalette(palette);
  }
  travex::Result r{travex::Status::Done};
  if (!travex::IsPlanar(s)) {
    r = travex::Convert(
        {s, GST_VIDEO_FRAME_PLANE_DATA(&from, 0), GST_VIDEO_FRAME_PLANE_STRIDE(&from, 0),
         GST_VIDEO_FRAME_WIDTH(&from), GST_VIDEO_FRAME_HEIGHT(&from)},
        {d, GST_VIDEO_FRAME_PLANE_DATA(&to, 0), GST_VIDEO_FRAME_PLANE_STRIDE(&to, 0),
         GST_VIDEO_FRAME_WIDTH(&to), GST_VIDEO_FRAME_HEIGHT(&to)},
        options);
  } else {
    // GStreamer's planes (wherever they lie) copied to and from the
    // library's layout: luma rows of pitch w, then the two chroma planes.
    EXPECT_FALSE((GST_VIDEO_FRAME_WIDTH(&from) | GST_VIDEO_FRAME_HEIGHT(&from) |
                  GST_VIDEO_FRAME_WIDTH(&to) | GST_VIDEO_FRAME_HEIGHT(&to)) &
                 1);
    auto planes = [](GstVideoFrame* f, std::vector<uint8_t>* lib, bool toLibrary) {
      const int w = GST_VIDEO_FRAME_WIDTH(f), h = GST_VIDEO_FRAME_HEIGHT(f);
      lib->resize(static_cast<size_t>(w) * h * 3 / 2);
      uint8_t* at = lib->data();
      for (int p = 0; p < 3; ++p) {
        const int pw = p ? w / 2 : w, ph = p ? h / 2 : h;
        for (int y = 0; y < ph; ++y, at += pw) {
          auto* row = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(f, p)) +
                      y * GST_VIDEO_FRAME_PLANE_STRIDE(f, p);
          if (toLibrary) {
            std::memcpy(at, row, pw);
          } else {
            std::memcpy(row, at, pw);
          }
        }
      }
    };
    std::vector<uint8_t> in, out;
    planes(&from, &in, true);
    planes(&to, &out, true);
    r = travex::Convert({s, in.data(), GST_VIDEO_FRAME_WIDTH(&from), GST_VIDEO_FRAME_WIDTH(&from),
                         GST_VIDEO_FRAME_HEIGHT(&from)},
                        {d, out.data(), GST_VIDEO_FRAME_WIDTH(&to), GST_VIDEO_FRAME_WIDTH(&to),
                         GST_VIDEO_FRAME_HEIGHT(&to)},
                        options);
    planes(&to, &out, false);
  }
  gst_video_frame_unmap(&to);
  gst_video_frame_unmap(&from);
  return r;
}

std::string Caps(GstVideoFormat format, int width, int height, const std::string& extra) {
  return std::string("video/x-raw,format=") + gst_video_format_to_string(format) +
         ",width=" + std::to_string(width) + ",height=" + std::to_string(height) +
         ",framerate=30/1,pixel-aspect-ratio=1/1" + extra;
}

}  // namespace travex_gst_test
