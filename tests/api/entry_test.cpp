// The exported entries: refusals, copy mode, the rectangle, the mode-word
// sink and the frame layouts they accept.
#include <gtest/gtest.h>
#include <limits.h>
#include <pthread.h>

#include <algorithm>
#include <vector>

#include "support/engines.h"
#include "support/frame.h"
#include "travex.h"

namespace {

using travex_test::Frame;
using Bytes = std::vector<uint8_t>;

// Holds the arguments of one call so that a test can start from working values and spoil a single
// one. The frame pointers, pitches and sizes have no defaults here; Call{} sets them to null and
// 0, and the test must fill them in before Run.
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
  // Goes to the internal RunCall, not the exported entry, because the engine has to be passed in
  // for the call to run at the fixture's level.
  int32_t Run(const travex::Engine& engine) const {
    return travex::RunCall(engine, mode, srcFourCC, src, srcPitch, srcWidth, srcHeight, dstFourCC,
                           dst, dstPitch, dstWidth, dstHeight, palette, flags, crop, sink);
  }
};

// A global because RowSink takes a plain function pointer. It is not cleared between tests, so a
// test sets it to 0 before it counts.
int g_sinkCalls = 0;
// Leaves the destination row alone, so a frame passed along with this sink must keep its initial
// bytes.
void CountingSink(uintptr_t, void*, const void*, int32_t) { ++g_sinkCalls; }

class Entry : public travex_test::AtEachLevel {};

// Every case starts from the same BGRA call, 8 x 6 to 5 x 4, and applies one change to it, so a
// result of 0 points at that change.
TEST_P(Entry, RefusalsWriteNothingAndCallNoSink) {
  Frame src(8 * 4, 6);
  src.FillRandom(1);
  const RowSink counting{CountingSink, 0};
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas below must stay without captures to convert to it, so
    // they can reach only the Call and static data.
    void (*change)(Call&);
  } cases[] = {
      {"null source", [](Call& c) { c.src = nullptr; }},
      {"user sink without record", [](Call& c) { c.mode = MODE_USER_SINK; }},
      {"null destination", [](Call& c) { c.dst = nullptr; }},
      {"null destination, sink record without fn",
       [](Call& c) {
         // Static because the Call keeps a pointer to it, which is read after this lambda has
         // returned.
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
         // Replaces the filter bits as well. The negative width has to be refused before copy mode
         // works out a common area from it.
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
         // One source row gives 1 / 2 = 0 rows per field, while the 4 destination rows need 2 per
         // field, so there is nothing to scale them from.
         c.flags |= FLAG_INTERLACED;
         c.srcHeight = 1;
       }},
  };
  for (const Case& k : cases) {
    // A new frame for each case, so that a stray write is reported under the case that made it.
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
    EXPECT_EQ(call.Run(engine()), 0) << k.what;
    // Compares the whole memory, not just the pixels, with an untouched frame of the same shape,
    // so writes outside the rows count too.
    EXPECT_EQ(dst.Memory(), Frame(5 * 4, 4).Memory()) << k.what;
    EXPECT_EQ(g_sinkCalls, 0) << k.what;
  }
  // A sink with a function needs no destination frame.
  g_sinkCalls = 0;
  EXPECT_EQ(Run(MODE_USER_SINK, FOURCC_BGRA, src.data(), src.pitch(), 8, 6, FOURCC_BGRA, nullptr, 0,
                5, 4, nullptr, FILTER_LINEAR, nullptr, &counting),
            1);
  // The sink is called once per destination row, hence 4 for a height of 4.
  EXPECT_EQ(g_sinkCalls, 4);
}

