// The ways the fuzz target runs a call: through the exported entries, and
// through the library's engine at every processor level the machine has and
// on the general path (every shortcut off).
#ifndef TRAVEX_TESTS_FUZZ_FUZZ_LEVELS_H
#define TRAVEX_TESTS_FUZZ_FUZZ_LEVELS_H

#include <cstdint>
#include <vector>

#include "fuzz/call_input.h"
#include "travex.h"

namespace travex_fuzz {

struct Call {
  Entry entry;
  uint32_t mode;
  FourCC srcCode;
  const void* src;
  int32_t srcPitch, srcWidth, srcHeight;
  FourCC dstCode;
  void* dst;
  int32_t dstPitch, dstWidth, dstHeight;
  const void* palette;
  uint32_t flags;
  const CropRect* crop;
  const RowSink* sink;
};

struct Runner {
  const char* name;
  int32_t (*run)(const Call&);
  bool general;  // the general path, whose work grows with the rectangle
};

// The exported entries first, then the general path, then one runner per
// level.
const std::vector<Runner>& Runners();

}  // namespace travex_fuzz

#endif
