// The engine a call runs on: the row-function tables of one processor
// level, whether the shortcuts are on, and where scratch memory comes from.
// The library's own engine is built once for the processor it runs on and
// is read-only from then on; internal code and tests can build others (a
// lower level, the general path, an allocator that fails on demand).
#ifndef TRAVEX_API_ENGINE_H
#define TRAVEX_API_ENGINE_H

#include <cstdint>

#include "convert/converter_table.h"
#include "cpu/cpu.h"
#include "scale/driver.h"
#include "scale/kernel_table.h"
#include "scale/scratch.h"
#include "travex.h"

namespace travex {

struct Engine {
  KernelTable kernels;
  ConverterTable converters;
  // Every shortcut off (in-place cached rows, direct writes into the
  // destination, single-row fetch for vertical weights that give one row,
  // whole-sample tables read as point tables, copied runs, and any
  // route-level fast path): only the general algorithm runs. The shipped
  // engine must give the same bytes.
  bool generalPath;
  ScratchAllocator allocator;
  // Destination bytes from which a call that only writes the destination
  // streams its rows into it (tests lower it to reach that path with small
  // frames).
  int64_t streamFrom = kStreamFromBytes;
};

// The tables of level (a level above the processor's must not be run), with
// the library's own scratch allocation.
Engine MakeEngine(CpuLevel level, bool generalPath = false);

// The engine of the exported entries: DetectCpuLevel(), shortcuts on,
// built at the first call. (Inline, so that each call only tests that it
// is built.)
inline const Engine& ActiveEngine() {
  static const Engine engine = MakeEngine(DetectCpuLevel());
  return engine;
}

// The general entry on a given engine; Travex is RunCall(ActiveEngine(), ...).
int32_t RunCall(const Engine& engine, uint32_t mode, FourCC srcFourCC, const void* src,
                int32_t srcPitch, int32_t srcWidth, int32_t srcHeight, FourCC dstFourCC, void* dst,
                int32_t dstPitch, int32_t dstWidth, int32_t dstHeight, const void* palette,
                uint32_t flags, const CropRect* crop, const RowSink* sink);

}  // namespace travex

#endif
