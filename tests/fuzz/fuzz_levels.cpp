/*
 * Gives every way of running a Call the same function signature, so the fuzz target can compare
 * their outcomes. RunEntry goes through the public functions, while RunLevel passes the same
 * fields through RunOn to an engine fixed at compile time. Runners() builds the table on first use
 * and keeps it for later inputs.
 */
#include "fuzz/fuzz_levels.h"

#include "api/engine.h"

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

}  // namespace

const std::vector<Runner>& Runners() {
  static const std::vector<Runner> runners = [] {
    // The exported entries must stay first: the fuzz target takes runners[0] as the reference for
    // the rest.
    std::vector<Runner> r = {{"exported entries", RunEntry, false},
                             {"general path", RunLevel<travex::kCpuScalar, true>, true},
                             {"plain level", RunLevel<travex::kCpuScalar, false>, false}};
    // Asked first, since instructions the processor lacks would fault.
    if (travex::CpuRunsLevel(travex::kCpuSse2))
      r.push_back({"SSE2 level", RunLevel<travex::kCpuSse2, false>, false});
    if (travex::CpuRunsLevel(travex::kCpuAvx2))
      r.push_back({"AVX2 level", RunLevel<travex::kCpuAvx2, false>, false});
    if (travex::CpuRunsLevel(travex::kCpuNeon))
      r.push_back({"NEON level", RunLevel<travex::kCpuNeon, false>, false});
    return r;
  }();
  return runners;
}

}  // namespace travex_fuzz