TEST_P(Entry, EmptyDestinationFieldsSucceedWithoutWriting) {
  // An interlaced destination one row high has no field rows; a one-row
  // source is then fine and nothing is written.
  Frame src(4 * 4, 1), dst(4 * 4, 1);
  // The same one-row interlaced source is refused above when the destination has 4 rows; here 1 /
  // 2 = 0 destination rows ask for nothing, so the result is 1.
  EXPECT_EQ(Run(0, FOURCC_BGRA, src.data(), src.pitch(), 4, 1, FOURCC_BGRA, dst.data(), dst.pitch(),
                4, 1, nullptr, FLAG_INTERLACED, nullptr, nullptr),
            1);
  EXPECT_EQ(dst.Memory(), Frame(4 * 4, 1).Memory());
}

TEST_P(Entry, CopyModeCopiesTheCommonAreaUnscaled) {
  Frame big(64 * 4, 48);
  big.FillRandom(2);
  // In 1/256 pixel: columns 5 to 20, rows 7 to 30. If copy mode obeyed it, row 0 of the result
  // would come from row 7 and the comparison below would fail.
  const CropRect crop{5 * 256, 7 * 256, 20 * 256, 30 * 256};
  // Larger source: the top-left of it, whatever the rectangle and filter.
  for (uint32_t filter : {FILTER_POINT, FILTER_LINEAR, FILTER_SMOOTH}) {
    Frame small(32 * 4, 24);
    ASSERT_EQ(Run(MODE_CROP, FOURCC_VUYA, big.data(), big.pitch(), 64, 48, FOURCC_VUYA,
                  small.data(), small.pitch(), 32, 24, nullptr, FLAG_COPY | filter, &crop, nullptr),
              1);
    for (int y = 0; y < 24; ++y)
      ASSERT_EQ(Bytes(small.row(y), small.row(y) + 128), Bytes(big.row(y), big.row(y) + 128));
    // The source is twice as wide and as high as the destination, so a copy sized by the source
    // would run into the guards.
    EXPECT_TRUE(small.GuardsIntact());
  }
  // Smaller source: only the top-left destination area is written.
  Frame dst(64 * 4, 48);
  dst.Fill(0x33);
  Frame src(32 * 4, 24);
  src.FillRandom(3);
  ASSERT_EQ(Run(0, FOURCC_BGRA, src.data(), src.pitch(), 32, 24, FOURCC_BGRA, dst.data(),
                dst.pitch(), 64, 48, nullptr, FLAG_COPY | FILTER_LINEAR, nullptr, nullptr),
            1);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64 * 4; ++x) {
      // x counts bytes: 128 is 32 pixels of 4 bytes. The condition also keeps the read inside the
      // smaller source.
      const uint8_t expected = (y < 24 && x < 128) ? src.row(y)[x] : 0x33;
      ASSERT_EQ(dst.row(y)[x], expected) << x << "," << y;
    }
  }
}

TEST_P(Entry, RectangleAndModeWordSelection) {
  Frame src(16 * 4, 8);
  src.FillRandom(4);
  auto scale = [&](uint32_t mode, const CropRect* crop, const RowSink* sink) {
    Frame dst(8 * 4, 4);
    // EXPECT, not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // lambda that returns the pixels.
    EXPECT_EQ(Run(mode, FOURCC_BGRA, src.data(), src.pitch(), 16, 8, FOURCC_BGRA, dst.data(),
                  dst.pitch(), 8, 4, nullptr, FILTER_SMOOTH, crop, sink),
              1);
    return dst.Pixels();
  };
  const Bytes plain = scale(0, nullptr, nullptr);
  // The end coordinates name the last column and row themselves, so a 16 x 8 frame ends at 15 and
  // 7, not at 16 and 8.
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
  // The rows go to the counting sink, which writes nothing, so the 8 pixels x 4 bytes x 4 rows
  // still hold the guard value.
  EXPECT_EQ(scale(0x1FF00, nullptr, &counting), Bytes(8 * 4 * 4, travex_test::kGuard));
  EXPECT_EQ(g_sinkCalls, 4);
}

