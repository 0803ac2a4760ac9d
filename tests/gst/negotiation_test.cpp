// Negotiation: the size and pixel aspect ratio chosen keep the display
// aspect ratio, black borders keep it when both are fixed downstream, and
// equal caps pass the buffers through.
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstring>

#include <gtest/gtest.h>

#include "harness.h"

namespace travex_gst_test {
namespace {

struct Shape {
  int width, height, parN, parD;
};

Shape ShapeOf(GstCaps* caps) {
  GstVideoInfo info;
  EXPECT_TRUE(gst_video_info_from_caps(&info, caps));
  return {GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info), GST_VIDEO_INFO_PAR_N(&info),
          GST_VIDEO_INFO_PAR_D(&info)};
}

TEST(GstNegotiation, KeepsTheDisplayAspectRatio) {
  struct Case {
    Shape in;
    const char* out;
    Shape expected;
  };
  const Case kCases[] = {
      {{640, 480, 1, 1}, "video/x-raw,height=240", {320, 240, 1, 1}},
      {{640, 480, 1, 1}, "video/x-raw,width=200", {200, 150, 1, 1}},
      // A size that cannot keep square pixels: the pixel aspect ratio follows.
      {{640, 480, 1, 1}, "video/x-raw,width=320,height=320", {320, 320, 4, 3}},
      // Non-square source pixels to square ones: 720x576 at 16/15 shows 4:3.
      {{720, 576, 16, 15}, "video/x-raw,height=288,pixel-aspect-ratio=1/1", {384, 288, 1, 1}},
      // A fixed pixel aspect ratio and height give the width.
      {{640, 480, 1, 1}, "video/x-raw,height=480,pixel-aspect-ratio=2/1", {320, 480, 2, 1}},
      // Nothing asked: the source's size.
      {{352, 288, 12, 11}, "video/x-raw,format=BGR", {352, 288, 12, 11}},
      // A height range that cannot hold the source's: the nearest, and the
      // width to match.
      {{1920, 1080, 1, 1}, "video/x-raw,height=[100,720]", {1280, 720, 1, 1}},
  };
  for (const Case& c : kCases) {
    const std::string in = "video/x-raw,format=BGRx,width=" + std::to_string(c.in.width) +
                           ",height=" + std::to_string(c.in.height) +
                           ",framerate=30/1,pixel-aspect-ratio=" + std::to_string(c.in.parN) + "/" +
                           std::to_string(c.in.parD);
    SCOPED_TRACE(in + " to " + c.out);
    Outcome r = RunOne(in, RandomFrame(InfoOf(in), 1), c.out);
    ASSERT_TRUE(r.ok()) << r.error;
    const Shape s = ShapeOf(r.caps);
    EXPECT_EQ(s.width, c.expected.width);
    EXPECT_EQ(s.height, c.expected.height);
    EXPECT_EQ(s.parN * c.expected.parD, c.expected.parN * s.parD) << s.parN << "/" << s.parD;
  }
}

// RGB made into YUV is BT.601 studio range, and the caps say so, also at
// sizes where GStreamer would assume BT.709; YUV into another YUV format
// keeps its colour description (and its chroma siting).
TEST(GstNegotiation, YuvCapsDescribeTheColoursMade) {
  struct Case {
    std::string in, out;
    const char* colorimetry;
    const char* chromaSite = nullptr;  // kept where the chroma is subsampled alike
  };
  const Case kCases[] = {
      {Caps(GST_VIDEO_FORMAT_BGRx, 1280, 720), "video/x-raw,format=YUY2,width=640", "bt601"},
      {Caps(GST_VIDEO_FORMAT_I420, 1280, 720, ",colorimetry=bt709,chroma-site=jpeg"),
       "video/x-raw,format=YV12,width=640", "bt709", "jpeg"},
      {Caps(GST_VIDEO_FORMAT_UYVY, 640, 480, ",colorimetry=bt601"),
       "video/x-raw,format=YUY2,width=1280", "bt601"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in + " to " + c.out);
    Outcome r = RunOne(c.in, RandomFrame(InfoOf(c.in), 2), c.out);
    ASSERT_TRUE(r.ok()) << r.error;
    const GstStructure* s = gst_caps_get_structure(r.caps, 0);
    EXPECT_STREQ(gst_structure_get_string(s, "colorimetry"), c.colorimetry);
    if (c.chromaSite) {
      EXPECT_STREQ(gst_structure_get_string(s, "chroma-site"), c.chromaSite);
    }
  }
}

TEST(GstNegotiation, EqualCapsPassTheBuffersThrough) {
  const std::string caps = Caps(GST_VIDEO_FORMAT_I420, 64, 48);
  GstBuffer* frame = RandomFrame(InfoOf(caps), 3);
  Outcome r = RunOne(caps, gst_buffer_ref(frame), caps);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.passthrough);
  // The same memory (the buffer itself may be copied to set its times).
  EXPECT_EQ(gst_buffer_peek_memory(r.buffer, 0), gst_buffer_peek_memory(frame, 0));
  gst_buffer_unref(frame);
}

