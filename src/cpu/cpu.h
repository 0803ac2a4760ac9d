// Processor feature levels. Row functions come in a plain C++ version, the
// reference, and vector versions for these levels that produce the same
// bytes; records of row functions are built for a level.
#ifndef TRAVEX_CPU_CPU_H
#define TRAVEX_CPU_CPU_H

namespace travex {

// The x86 levels build on each other (AVX2 tables keep the SSE2 rows they
// don't replace); NEON stands on its own. Compare levels only through
// LevelIncludes or CpuRunsLevel: a NEON processor runs neither x86 level,
// whatever the numbers say.
enum CpuLevel : int {
  kCpuScalar = 0,  // the plain reference code only
  kCpuSse2 = 1,    // x86 with SSE2 (every x86-64 processor)
  kCpuAvx2 = 2,    // x86 with AVX2
  kCpuNeon = 3,    // 64-bit ARM (NEON is part of every aarch64 processor)
  kCpuLevelCount
};

// The level whose rows a level keeps where it has none of its own; the
// plain level names itself.
constexpr CpuLevel BaseLevel(CpuLevel level) {
  switch (level) {
    case kCpuAvx2:
      return kCpuSse2;
    default:
      return kCpuScalar;
  }
}

// True when the tables of level top hold the rows of level: level is top
// or a level top builds on.
constexpr bool LevelIncludes(CpuLevel top, CpuLevel level) {
  for (CpuLevel l = top;; l = BaseLevel(l)) {
    if (l == level) return true;
    if (l == kCpuScalar) return false;
  }
}

// The highest level this processor runs.
CpuLevel DetectCpuLevel();

// True when this processor runs the rows of level.
bool CpuRunsLevel(CpuLevel level);

// The vector family the library is built with, TRAVEX_X86 (SSE2 and AVX2)
// or TRAVEX_NEON, chosen by the compiler's target as the build's source
// selection chooses it (cmake/vector_family.cmake); neither in a build
// without vector rows (TRAVEX_NO_SIMD), which runs the plain level on any
// processor. NEON rows are built for 64-bit ARM only, where the
// instructions are always present.
#if defined(TRAVEX_NO_SIMD)
#define TRAVEX_X86 0
#define TRAVEX_NEON 0
#elif defined(__x86_64__) || defined(__i386__)
#define TRAVEX_X86 1
#define TRAVEX_NEON 0
#elif defined(__aarch64__)
#define TRAVEX_X86 0
#define TRAVEX_NEON 1
#else
#define TRAVEX_X86 0
#define TRAVEX_NEON 0
#endif

// Mark a function compiled for SSE2 or AVX2. The rest of its file stays
// baseline, so nothing shared with other files (an inline function or a
// template of a header, of which the linker keeps one copy for every
// caller) is ever built for a level the processor may lack. SSE2 is part of
// every x86-64 processor but not of every 32-bit one, whose compilers
// assume it only when told to.
#if defined(__x86_64__) || defined(__i386__)
#define TRAVEX_TARGET_SSE2 __attribute__((target("sse2")))
#define TRAVEX_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define TRAVEX_TARGET_SSE2
#define TRAVEX_TARGET_AVX2
#endif

}  // namespace travex

#endif
