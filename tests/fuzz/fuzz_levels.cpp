#include "fuzz/fuzz_levels.h"

#include <iterator>
#include <string>
#include <utility>

#include "api/engine.h"
#include "support/levels.h"

namespace travex_fuzz {
namespace {

// RGB3 stands for BGR3 only on the free side of a shorthand entry; under Entry::kTravex it stays
// unknown and must be refused.
FourCC Shorthand(FourCC f) { return f == FOURCC_RGB3 ? FOURCC_BGR3 : f; }

int32_t RunEntry(const Call& c) {
  switch (c.entry) {
    case Entry::kBgraToCode:
      return Travex_BGRA_FourCC(c.mode, c.dstCode, c.src, c.srcPitch, c.srcWidth, c.srcHeight,
                                c.dst, c.dstPitch, c.dstWidth, c.dstHeight, c.palette, c.flags,
                                c.crop, c.sink);
    case Entry::kCodeToBgra:
      return Travex_FourCC_BGRA(c.mode, c.srcCode, c.src, c.srcPitch, c.srcWidth, c.srcHeight,
                                c.dst, c.dstPitch, c.dstWidth, c.dstHeight, c.palette, c.flags,
                                c.crop, c.sink);
    default:
      return Travex(c.mode, c.srcCode, c.src, c.srcPitch, c.srcWidth, c.srcHeight, c.dstCode, c.dst,
                    c.dstPitch, c.dstWidth, c.dstHeight, c.palette, c.flags, c.crop, c.sink);
  }
}

// The call on an engine, with the shorthands' code translation.
int32_t RunOn(const travex::Engine& e, const Call& c) {
  const FourCC src = c.entry == Entry::kCodeToBgra ? Shorthand(c.srcCode) : c.srcCode;
  const FourCC dst = c.entry == Entry::kBgraToCode ? Shorthand(c.dstCode) : c.dstCode;
  return travex::RunCall(e, c.mode, src, c.src, c.srcPitch, c.srcWidth, c.srcHeight, dst, c.dst,
                         c.dstPitch, c.dstWidth, c.dstHeight, c.palette, c.flags, c.crop, c.sink);
}

// Template arguments rather than captures, because Runner::run is a plain function pointer; each
// instantiation keeps its own engine.
template <travex::CpuLevel kLevel, bool kGeneral>
int32_t RunLevel(const Call& c) {
  static const travex::Engine engine = travex::MakeEngine(kLevel, kGeneral);
  return RunOn(engine, c);
}

// One runner per level of the tests' list that the machine runs.
template <size_t... kIndex>
void AddLevelRunners(std::vector<Runner>& r, std::index_sequence<kIndex...>) {
  static const std::string names[] = {std::string(travex_test::kLevels[kIndex].name) +
                                      " level" ...};
  (
      [&] {
        constexpr travex::CpuLevel level = travex_test::kLevels[kIndex].level;
        if (travex::CpuRunsLevel(level)) {
          r.push_back({names[kIndex].c_str(), RunLevel<level, false>, false});
        }
      }(),
      ...);
}

}  // namespace

const std::vector<Runner>& Runners() {
  static const std::vector<Runner> runners = [] {
    std::vector<Runner> r = {{"exported entries", RunEntry, false},
                             {"general path", RunLevel<travex::kCpuScalar, true>, true}};
    AddLevelRunners(r, std::make_index_sequence<std::size(travex_test::kLevels)>());
    return r;
  }();
  return runners;
}

}  // namespace travex_fuzz
