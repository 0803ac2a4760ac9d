/*
 * Probes the processor at run time on x86; elsewhere the build target alone settles the level.
 */
#include "cpu/cpu.h"

namespace travex {

CpuLevel DetectCpuLevel() {
#if TRAVEX_X86
  __builtin_cpu_init();
  // Tested before SSE2, which AVX2 processors also report.
  if (__builtin_cpu_supports("avx2")) return kCpuAvx2;
  if (__builtin_cpu_supports("sse2")) return kCpuSse2;
#elif TRAVEX_NEON
  return kCpuNeon;
#endif
  return kCpuScalar;
}

bool CpuRunsLevel(CpuLevel level) { return LevelIncludes(DetectCpuLevel(), level); }

}  // namespace travex
