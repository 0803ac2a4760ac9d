// Every pair of formats through the element: the library's bytes where the
// library serves the pair, a refusal to negotiate where it does not, and
// caps queries that answer exactly the served formats.
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "format_map.h"
#include "harness.h"

namespace travex_gst_test {
namespace {

const GstVideoFormat kFormats[] = {
    GST_VIDEO_FORMAT_BGRA,  GST_VIDEO_FORMAT_BGRx,  GST_VIDEO_FORMAT_VUYA, GST_VIDEO_FORMAT_BGR,
    GST_VIDEO_FORMAT_RGB16, GST_VIDEO_FORMAT_RGB15, GST_VIDEO_FORMAT_YUY2, GST_VIDEO_FORMAT_UYVY,
    GST_VIDEO_FORMAT_GRAY8, GST_VIDEO_FORMAT_I420,  GST_VIDEO_FORMAT_YV12, GST_VIDEO_FORMAT_RGB8P,
};

// What the library does with the pair, asked on tiny frames; BGRx's
// padding byte must not become alpha.
bool Expected(GstVideoFormat s, GstVideoFormat d) {
  uint8_t in[256] = {}, out[256] = {}, palette[1024] = {};
  const bool library = Travex(0, travex_gst::CodeOf(s), in, 16, 4, 4, travex_gst::CodeOf(d), out,
                              16, 4, 4, palette, TRAVEX_FILTER_POINT, nullptr, nullptr) == 1;
  return library && !(s == GST_VIDEO_FORMAT_BGRx &&
                      (d == GST_VIDEO_FORMAT_BGRA || d == GST_VIDEO_FORMAT_VUYA));
}

// GStreamer's description of each format against the library's bytes
// (travex.h): component offsets in bytes within a pixel (or bit shifts of
// a 16-bit word), pixel strides and planes, in the order R G B (Y U V) A.
TEST(GstFormats, DescriptionsMatchTheLibrarysLayouts) {
  struct Layout {
    GstVideoFormat format;
    int pixelStride;  // of the first component
    int offsets[4];   // byte offset, or bit shift for the 16-bit formats; -1: none
    int planes[4];
  };
  const Layout kLayouts[] = {
      {GST_VIDEO_FORMAT_BGRA, 4, {2, 1, 0, 3}, {0, 0, 0, 0}},     // B G R A
      {GST_VIDEO_FORMAT_BGRx, 4, {2, 1, 0, -1}, {0, 0, 0, 0}},    // B G R x
      {GST_VIDEO_FORMAT_VUYA, 4, {2, 1, 0, 3}, {0, 0, 0, 0}},     // V U Y A
      {GST_VIDEO_FORMAT_BGR, 3, {2, 1, 0, -1}, {0, 0, 0, 0}},     // B G R
      {GST_VIDEO_FORMAT_RGB16, 2, {11, 5, 0, -1}, {0, 0, 0, 0}},  // R5 G6 B5
      {GST_VIDEO_FORMAT_RGB15, 2, {10, 5, 0, -1}, {0, 0, 0, 0}},  // x R5 G5 B5
      {GST_VIDEO_FORMAT_YUY2, 2, {0, 1, 3, -1}, {0, 0, 0, 0}},    // Y0 U Y1 V
      {GST_VIDEO_FORMAT_UYVY, 2, {1, 0, 2, -1}, {0, 0, 0, 0}},    // U Y0 V Y1
      {GST_VIDEO_FORMAT_GRAY8, 1, {0, -1, -1, -1}, {0, 0, 0, 0}},
      {GST_VIDEO_FORMAT_I420, 1, {0, 0, 0, -1}, {0, 1, 2, 0}},     // Y, U, V planes
      {GST_VIDEO_FORMAT_YV12, 1, {0, 0, 0, -1}, {0, 2, 1, 0}},     // Y, V, U planes
      {GST_VIDEO_FORMAT_RGB8P, 1, {0, -1, -1, -1}, {0, 1, 0, 0}},  // index, palette plane
  };
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(gst_video_format_to_string(l.format));
    const GstVideoFormatInfo* f = gst_video_format_get_info(l.format);
    EXPECT_EQ(GST_VIDEO_FORMAT_INFO_PSTRIDE(f, 0), l.pixelStride);
    const bool words = GST_VIDEO_FORMAT_INFO_PSTRIDE(f, 0) == 2 && GST_VIDEO_FORMAT_INFO_IS_RGB(f);
    if (words) {
      EXPECT_TRUE(GST_VIDEO_FORMAT_INFO_IS_LE(f));
    }
    int components = 0;
    for (int c = 0; c < 4; ++c) {
      if (l.offsets[c] < 0) continue;
      ++components;
      EXPECT_EQ(words ? GST_VIDEO_FORMAT_INFO_SHIFT(f, c) : GST_VIDEO_FORMAT_INFO_POFFSET(f, c),
                l.offsets[c])
          << "component " << c;
      EXPECT_EQ(GST_VIDEO_FORMAT_INFO_PLANE(f, c), l.planes[c]) << "component " << c;
    }
    if (l.format == GST_VIDEO_FORMAT_RGB8P) {
      // The palette: 256 words of 0xAARRGGBB in host order, B G R A bytes
      // on little-endian hosts, as the library's palette entries.
      gsize size = 0;
      const auto* p = static_cast<const uint8_t*>(gst_video_format_get_palette(l.format, &size));
      ASSERT_EQ(size, 1024u);
      const uint32_t word = 0xFF000033u;  // entry 1 of GStreamer's default palette
      EXPECT_EQ(std::memcmp(p + 4, &word, 4), 0);
      if (G_BYTE_ORDER == G_LITTLE_ENDIAN) {
        EXPECT_EQ(p[4], 0x33);  // blue first
      }
      EXPECT_EQ(GST_VIDEO_FORMAT_INFO_DEPTH(f, 1), 32u);
    } else {
      EXPECT_EQ(static_cast<int>(GST_VIDEO_FORMAT_INFO_N_COMPONENTS(f)), components);
    }
  }
}

// Each pair, 64x48 scaled to 40x30 (sizes at which GStreamer lays out every
// format as the library does, so the element passes the planes as they
// are), from random bytes.
TEST(GstPairs, EveryServedPairGivesTheLibrarysBytes) {
  int served = 0;
  for (GstVideoFormat s : kFormats) {
    for (GstVideoFormat d : kFormats) {
      SCOPED_TRACE(std::string(gst_video_format_to_string(s)) + " to " +
                   gst_video_format_to_string(d));
      const GstVideoInfo in = InfoOf(Caps(s, 64, 48)), out = InfoOf(Caps(d, 40, 30));
      GstBuffer* frame = RandomFrame(in, 7 + served);
      gst_buffer_ref(frame);
      Outcome r = RunOne(Caps(s, 64, 48), frame, Caps(d, 40, 30));
      if (!Expected(s, d)) {
        EXPECT_FALSE(r.ok());
        // Refused with the formats named when the caps are set; a format
        // the element never writes fails to link at once, one it never
        // reads is refused by its sink pad.
        const bool readable = !travex_gst::SourceFormats().empty() &&
                              std::count(travex_gst::SourceFormats().begin(),
                                         travex_gst::SourceFormats().end(), s) > 0;
        EXPECT_TRUE(r.error.find("not served") != std::string::npos ||
                    r.error.find("can't handle caps") != std::string::npos ||
                    (!readable && r.error.find("not-negotiated") != std::string::npos))
            << r.error;
        gst_buffer_unref(frame);
        continue;
      }
      ++served;
      ASSERT_TRUE(r.ok()) << r.error;
      GstBuffer* expected = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&out), nullptr);
      ASSERT_TRUE(LibraryCall(in, frame, out, expected, travex::Options()));
      std::string where;
      EXPECT_TRUE(SameFrames(out, r.buffer, expected, &where)) << where;
      gst_buffer_unref(expected);
      gst_buffer_unref(frame);
    }
  }
  EXPECT_GT(served, 0);
}

