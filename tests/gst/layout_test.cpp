// Frames GStreamer lays out otherwise than the library: odd sizes of 4:2:0
// and 4:2:2 frames (compared with the tool, which lays them out the same
// way), interleaved fields, a crop meta, and a frame the library refuses.
#include <gst/gst.h>
#include <gst/video/video.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "harness.h"

namespace travex_gst_test {
namespace {

#ifdef TRAVEX_TOOL
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
#endif

// The tool's output for a raw frame (packed planes, as GStreamer's without
// row padding).
std::vector<uint8_t> ToolConvert(const std::vector<uint8_t>& frame, const char* from, int w, int h,
                                 const char* to, int outW, int outH) {
#ifdef TRAVEX_TOOL
  char dir[] = "/tmp/travex-gst-XXXXXX";
  if (mkdtemp(dir) == nullptr) return {};
  const std::string in = std::string(dir) + "/in.raw", out = std::string(dir) + "/out.raw";
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(frame.data()),
             static_cast<std::streamsize>(frame.size()));
  const std::string command = std::string(TRAVEX_TOOL) + " convert " + in + " " + out + " --from " +
                              from + " --in-size " + std::to_string(w) + "x" + std::to_string(h) +
                              " --to " + to + " -s " + std::to_string(outW) + "x" +
                              std::to_string(outH) +
                              // the element's 4:2:0 chroma is the library's planar call's
                              " --chroma-loc library";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<uint8_t> bytes = ReadFile(out);
  std::remove(in.c_str());
  std::remove(out.c_str());
  rmdir(dir);
  return bytes;
#else
  (void)frame, (void)from, (void)w, (void)h, (void)to, (void)outW, (void)outH;
  return {};
#endif
}

TEST(GstLayout, OddSizesAsTheToolLaysThemOut) {
#ifndef TRAVEX_TOOL
  GTEST_SKIP() << "the tool is not built";
#endif
  struct Case {
    GstVideoFormat in, out;
    const char *inName, *outName;
    int w, h, outW, outH;
  };
  const Case kCases[] = {
      {GST_VIDEO_FORMAT_I420, GST_VIDEO_FORMAT_I420, "yuv420p", "yuv420p", 7, 5, 5, 3},
      {GST_VIDEO_FORMAT_I420, GST_VIDEO_FORMAT_I420, "yuv420p", "yuv420p", 65, 49, 40, 30},
      {GST_VIDEO_FORMAT_I420, GST_VIDEO_FORMAT_YV12, "yuv420p", "yvu420p", 64, 48, 33, 25},
      {GST_VIDEO_FORMAT_YV12, GST_VIDEO_FORMAT_I420, "yvu420p", "yuv420p", 33, 25, 70, 51},
      {GST_VIDEO_FORMAT_YV12, GST_VIDEO_FORMAT_YV12, "yvu420p", "yvu420p", 21, 17, 21, 17 + 2},
      {GST_VIDEO_FORMAT_YUY2, GST_VIDEO_FORMAT_UYVY, "yuyv422", "uyvy422", 33, 25, 17, 9},
      {GST_VIDEO_FORMAT_UYVY, GST_VIDEO_FORMAT_BGRx, "uyvy422", "bgra", 33, 25, 20, 13},
      // The size kept: sampled one to one.
      {GST_VIDEO_FORMAT_YUY2, GST_VIDEO_FORMAT_BGRx, "yuyv422", "bgra", 33, 25, 33, 25},
      {GST_VIDEO_FORMAT_I420, GST_VIDEO_FORMAT_YV12, "yuv420p", "yvu420p", 7, 5, 7, 5},
  };
  for (const Case& c : kCases) {
    const std::string in = Caps(c.in, c.w, c.h), out = Caps(c.out, c.outW, c.outH);
    SCOPED_TRACE(in + " to " + out);
    const GstVideoInfo inInfo = InfoOf(in), outInfo = InfoOf(out);
    GstBuffer* frame = RandomFrame(inInfo, 11);
    const std::vector<uint8_t> stored = PackedPlanes(inInfo, frame);
    Outcome r = RunOne(in, frame, out, "add-borders=false");
    ASSERT_TRUE(r.ok()) << r.error;
    const std::vector<uint8_t> got = PackedPlanes(outInfo, r.buffer);
    std::vector<uint8_t> want = ToolConvert(stored, c.inName, c.w, c.h, c.outName, c.outW, c.outH);
    if (c.out == GST_VIDEO_FORMAT_BGRx) {
      // The tool's "bgra" carries the alpha the element's BGRx holds as
      // padding: both are the library's bytes.
      ASSERT_EQ(want.size(), got.size());
    }
    EXPECT_EQ(got, want);
  }
}

// Interleaved fields are scaled each on its own; mixed streams say so per
// buffer.
TEST(GstLayout, InterlacedCapsScaleByField) {
  struct Case {
    GstVideoFormat in, out;
    const char* mode;
    bool flagged, interlaced;
  };
  const Case kCases[] = {
      {GST_VIDEO_FORMAT_I420, GST_VIDEO_FORMAT_I420, "interleaved", false, true},
      {GST_VIDEO_FORMAT_YUY2, GST_VIDEO_FORMAT_BGRx, "interleaved", false, true},
      {GST_VIDEO_FORMAT_BGRx, GST_VIDEO_FORMAT_BGRx, "mixed", true, true},
      {GST_VIDEO_FORMAT_BGRx, GST_VIDEO_FORMAT_BGRx, "mixed", false, false},
  };
  for (const Case& c : kCases) {
    const std::string mode = std::string(",interlace-mode=") + c.mode;
    const std::string in = Caps(c.in, 64, 48, mode), out = Caps(c.out, 40, 30, mode);
    SCOPED_TRACE(in + " to " + out);
    // (Interleaved 4:2:0 planes have chroma rows for a height rounded up to
    // 4, so these are laid out for the library, not passed as they are.)
    const GstVideoInfo inInfo = InfoOf(in), outInfo = InfoOf(out);
    GstBuffer* frame = RandomFrame(inInfo, 13);
    if (c.flagged) GST_BUFFER_FLAG_SET(frame, GST_VIDEO_BUFFER_FLAG_INTERLACED);
    Outcome r = RunOne(in, gst_buffer_ref(frame), out);
    ASSERT_TRUE(r.ok()) << r.error;
    GstBuffer* expected = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&outInfo), nullptr);
    ASSERT_TRUE(LibraryCall(inInfo, frame, outInfo, expected,
                            travex::Options().SetInterlaced(c.interlaced)));
    if (c.interlaced && c.out == GST_VIDEO_FORMAT_I420) {
      // 15 chroma rows: the last belongs to neither field of the library's,
      // and the element repeats the row of its field above it.
      GstVideoFrame f;
      ASSERT_TRUE(gst_video_frame_map(&f, &outInfo, expected, GST_MAP_WRITE));
      for (int p = 1; p <= 2; ++p) {
        auto* plane = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&f, p));
        const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&f, p);
        std::memcpy(plane + 14 * stride, plane + 12 * stride, 20);
      }
      gst_video_frame_unmap(&f);
    }
    std::string where;
    EXPECT_TRUE(SameFrames(outInfo, r.buffer, expected, &where)) << where;
    gst_buffer_unref(expected);
    gst_buffer_unref(frame);
  }
}

