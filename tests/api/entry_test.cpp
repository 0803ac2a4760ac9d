// The exported entries: refusals, copy mode, the rectangle, the mode-word
// sink and the frame layouts they accept.
#include <gtest/gtest.h>
#include <pthread.h>

#include <vector>

#include "support/frame.h"
#include "travex.h"

namespace {

using travex_test::Frame;
using Bytes = std::vector<uint8_t>;

struct Call {
  uint32_t mode = 0;
  FourCC srcFourCC = FOURCC_BGRA;
  const void* src;
  int32_t srcPitch, srcWidth, srcHeight;
  FourCC dstFourCC = FOURCC_BGRA;
  void* dst;
  int32_t dstPitch, dstWidth, dstHeight;
  const void* palette = nullptr;
  uint32_t flags = FILTER_LINEAR;
  const CropRect* crop = nullptr;
  const RowSink* sink = nullptr;
  int32_t Run() const {
    return Travex(mode, srcFourCC, src, srcPitch, srcWidth, srcHeight, dstFourCC, dst, dstPitch,
                  dstWidth, dstHeight, palette, flags, crop, sink);
  }
};

int g_sinkCalls = 0;
void CountingSink(uintptr_t, void*, const void*, int32_t) { ++g_sinkCalls; }

TEST(Entry, RefusalsWriteNothingAndCallNoSink) {
  Frame src(8 * 4, 6);
  src.FillRandom(1);
  const RowSink counting{CountingSink, 0};
  struct Case {
    const char* what;
    void (*change)(Call&);
  } cases[] = {
      {"null source", [](Call& c) { c.src = nullptr; }},
      {"user sink without record", [](Call& c) { c.mode = MODE_USER_SINK; }},
      {"null destination", [](Call& c) { c.dst = nullptr; }},
      {"null destination, sink record without fn",
       [](Call& c) {
         static const RowSink none{nullptr, 0};
         c.mode = MODE_USER_SINK;
         c.sink = &none;
         c.dst = nullptr;
       }},
      {"null destination under compositing",
       [](Call& c) {
         c.mode = MODE_BLEND_OVER;
         c.dst = nullptr;
       }},
      {"source width 0", [](Call& c) { c.srcWidth = 0; }},
      {"source height -1", [](Call& c) { c.srcHeight = -1; }},
      {"destination width 65537", [](Call& c) { c.dstWidth = 65537; }},
      {"destination height 0", [](Call& c) { c.dstHeight = 0; }},
      {"sizes checked before copy mode",
       [](Call& c) {
         c.flags = FLAG_COPY;
         c.srcWidth = -5;
       }},
      {"unknown source code", [](Call& c) { c.srcFourCC = TRAVEX_FOURCC('N', 'V', '1', '2'); }},
      {"unknown destination code", [](Call& c) { c.dstFourCC = 0; }},
      {"RGB3 is for the shorthands only", [](Call& c) { c.srcFourCC = FOURCC_RGB3; }},
      {"RGB3 destination", [](Call& c) { c.dstFourCC = FOURCC_RGB3; }},
      {"grey from BGRA is not served", [](Call& c) { c.dstFourCC = FOURCC_GRAY; }},
      {"planar from packed is not served", [](Call& c) { c.dstFourCC = FOURCC_I420; }},
      {"a field row from no field row",
       [](Call& c) {
         c.flags |= FLAG_INTERLACED;
         c.srcHeight = 1;
       }},
  };
  for (const Case& k : cases) {
    Frame dst(5 * 4, 4);
    Call call{};
    call.src = src.data();
    call.srcPitch = src.pitch();
    call.srcWidth = 8;
    call.srcHeight = 6;
    call.dst = dst.data();
    call.dstPitch = dst.pitch();
    call.dstWidth = 5;
    call.dstHeight = 4;
    call.sink = nullptr;
    k.change(call);
    g_sinkCalls = 0;
    EXPECT_EQ(call.Run(), 0) << k.what;
    EXPECT_EQ(dst.Memory(), Frame(5 * 4, 4).Memory()) << k.what;
    EXPECT_EQ(g_sinkCalls, 0) << k.what;
  }
  // A sink with a function needs no destination frame.
  g_sinkCalls = 0;
  EXPECT_EQ(Travex(MODE_USER_SINK, FOURCC_BGRA, src.data(), src.pitch(), 8, 6, FOURCC_BGRA, nullptr,
                   0, 5, 4, nullptr, FILTER_LINEAR, nullptr, &counting),
            1);
  EXPECT_EQ(g_sinkCalls, 4);
}

TEST(Entry, EmptyDestinationFieldsSucceedWithoutWriting) {
  // An interlaced destination one row high has no field rows; a one-row
  // source is then fine and nothing is written.
  Frame src(4 * 4, 1), dst(4 * 4, 1);
  EXPECT_EQ(Travex(0, FOURCC_BGRA, src.data(), src.pitch(), 4, 1, FOURCC_BGRA, dst.data(),
                   dst.pitch(), 4, 1, nullptr, FLAG_INTERLACED, nullptr, nullptr),
            1);
  EXPECT_EQ(dst.Memory(), Frame(4 * 4, 1).Memory());
}

TEST(Entry, CopyModeCopiesTheCommonAreaUnscaled) {
  Frame big(64 * 4, 48);
  big.FillRandom(2);
  const CropRect crop{5 * 256, 7 * 256, 20 * 256, 30 * 256};
  // Larger source: the top-left of it, whatever the rectangle and filter.
  for (uint32_t filter : {FILTER_POINT, FILTER_LINEAR, FILTER_SMOOTH}) {
    Frame small(32 * 4, 24);
    ASSERT_EQ(
        Travex(MODE_CROP, FOURCC_VUYA, big.data(), big.pitch(), 64, 48, FOURCC_VUYA, small.data(),
               small.pitch(), 32, 24, nullptr, FLAG_COPY | filter, &crop, nullptr),
        1);
    for (int y = 0; y < 24; ++y)
      ASSERT_EQ(Bytes(small.row(y), small.row(y) + 128), Bytes(big.row(y), big.row(y) + 128));
    EXPECT_TRUE(small.GuardsIntact());
  }
  // Smaller source: only the top-left destination area is written.
  Frame dst(64 * 4, 48);
  dst.Fill(0x33);
  Frame src(32 * 4, 24);
  src.FillRandom(3);
  ASSERT_EQ(Travex(0, FOURCC_BGRA, src.data(), src.pitch(), 32, 24, FOURCC_BGRA, dst.data(),
                   dst.pitch(), 64, 48, nullptr, FLAG_COPY | FILTER_LINEAR, nullptr, nullptr),
            1);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64 * 4; ++x) {
      const uint8_t expected = (y < 24 && x < 128) ? src.row(y)[x] : 0x33;
      ASSERT_EQ(dst.row(y)[x], expected) << x << "," << y;
    }
  }
}

