/*
 * Builds an engine whose two tables share one level; streamFrom keeps its default.
 */
#include "api/engine.h"

namespace travex {

Engine MakeEngine(CpuLevel level, bool generalPath) {
  return Engine{MakeKernelTable(level), MakeConverterTable(level), generalPath,
                kDefaultScratchAllocator};
}

}  // namespace travex
