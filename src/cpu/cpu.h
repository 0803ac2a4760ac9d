// Processor feature levels. Row functions come in a plain C++ version, the
// reference, and vector versions for these levels that produce the same
// bytes; records of row functions are built for a level.
#ifndef TRAVEX_CPU_CPU_H
#define TRAVEX_CPU_CPU_H

namespace travex {

enum CpuLevel : int {
  kCpuScalar = 0,  // the plain reference code only
  kCpuSse2 = 1,    // x86 with SSE2 (every x86-64 processor)
  kCpuAvx2 = 2,    // x86 with AVX2
  kCpuLevelCount
};

// The level whose code a processor of this level also runs (each level
// builds on one below it); the plain level builds on nothing and names
// itself.
constexpr CpuLevel BaseLevel(CpuLevel level) {
  switch (level) {
    case kCpuAvx2:
      return kCpuSse2;
    default:
      return kCpuScalar;
  }
}

// True when a processor of level top runs the code of level: level is top
// or one of the levels top builds on.
constexpr bool LevelIncludes(CpuLevel top, CpuLevel level) {
  for (CpuLevel l = top;; l = BaseLevel(l)) {
    if (l == level) return true;
    if (l == kCpuScalar) return false;
  }
}

// The highest level this processor runs.
CpuLevel DetectCpuLevel();

// Marks a function compiled for AVX2 (the rest of its file stays baseline,
// so nothing shared with other files is ever built for AVX2 by accident).
#if defined(__x86_64__) || defined(__i386__)
#define TRAVEX_X86 1
#define TRAVEX_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define TRAVEX_X86 0
#define TRAVEX_TARGET_AVX2
#endif

}  // namespace travex

#endif