TEST_P(Entry, PaddedAndBottomUpFramesScaleAlike) {
  Frame top(30 * 4, 20, 3, false), bottom(30 * 4, 20, 11, true);
  top.FillRandom(5);
  // Copies by row number, so both frames show the same picture although their rows lie differently
  // in memory; 120 is 30 pixels of 4 bytes.
  for (int y = 0; y < 20; ++y) std::copy(top.row(y), top.row(y) + 120, bottom.row(y));
  Frame a(17 * 4, 13, 1, true), b(17 * 4, 13, 6, false);
  ASSERT_EQ(Run(0, FOURCC_BGRA, top.data(), top.pitch(), 30, 20, FOURCC_BGRA, a.data(), a.pitch(),
                17, 13, nullptr, FILTER_SMOOTH, nullptr, nullptr),
            1);
  ASSERT_EQ(Run(0, FOURCC_BGRA, bottom.data(), bottom.pitch(), 30, 20, FOURCC_BGRA, b.data(),
                b.pitch(), 17, 13, nullptr, FILTER_SMOOTH, nullptr, nullptr),
            1);
  // Pixels, not Memory: the two destinations differ in layout, so their raw bytes need not match.
  EXPECT_EQ(a.Pixels(), b.Pixels());
  EXPECT_TRUE(a.GuardsIntact() && b.GuardsIntact());
}

// A large frame on a thread with a 64 KiB stack (or the system's smallest
// thread stack where that is larger: 128 KiB on 64-bit ARM): scratch must
// not come from the stack.
void* ScaleLargeFrame(void* result) {
  const int32_t sw = 8192, sh = 4320, dw = 7680, dh = 4320;
  // The vectors keep about 135 MiB of source pixels on the heap, leaving the small stack to the
  // call itself, including the 8192 fixed bytes of a ScratchBuffer.
  std::vector<uint8_t> src(static_cast<size_t>(sw) * sh * 4, 100);
  std::vector<uint8_t> dst(static_cast<size_t>(dw) * dh * 4, 0);
  *static_cast<int32_t*>(result) =
      Travex(0, FOURCC_BGRA, src.data(), sw * 4, sw, sh, FOURCC_BGRA, dst.data(), dw * 4, dw, dh,
             nullptr, FILTER_SMOOTH, nullptr, nullptr) == 1 &&
      dst.front() == 100 && dst.back() == 100;
  return nullptr;
}

TEST(Entries, LargeFramesRunOnASmallStack) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
#if defined(PTHREAD_STACK_MIN)
  const size_t stack = std::max<size_t>(64 * 1024, PTHREAD_STACK_MIN);
#else
  const size_t stack = 64 * 1024;  // Windows' threads name no smallest stack
#endif
  ASSERT_EQ(pthread_attr_setstacksize(&attr, stack), 0);
  pthread_t thread;
  int32_t ok = 0;
  ASSERT_EQ(pthread_create(&thread, &attr, ScaleLargeFrame, &ok), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(ok, 1);
}

}  // namespace