// 640x480 into 320x320 square pixels: a 320x240 picture 40 rows down,
// black above and below in the destination format, or the whole frame
// stretched without borders.
TEST(GstNegotiation, BordersKeepTheAspectWhenBothSizesAreFixed) {
  struct Case {
    GstVideoFormat format;
    uint8_t black[4];  // per byte of a packed pixel, or Y, U, V
  };
  const Case kCases[] = {{GST_VIDEO_FORMAT_BGRx, {0, 0, 0, 255}},
                         {GST_VIDEO_FORMAT_I420, {16, 128, 128, 0}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(gst_video_format_to_string(c.format));
    const std::string in = Caps(c.format, 640, 480), out = Caps(c.format, 320, 320);
    const GstVideoInfo inInfo = InfoOf(in), outInfo = InfoOf(out);
    GstBuffer* frame = RandomFrame(inInfo, 5);

    Outcome bordered = RunOne(in, gst_buffer_ref(frame), out);
    ASSERT_TRUE(bordered.ok()) << bordered.error;
    // The picture as the library makes it at 320x240.
    const GstVideoInfo pictureInfo = InfoOf(Caps(c.format, 320, 240));
    GstBuffer* picture =
        gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&pictureInfo), nullptr);
    ASSERT_TRUE(LibraryCall(inInfo, frame, pictureInfo, picture, travex::Options()));
    GstVideoFrame got, want;
    ASSERT_TRUE(gst_video_frame_map(&got, &outInfo, bordered.buffer, GST_MAP_READ));
    ASSERT_TRUE(gst_video_frame_map(&want, &pictureInfo, picture, GST_MAP_READ));
    for (guint p = 0; p < GST_VIDEO_FRAME_N_PLANES(&got); ++p) {
      const int shift = p == 0 ? 0 : 1;  // chroma planes of 4:2:0
      const int rows = 320 >> shift, top = 40 >> shift, pictureRows = 240 >> shift;
      const int rowBytes = (320 >> shift) * GST_VIDEO_FRAME_COMP_PSTRIDE(&got, p);
      const int pixelBytes = GST_VIDEO_FRAME_COMP_PSTRIDE(&got, 0);
      for (int y = 0; y < rows; ++y) {
        const auto* row = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&got, p)) +
                          y * GST_VIDEO_FRAME_PLANE_STRIDE(&got, p);
        if (y >= top && y < top + pictureRows) {
          const auto* expected = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&want, p)) +
                                 (y - top) * GST_VIDEO_FRAME_PLANE_STRIDE(&want, p);
          ASSERT_EQ(std::memcmp(row, expected, rowBytes), 0) << "plane " << p << " row " << y;
        } else {
          for (int x = 0; x < rowBytes; ++x) {
            const uint8_t black = p > 0 ? c.black[p] : c.black[x % pixelBytes];
            ASSERT_EQ(row[x], black) << "plane " << p << " row " << y << " byte " << x;
          }
        }
      }
    }
    gst_video_frame_unmap(&want);
    gst_video_frame_unmap(&got);
    gst_buffer_unref(picture);

    Outcome stretched = RunOne(in, gst_buffer_ref(frame), out, "add-borders=false");
    ASSERT_TRUE(stretched.ok()) << stretched.error;
    GstBuffer* whole = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&outInfo), nullptr);
    ASSERT_TRUE(LibraryCall(inInfo, frame, outInfo, whole, travex::Options()));
    std::string where;
    EXPECT_TRUE(SameFrames(outInfo, stretched.buffer, whole, &where)) << where;
    gst_buffer_unref(whole);
    gst_buffer_unref(frame);
  }
}

}  // namespace
}  // namespace travex_gst_test
