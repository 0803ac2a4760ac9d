// Processor levels: the detected level runs, and levels of the other
// architecture never do, whatever their numbers.
#include <gtest/gtest.h>

#include "cpu/cpu.h"

namespace travex {
namespace {

TEST(CpuLevels, DetectedLevelRunsAndOtherArchitecturesDoNot) {
  const CpuLevel top = DetectCpuLevel();
  EXPECT_TRUE(CpuRunsLevel(kCpuScalar));
  EXPECT_TRUE(CpuRunsLevel(top));
#if defined(__aarch64__)
  EXPECT_EQ(top, kCpuNeon);
  EXPECT_FALSE(CpuRunsLevel(kCpuSse2));
  EXPECT_FALSE(CpuRunsLevel(kCpuAvx2));
#elif defined(__x86_64__)
  EXPECT_TRUE(CpuRunsLevel(kCpuSse2));
  EXPECT_EQ(CpuRunsLevel(kCpuAvx2), top == kCpuAvx2);
  EXPECT_FALSE(CpuRunsLevel(kCpuNeon));
#endif
}

}  // namespace
}  // namespace travex
