// The grey kernels: one channel filtered as each channel of the 32-bit
// kernel is, then replicated (with alpha 255) in the output pixel.
#include <gtest/gtest.h>

#include "kernel_check.h"
#include "support/kernels.h"

namespace travex {
namespace {

using travex_test::Bytes;
using travex_test::Frame;
using travex_test::FrameOf;
using travex_test::Repack;
using travex_test::RunChecked;
using travex_test::ScaleShapes;

TEST(GreyKernels, ReplicateTheLevelTheThirtyTwoBitKernelComputes) {
  for (const auto& s : ScaleShapes()) {
    SCOPED_TRACE(s.name);
    Frame grey(s.sw, s.sh, 3, s.srcBottomUp);
    grey.FillRandom(static_cast<uint32_t>(s.sh * 71 + s.dw));
    const Frame opaque =
        FrameOf(Repack(grey.Pixels(), 1, {0, 0, 0, -1}), s.sw * 4, s.sh, s.srcBottomUp);
    const Bytes want4 = RunChecked(TRAVEX_TEST_KERNEL(BGRA_BGRA, 4), opaque, s);

    const Bytes got = RunChecked(TRAVEX_TEST_KERNEL(GRAY_BGRA, 4), grey, s);
    EXPECT_EQ(got, want4);
    for (size_t i = 0; i < got.size(); i += 4) {
      ASSERT_EQ(got[i + 1], got[i]);
      ASSERT_EQ(got[i + 2], got[i]);
      ASSERT_EQ(got[i + 3], 255);
    }
    EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(GRAY_BGR3, 3), grey, s), Repack(want4, 4, {0, 1, 2}));
    EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(GRAY_GRAY, 1), grey, s), Repack(want4, 4, {0}));
  }
}

}  // namespace
}  // namespace travex
