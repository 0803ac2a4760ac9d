// Scratch memory that cannot be had: an engine whose allocator fails the
// n-th request, for every n a call makes, over every route family, the sink
// chains and the largest frames. Each such call returns 0, writes nothing,
// calls no sink and gives back every block it got.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>
#include <vector>

#include "api/engine.h"
#include "support/call_set.h"
#include "support/guarded.h"

namespace {

using travex_test::CallSpec;

// Fails request number failAt (counting from 0); -1 fails none. Tracks the
// blocks it handed out.
struct FailingAllocator {
  int failAt = -1;
  int requests = 0;
  size_t largest = 0;
  std::set<void*> live;
  bool foreignRelease = false;

  static void* Allocate(void* context, size_t bytes, size_t align) {
    auto* a = static_cast<FailingAllocator*>(context);
    a->largest = std::max(a->largest, bytes);
    if (a->requests++ == a->failAt) return nullptr;
    void* p = ::operator new(bytes, std::align_val_t(align), std::nothrow);
    if (p) a->live.insert(p);
    return p;
  }
  static void Release(void* context, void* block, size_t align) {
    auto* a = static_cast<FailingAllocator*>(context);
    if (a->live.erase(block) == 0) a->foreignRelease = true;
    ::operator delete(block, std::align_val_t(align));
  }
};

std::vector<CallSpec> CallsToFail() {
  // The representative calls, widened so that their scratch no longer fits
  // the small block every call has on its own stack.
  std::vector<CallSpec> calls;
  for (CallSpec c : travex_test::RepresentativeCalls()) {
    const int32_t narrow = std::min(c.sw, c.dw);
    const int32_t k = (600 + narrow - 1) / narrow;
    c.sw *= k;
    c.dw *= k;
    c.crop.x0 *= k;
    c.crop.x1 *= k;
    calls.push_back(c);
  }
  // The largest frames: full-width rows with the widest working rows, and
  // the tallest frames.
  const uint32_t smooth = FILTER_SMOOTH;
  calls.push_back(
      {"BGRA 65536 wide to YUYV", 0, FOURCC_BGRA, FOURCC_YUYV, 65536, 2, 65536, 2, smooth});
  calls.push_back(
      {"BGR3 65536 wide to 3 wide", 0, FOURCC_BGR3, FOURCC_BGRA, 65536, 1, 3, 1, smooth});
  calls.push_back(
      {"UYVY to BGR3 65536 wide", 0, FOURCC_UYVY, FOURCC_BGR3, 1000, 1, 65536, 1, FILTER_LINEAR});
  calls.push_back({"GRAY 65536 tall", 0, FOURCC_GRAY, FOURCC_GRAY, 2, 65536, 3, 65536, smooth});
  calls.push_back({"I420 65536 wide to YV12", MODE_USER_SINK, FOURCC_I420, FOURCC_YV12, 65536, 2,
                   65536, 2, smooth});
  return calls;
}

TEST(AllocationFailure, EveryFailedRequestRefusesTheCallWithNothingWritten) {
  const std::vector<CallSpec> calls = CallsToFail();
  for (size_t i = 0; i < calls.size(); ++i) {
    const CallSpec& c = calls[i];
    FailingAllocator allocator;
    travex::Engine engine = travex::MakeEngine(travex::DetectCpuLevel());
    engine.allocator = {FailingAllocator::Allocate, FailingAllocator::Release, &allocator};
    const travex_test::CallRunner run = [&](auto... args) {
      return travex::RunCall(engine, args...);
    };
    // How many requests the call makes when all succeed.
    const travex_test::CallOutput done = travex_test::RunSpec(c, run, i);
    ASSERT_EQ(done.result, 1) << c.name;
    const int requests = allocator.requests;
    ASSERT_GE(requests, 1) << c.name;
    EXPECT_TRUE(allocator.live.empty()) << c.name;

    const std::vector<uint8_t> pristine = travex_test::PristineDestination(c, i);
    for (int n = 0; n < requests; ++n) {
      allocator.failAt = n;
      allocator.requests = 0;
      const travex_test::CallOutput failed = travex_test::RunSpec(c, run, i);
      EXPECT_EQ(failed.result, 0) << c.name << ", request " << n;
      EXPECT_TRUE(failed.dst == pristine) << c.name << ", request " << n;
      EXPECT_EQ(failed.sinkCalls, 0) << c.name << ", request " << n;
      EXPECT_TRUE(allocator.live.empty()) << c.name << ", request " << n;
    }
    EXPECT_FALSE(allocator.foreignRelease) << c.name;
  }
}

// The largest frames every route serves, 65536 x 65536 on both sides: the
// one scratch request is at most 4 MiB (exactly 4 MiB today, BGRA into YUYV
// with a caller's sink). Its failure refuses the call before any frame is
// touched (the frames here are a single guarded byte).
TEST(AllocationFailure, ScratchForTheLargestFramesIsBounded) {
  travex_test::GuardedBlock frame(1);
  const FourCC codes[] = {FOURCC_BGRA, FOURCC_VUYA, FOURCC_BGR3, FOURCC_G565,
                          FOURCC_G555, FOURCC_YUYV, FOURCC_UYVY, FOURCC_GRAY,
                          FOURCC_LUT8, FOURCC_I420, FOURCC_YV12};
  size_t largest = 0;
  int served = 0;
  for (FourCC s : codes) {
    for (FourCC d : codes) {
      for (uint32_t flags : {FILTER_SMOOTH, FILTER_POINT | FLAG_INTERLACED}) {
        FailingAllocator allocator;
        allocator.failAt = 0;
        travex::Engine engine = travex::MakeEngine(travex::DetectCpuLevel());
        engine.allocator = {FailingAllocator::Allocate, FailingAllocator::Release, &allocator};
        const RowSink sink{[](uintptr_t, void*, const void*, int32_t) { std::abort(); }, 0};
        EXPECT_EQ(travex::RunCall(engine, MODE_USER_SINK, s, frame.data(), 65536 * 4, 65536, 65536,
                                  d, frame.data(), 65536 * 4, 65536, 65536, frame.data(), flags,
                                  nullptr, &sink),
                  0);
        served += allocator.requests > 0;
        largest = std::max(largest, allocator.largest);
      }
    }
  }
  EXPECT_EQ(served, 2 * 54);
  EXPECT_LE(largest, size_t{4} << 20) << largest;
}

}  // namespace
