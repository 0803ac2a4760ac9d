#include "api/engine.h"

namespace travex {

Engine MakeEngine(CpuLevel level, bool generalPath) {
  return Engine{MakeKernelTable(level), MakeConverterTable(level), generalPath,
                kDefaultScratchAllocator};
}

const Engine& ActiveEngine() {
  static const Engine engine = MakeEngine(DetectCpuLevel());
  return engine;
}

}  // namespace travex