// A crop meta (as videocrop attaches) on a whole frame: the caps give the
// cropped size, the video meta the frame's, the crop meta the area.
TEST(GstLayout, CropMetaSelectsTheSourceArea) {
  for (GstVideoFormat format : {GST_VIDEO_FORMAT_BGRx, GST_VIDEO_FORMAT_I420}) {
    SCOPED_TRACE(gst_video_format_to_string(format));
    GstVideoInfo whole = InfoOf(Caps(format, 64, 48));
    GstBuffer* frame = RandomFrame(whole, 17);
    gst_buffer_add_video_meta_full(frame, GST_VIDEO_FRAME_FLAG_NONE, format, 64, 48,
                                   GST_VIDEO_INFO_N_PLANES(&whole), whole.offset, whole.stride);
    GstVideoCropMeta* crop = gst_buffer_add_video_crop_meta(frame);
    crop->x = 8, crop->y = 6, crop->width = 40, crop->height = 30;
    const std::string out = Caps(format, 32, 24);
    Outcome r = RunOne(Caps(format, 40, 30), gst_buffer_ref(frame), out);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(gst_buffer_get_video_crop_meta(r.buffer), nullptr);
    const GstVideoInfo outInfo = InfoOf(out);
    GstBuffer* expected = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&outInfo), nullptr);
    ASSERT_TRUE(LibraryCall(whole, frame, outInfo, expected,
                            travex::Options().SetCrop(8, 6, 8 + 40 - 1, 6 + 30 - 1)));
    std::string where;
    EXPECT_TRUE(SameFrames(outInfo, r.buffer, expected, &where)) << where;
    gst_buffer_unref(expected);
    gst_buffer_unref(frame);
  }
}

// Fields of one chroma row each cannot be scaled: the library refuses the
// frame and the element posts its reason.
TEST(GstLayout, RefusedFramesPostTheLibrarysReason) {
  const std::string mode = ",interlace-mode=interleaved";
  const std::string in = Caps(GST_VIDEO_FORMAT_I420, 8, 2, mode);
  Outcome r = RunOne(in, RandomFrame(InfoOf(in), 19), Caps(GST_VIDEO_FORMAT_I420, 8, 4, mode),
                     "add-borders=false");
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("travex refused the frame: frame size out of range"), std::string::npos)
      << r.error;
}

}  // namespace
}  // namespace travex_gst_test