std::set<std::string> FormatsIn(GstCaps* caps) {
  std::set<std::string> names;
  for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
    const GValue* v = gst_structure_get_value(gst_caps_get_structure(caps, i), "format");
    if (v == nullptr) continue;
    if (GST_VALUE_HOLDS_LIST(v)) {
      for (guint j = 0; j < gst_value_list_get_size(v); ++j) {
        names.insert(g_value_get_string(gst_value_list_get_value(v, j)));
      }
    } else {
      names.insert(g_value_get_string(v));
    }
  }
  return names;
}

// A caps query on one pad, with one format fixed on the other side, answers
// the formats served with it, at any size (where the format is served at
// all on that side).
TEST(GstPairs, CapsQueriesAnswerTheServedFormats) {
  for (GstVideoFormat f : kFormats) {
    SCOPED_TRACE(gst_video_format_to_string(f));
    std::set<std::string> destinations, sources;
    for (GstVideoFormat g : kFormats) {
      if (Expected(f, g)) destinations.insert(gst_video_format_to_string(g));
      if (Expected(g, f)) sources.insert(gst_video_format_to_string(g));
    }
    for (bool downstream : {true, false}) {
      // A format the pad never takes fails to link at once.
      const auto& want = downstream ? destinations : sources;
      if (want.empty()) continue;
      const std::string fixed = Caps(f, 64, 48);
      const std::string description =
          downstream ? "capsfilter caps=\"" + fixed + "\" name=fixed ! travexconvertscale name=e"
                     : "travexconvertscale name=e ! capsfilter caps=\"" + fixed + "\" name=fixed";
      GstElement* bin = gst_parse_bin_from_description(description.c_str(), FALSE, nullptr);
      ASSERT_NE(bin, nullptr);
      GstElement* e = gst_bin_get_by_name(GST_BIN(bin), "e");
      GstPad* pad = gst_element_get_static_pad(e, downstream ? "src" : "sink");
      GstCaps* caps = gst_pad_query_caps(pad, nullptr);
      EXPECT_EQ(FormatsIn(caps), want) << (downstream ? "downstream" : "upstream");
      // Any size on the other side.
      GstCaps* small = gst_caps_from_string("video/x-raw,width=3,height=65536");
      EXPECT_TRUE(gst_caps_can_intersect(caps, small));
      gst_caps_unref(small);
      gst_caps_unref(caps);
      gst_object_unref(pad);
      gst_object_unref(e);
      gst_object_unref(bin);
    }
  }
}

}  // namespace
}  // namespace travex_gst_test
