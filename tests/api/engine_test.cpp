// The internal engine: the entry equals the active engine, a failing
// scratch allocator refuses the call with nothing written, and small calls
// allocate nothing.
#include <gtest/gtest.h>

#include <vector>

#include "api/engine.h"
#include "support/frame.h"

namespace {

using travex::Engine;
using travex::MakeEngine;
using travex::RunCall;
using travex_test::Frame;

// Fails every request; counts them.
void* FailingAllocate(void* context, size_t, size_t) {
  ++*static_cast<int*>(context);
  return nullptr;
}
void NeverRelease(void*, void*, size_t) { ADD_FAILURE() << "nothing was allocated"; }

TEST(Engine, FailedScratchRefusesTheCallAndWritesNothing) {
  int requests = 0;
  Engine engine = MakeEngine(travex::DetectCpuLevel());
  engine.allocator = {FailingAllocate, NeverRelease, &requests};
  // Frames wide enough that scratch outgrows the call's own fixed area.
  const int32_t w = 1500;
  struct Case {
    FourCC src, dst;
    int32_t rows;  // rows of frame memory
  } cases[] = {{FOURCC_BGR3, FOURCC_YUYV, 9}, {FOURCC_I420, FOURCC_YV12, 14}};
  for (const Case& c : cases) {
    Frame src(w * 4, c.rows), dst(w * 4, c.rows);
    src.FillRandom(3);
    const std::vector<uint8_t> before = dst.Memory();
    EXPECT_EQ(RunCall(engine, 0, c.src, src.data(), src.pitch(), w, 8, c.dst, dst.data(),
                      dst.pitch(), w - 2, 6, nullptr, FILTER_SMOOTH, nullptr, nullptr),
              0);
    EXPECT_EQ(dst.Memory(), before);
  }
  EXPECT_EQ(requests, 2);
}

TEST(Engine, SmallCallsAllocateNothing) {
  int requests = 0;
  Engine engine = MakeEngine(travex::DetectCpuLevel());
  engine.allocator = {FailingAllocate, NeverRelease, &requests};
  Frame src(16 * 4, 16), dst(8 * 2, 8);
  src.FillRandom(5);
  EXPECT_EQ(RunCall(engine, 0, FOURCC_BGRA, src.data(), src.pitch(), 16, 16, FOURCC_YUYV,
                    dst.data(), dst.pitch(), 8, 8, nullptr, FILTER_SMOOTH, nullptr, nullptr),
            1);
  EXPECT_EQ(requests, 0);
}

TEST(Engine, EntryRunsTheActiveEngine) {
  Frame src(13 * 3, 7), a(5 * 2, 11), b(5 * 2, 11);
  src.FillRandom(4);
  ASSERT_EQ(Travex(0, FOURCC_BGR3, src.data(), src.pitch(), 13, 7, FOURCC_YUYV, a.data(), a.pitch(),
                   5, 11, nullptr, FILTER_SMOOTH, nullptr, nullptr),
            1);
  ASSERT_EQ(
      RunCall(travex::ActiveEngine(), 0, FOURCC_BGR3, src.data(), src.pitch(), 13, 7, FOURCC_YUYV,
              b.data(), b.pitch(), 5, 11, nullptr, FILTER_SMOOTH, nullptr, nullptr),
      1);
  EXPECT_EQ(a.Memory(), b.Memory());
}

}  // namespace
