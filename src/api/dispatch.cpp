/*
 * Each accessor builds its table at the first call and returns that same object afterwards.
 */
#include "api/dispatch.h"

namespace travex {

const KernelTable& ActiveKernels() {
  static const KernelTable table = MakeKernelTable(DetectCpuLevel());
  return table;
}

const ConverterTable& ActiveConverters() {
  static const ConverterTable table = MakeConverterTable(DetectCpuLevel());
  return table;
}

}  // namespace travex
