// Processor levels: the detected level runs, and levels of the other
// architecture, or of a build without vector rows, never do, whatever their
// numbers.
#include <gtest/gtest.h>

#include "cpu/cpu.h"

namespace travex {
namespace {

TEST(CpuLevels, DetectedLevelRunsAndOtherArchitecturesDoNot) {
  const CpuLevel top = DetectCpuLevel();
  EXPECT_TRUE(CpuRunsLevel(kCpuScalar));
  EXPECT_TRUE(CpuRunsLevel(top));
#if TRAVEX_NEON
  EXPECT_EQ(top, kCpuNeon);
  EXPECT_FALSE(CpuRunsLevel(kCpuSse2));
  EXPECT_FALSE(CpuRunsLevel(kCpuAvx2));
#elif TRAVEX_X86
#if defined(__x86_64__)
  EXPECT_TRUE(CpuRunsLevel(kCpuSse2));
#endif
  EXPECT_EQ(CpuRunsLevel(kCpuSse2), top != kCpuScalar);
  EXPECT_EQ(CpuRunsLevel(kCpuAvx2), top == kCpuAvx2);
  EXPECT_FALSE(CpuRunsLevel(kCpuNeon));
#else
  // A build without vector rows, or for a processor without a vector
  // family here, runs the plain level only.
  EXPECT_EQ(top, kCpuScalar);
  for (CpuLevel level : {kCpuSse2, kCpuAvx2, kCpuNeon}) EXPECT_FALSE(CpuRunsLevel(level));
#endif
}

}  // namespace
}  // namespace travex
