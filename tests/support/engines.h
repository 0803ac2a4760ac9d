// Whole calls at every processor level this machine runs: a test suite
// whose fixture derives from AtEachLevel is instantiated once per level
// (TRAVEX_AT_EACH_LEVEL), and its bodies call Run() where they would call
// Travex(): the same call on the shipped engine of the suite's level.
#ifndef TRAVEX_TESTS_SUPPORT_ENGINES_H
#define TRAVEX_TESTS_SUPPORT_ENGINES_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/engine.h"
#include "support/levels.h"
#include "travex.h"

namespace travex_test {

// The shipped engine of level, built once.
inline const travex::Engine& EngineAt(travex::CpuLevel level) {
  static const std::vector<travex::Engine> engines = [] {
    std::vector<travex::Engine> e;
    for (int l = 0; l < travex::kCpuLevelCount; ++l) {
      e.push_back(travex::MakeEngine(static_cast<travex::CpuLevel>(l)));
    }
    return e;
  }();
  return engines[level];
}

class AtEachLevel : public ::testing::TestWithParam<travex::CpuLevel> {
 protected:
  const travex::Engine& engine() const { return EngineAt(GetParam()); }

  int32_t Run(uint32_t mode, FourCC srcFourCC, const void* src, int32_t srcPitch, int32_t srcWidth,
              int32_t srcHeight, FourCC dstFourCC, void* dst, int32_t dstPitch, int32_t dstWidth,
              int32_t dstHeight, const void* palette, uint32_t flags, const CropRect* crop,
              const RowSink* sink) const {
    return travex::RunCall(engine(), mode, srcFourCC, src, srcPitch, srcWidth, srcHeight, dstFourCC,
                           dst, dstPitch, dstWidth, dstHeight, palette, flags, crop, sink);
  }
};

inline std::string LevelParamName(const ::testing::TestParamInfo<travex::CpuLevel>& info) {
  return LevelName(info.param);
}

#define TRAVEX_AT_EACH_LEVEL(suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(Levels, suite, ::testing::ValuesIn(travex_test::MachineLevels()), \
                           travex_test::LevelParamName)

}  // namespace travex_test

#endif