TEST(Entry, RectangleAndModeWordSelection) {
  Frame src(16 * 4, 8);
  src.FillRandom(4);
  auto scale = [&](uint32_t mode, const CropRect* crop, const RowSink* sink) {
    Frame dst(8 * 4, 4);
    EXPECT_EQ(Travex(mode, FOURCC_BGRA, src.data(), src.pitch(), 16, 8, FOURCC_BGRA, dst.data(),
                     dst.pitch(), 8, 4, nullptr, FILTER_SMOOTH, crop, sink),
              1);
    return dst.Pixels();
  };
  const Bytes plain = scale(0, nullptr, nullptr);
  const CropRect whole{0, 0, 15 * 256, 7 * 256};
  const CropRect part{4 * 256, 0, 11 * 256, 3 * 256};
  EXPECT_EQ(scale(MODE_CROP, nullptr, nullptr), plain);  // no rectangle given: the default
  EXPECT_EQ(scale(MODE_CROP, &whole, nullptr), plain);
  EXPECT_EQ(scale(0, &part, nullptr), plain);  // rectangle ignored without the mode bit
  EXPECT_NE(scale(MODE_CROP, &part, nullptr), plain);
  // 0x0200 in bits 8-15 selects no sink; 0x1FF00 selects the caller's.
  const RowSink counting{CountingSink, 0};
  g_sinkCalls = 0;
  EXPECT_EQ(scale(0x0200, nullptr, &counting), plain);
  EXPECT_EQ(g_sinkCalls, 0);
  EXPECT_EQ(scale(0x1FF00, nullptr, &counting), Bytes(8 * 4 * 4, travex_test::kGuard));
  EXPECT_EQ(g_sinkCalls, 4);
}

TEST(Entry, PaddedAndBottomUpFramesScaleAlike) {
  Frame top(30 * 4, 20, 3, false), bottom(30 * 4, 20, 11, true);
  top.FillRandom(5);
  for (int y = 0; y < 20; ++y) std::copy(top.row(y), top.row(y) + 120, bottom.row(y));
  Frame a(17 * 4, 13, 1, true), b(17 * 4, 13, 6, false);
  ASSERT_EQ(Travex(0, FOURCC_BGRA, top.data(), top.pitch(), 30, 20, FOURCC_BGRA, a.data(),
                   a.pitch(), 17, 13, nullptr, FILTER_SMOOTH, nullptr, nullptr),
            1);
  ASSERT_EQ(Travex(0, FOURCC_BGRA, bottom.data(), bottom.pitch(), 30, 20, FOURCC_BGRA, b.data(),
                   b.pitch(), 17, 13, nullptr, FILTER_SMOOTH, nullptr, nullptr),
            1);
  EXPECT_EQ(a.Pixels(), b.Pixels());
  EXPECT_TRUE(a.GuardsIntact() && b.GuardsIntact());
}

// A large frame on a thread with a 64 KiB stack: scratch must not come from
// the stack.
void* ScaleLargeFrame(void* result) {
  const int32_t sw = 8192, sh = 4320, dw = 7680, dh = 4320;
  std::vector<uint8_t> src(static_cast<size_t>(sw) * sh * 4, 100);
  std::vector<uint8_t> dst(static_cast<size_t>(dw) * dh * 4, 0);
  *static_cast<int32_t*>(result) =
      Travex(0, FOURCC_BGRA, src.data(), sw * 4, sw, sh, FOURCC_BGRA, dst.data(), dw * 4, dw, dh,
             nullptr, FILTER_SMOOTH, nullptr, nullptr) == 1 &&
      dst.front() == 100 && dst.back() == 100;
  return nullptr;
}

TEST(Entry, LargeFramesRunOnASmallStack) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 64 * 1024), 0);
  pthread_t thread;
  int32_t ok = 0;
  ASSERT_EQ(pthread_create(&thread, &attr, ScaleLargeFrame, &ok), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(ok, 1);
}

}  // namespace
