#include "fuzz/fuzz_levels.h"

namespace travex_fuzz {
namespace {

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

}  // namespace

const std::vector<Runner>& Runners() {
  static const std::vector<Runner> runners = {{"exported entries", RunEntry}};
  return runners;
}

}  // namespace travex_fuzz