namespace {

// Planar frames of w x h with pitch w: luma, then two quarter planes.
std::vector<uint8_t> PlanarFrame(int32_t w, int32_t h, uint8_t seed) {
  std::vector<uint8_t> f(static_cast<size_t>(w) * h + 2 * static_cast<size_t>(w / 2) * (h / 2));
  // As 7 is odd, the bytes repeat only after 256 steps. The frames here are at most 96 bytes long,
  // so no two of their bytes are equal and a plane read from the wrong offset shows up.
  for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint8_t>(seed + 7 * i);
  return f;
}

// Sources whose halved planes or fields are empty. With 3 interlaced rows, for example, chroma has
// 3 / 2 = 1 row and each of its fields 1 / 2 = 0, while the 8 destination rows need 2 chroma rows
// per field.
TEST_P(Entry, PlanesAndFieldsFromNothingAreRefused) {
  struct Case {
    const char* what;
    FourCC srcF, dstF;
    int32_t sw, sh, dw, dh;
    uint32_t flags;
  } cases[] = {
      {"planar source 1 pixel wide", FOURCC_I420, FOURCC_I420, 1, 8, 4, 4, FILTER_LINEAR},
      {"planar source 1 row high", FOURCC_YV12, FOURCC_I420, 8, 1, 4, 4, FILTER_LINEAR},
      {"planar interlaced source under 4 rows", FOURCC_I420, FOURCC_I420, 8, 3, 8, 8,
       FLAG_INTERLACED},
      {"4:2:2 source 1 pixel wide", FOURCC_YUYV, FOURCC_BGRA, 1, 4, 4, 4, FILTER_LINEAR},
      {"4:2:2 source 1 pixel wide, same layout", FOURCC_UYVY, FOURCC_UYVY, 1, 4, 2, 2,
       FILTER_POINT},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> src(4096, 1), dst(4096, 0x5C);
    EXPECT_EQ(Run(0, c.srcF, src.data(), c.sw * 4, c.sw, c.sh, c.dstF, dst.data(), c.dw * 4, c.dw,
                  c.dh, nullptr, c.flags, nullptr, nullptr),
              0)
        << c.what;
    EXPECT_EQ(dst, std::vector<uint8_t>(4096, 0x5C)) << c.what;
  }
  // Empty destination planes are simply not written: a 1-pixel-wide planar
  // destination has no chroma, and the call succeeds.
  std::vector<uint8_t> src = PlanarFrame(8, 8, 3), dst(64, 0x5C);
  ASSERT_EQ(Run(0, FOURCC_I420, src.data(), 8, 8, 8, FOURCC_I420, dst.data(), 1, 1, 8, nullptr,
                FILTER_LINEAR, nullptr, nullptr),
            1);
  // Source row 0 holds 3 to 52, so no blend of it can equal 0x5C (92) by chance.
  EXPECT_NE(dst[0], 0x5C);
  // Luma takes 8 rows of 1 byte at pitch 1; the 56 bytes after it must stay as they were.
  EXPECT_EQ(std::vector<uint8_t>(dst.begin() + 8, dst.end()), std::vector<uint8_t>(56, 0x5C));
}

TEST_P(Entry, PlanarCopyModeKeepsEveryPlaneWhereItsFrameHasIt) {
  // A taller source: its chroma lies after its own 8 luma rows, not after
  // the 4 rows copied.
  const std::vector<uint8_t> tall = PlanarFrame(8, 8, 1);
  std::vector<uint8_t> shortDst(48, 0);
  ASSERT_EQ(Run(0, FOURCC_I420, tall.data(), 8, 8, 8, FOURCC_YV12, shortDst.data(), 8, 8, 4,
                nullptr, FLAG_COPY, nullptr, nullptr),
            1);
  std::vector<uint8_t> expected(48);
  std::copy(tall.begin(), tall.begin() + 32, expected.begin());            // 4 luma rows
  std::copy(tall.begin() + 80, tall.begin() + 88, expected.begin() + 32);  // V rows 0-1
  std::copy(tall.begin() + 64, tall.begin() + 72, expected.begin() + 40);  // U rows 0-1
  EXPECT_EQ(shortDst, expected);

  // A taller destination: only the top of each of its planes is written.
  const std::vector<uint8_t> low = PlanarFrame(8, 4, 9);
  std::vector<uint8_t> tallDst(96, 0xEE);
  ASSERT_EQ(Run(0, FOURCC_I420, low.data(), 8, 8, 4, FOURCC_I420, tallDst.data(), 8, 8, 8, nullptr,
                FLAG_COPY, nullptr, nullptr),
            1);
  for (size_t i = 0; i < tallDst.size(); ++i) {
    uint8_t want = 0xEE;
    if (i < 32) want = low[i];
    if (i >= 64 && i < 72) want = low[32 + (i - 64)];  // U rows 0-1
    if (i >= 80 && i < 88) want = low[40 + (i - 80)];  // V rows 0-1
    ASSERT_EQ(tallDst[i], want) << i;
  }
}

// Instantiates the Entry tests of both namespace blocks, since unnamed namespaces in one source
// file are the same namespace.
TRAVEX_AT_EACH_LEVEL(Entry);

}  // namespace
