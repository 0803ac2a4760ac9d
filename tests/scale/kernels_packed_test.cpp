// The 24-bit and 32-bit packed kernels. Each channel is filtered exactly as
// the 32-bit kernel filters it, so every call must give the 32-bit kernel's
// result on the same colours with alpha 255, less what the layout drops.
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

TEST(PackedKernels, MatchTheThirtyTwoBitKernelChannelForChannel) {
  for (const auto& s : ScaleShapes()) {
    SCOPED_TRACE(s.name);
    Frame bgr(s.sw * 3, s.sh, 3, s.srcBottomUp);
    bgr.FillRandom(static_cast<uint32_t>(s.sw * 131 + s.dh));
    const Bytes pixels = bgr.Pixels();
    const Frame opaque = FrameOf(Repack(pixels, 3, {0, 1, 2, -1}), s.sw * 4, s.sh, s.srcBottomUp);
    // The same colours with a fourth byte that varies from pixel to pixel.
    Bytes withAlpha = Repack(pixels, 3, {0, 1, 2, 0});
    for (size_t i = 3; i < withAlpha.size(); i += 4) withAlpha[i] = static_cast<uint8_t>(i * 37);
    const Frame bgra = FrameOf(withAlpha, s.sw * 4, s.sh, s.srcBottomUp);

    const Bytes want4 = RunChecked(TRAVEX_TEST_KERNEL(BGRA_BGRA, 4), opaque, s);
    const Bytes want3 = Repack(want4, 4, {0, 1, 2});

    const Bytes got = RunChecked(TRAVEX_TEST_KERNEL(BGR3_BGRA, 4), bgr, s);
    EXPECT_EQ(got, want4);
    for (size_t i = 3; i < got.size(); i += 4) ASSERT_EQ(got[i], 255) << "pixel " << i / 4;
    EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(BGR3_BGR3, 3), bgr, s), want3);
    // The source's fourth byte never reaches the output, smoothed or not.
    EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(BGRA_BGR3, 3), bgra, s), want3);
  }
}

TEST(PackedKernels, InterpolateEachChannelAndWriteAlpha255) {
  // Two pixels enlarged to four, centre-aligned: positions -0.25, 0.25,
  // 0.75, 1.25 give weights 0, 16385, 49153 and the last pixel in full.
  const Bytes src = {0, 255, 10, 255, 0, 20};
  const Frame frame = FrameOf(src, 6, 1, false);
  const travex_test::Shape s{"2 to 4", 2, 1, 4, 1, FILTER_LINEAR};
  EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(BGR3_BGRA, 4), frame, s),
            (Bytes{0, 255, 10, 255, 64, 191, 13, 255, 191, 64, 18, 255, 255, 0, 20, 255}));
  EXPECT_EQ(RunChecked(TRAVEX_TEST_KERNEL(BGR3_BGR3, 3), frame, s),
            (Bytes{0, 255, 10, 64, 191, 13, 191, 64, 18, 255, 0, 20}));
}

}  // namespace
}  // namespace travex
