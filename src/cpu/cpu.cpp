#include "cpu/cpu.h"

namespace travex {

CpuLevel DetectCpuLevel() {
#if TRAVEX_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return kCpuAvx2;
  if (__builtin_cpu_supports("sse2")) return kCpuSse2;
#elif TRAVEX_NEON
  return kCpuNeon;
#endif
  return kCpuScalar;
}

bool CpuRunsLevel(CpuLevel level) {
  const CpuLevel top = DetectCpuLevel();
  switch (level) {
    case kCpuScalar:
      return true;
    case kCpuSse2:
    case kCpuAvx2:
      return top != kCpuNeon && level <= top;
    case kCpuNeon:
      return top == kCpuNeon;
  }
  return false;
}

}  // namespace travex
