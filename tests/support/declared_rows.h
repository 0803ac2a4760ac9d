// The vector rows each level declares it installs, read from the lists its
// processor family's folder declares them from (src/*/x86/, src/*/arm/), as
// named addresses: the level tests look for each in its level's records.
#ifndef TRAVEX_TESTS_SUPPORT_DECLARED_ROWS_H
#define TRAVEX_TESTS_SUPPORT_DECLARED_ROWS_H

#include <cstdint>
#include <vector>

#include "cpu/cpu.h"
#include "support/levels.h"

#if TRAVEX_X86
#include "convert/x86/converters_x86.h"
#include "scale/x86/rows_x86.h"
#elif TRAVEX_NEON
#include "convert/arm/converters_neon.h"
#include "scale/arm/rows_neon.h"
#endif

namespace travex_test {

struct DeclaredRow {
  const char* name;
  uintptr_t fn;
};

#define TRAVEX_TEST_ROW(family, name) rows.push_back({#name, Address(&travex::name)});
#define TRAVEX_TEST_SIZED_ROW(family, name, k) \
  rows.push_back({#name "<" #k ">", Address(&travex::name<k>)});

// The scaling rows of level's list; none for the plain level.
inline std::vector<DeclaredRow> DeclaredScaleRows(travex::CpuLevel level) {
  std::vector<DeclaredRow> rows;
  switch (level) {
#if TRAVEX_X86
    case travex::kCpuSse2:
      TRAVEX_SSE2_ROWS(TRAVEX_TEST_ROW, TRAVEX_TEST_SIZED_ROW)
      break;
    case travex::kCpuAvx2:
      TRAVEX_AVX2_ROWS(TRAVEX_TEST_ROW, TRAVEX_TEST_SIZED_ROW)
      break;
#elif TRAVEX_NEON
    case travex::kCpuNeon:
      TRAVEX_NEON_ROWS(TRAVEX_TEST_ROW, TRAVEX_TEST_SIZED_ROW)
      break;
#endif
    default:
      break;
  }
  return rows;
}

#undef TRAVEX_TEST_ROW
#undef TRAVEX_TEST_SIZED_ROW

// The converter and compositing rows of level's list, with the SSE2 fence.
inline std::vector<DeclaredRow> DeclaredConverterRows(travex::CpuLevel level) {
  std::vector<DeclaredRow> rows;
  switch (level) {
#if TRAVEX_X86
#define TRAVEX_TEST_ROW(name) rows.push_back({"sse2::" #name, Address(&travex::sse2::name)});
    case travex::kCpuSse2:
      TRAVEX_X86_CONVERTER_ROWS(TRAVEX_TEST_ROW)
      rows.push_back({"sse2::FenceStreamedStores", Address(&travex::sse2::FenceStreamedStores)});
      break;
#undef TRAVEX_TEST_ROW
#define TRAVEX_TEST_ROW(name) rows.push_back({"avx2::" #name, Address(&travex::avx2::name)});
    case travex::kCpuAvx2:
      TRAVEX_X86_CONVERTER_ROWS(TRAVEX_TEST_ROW)
      break;
#undef TRAVEX_TEST_ROW
#elif TRAVEX_NEON
#define TRAVEX_TEST_ROW(name) rows.push_back({"neon::" #name, Address(&travex::neon::name)});
    case travex::kCpuNeon:
      TRAVEX_NEON_CONVERTER_ROWS(TRAVEX_TEST_ROW)
      break;
#undef TRAVEX_TEST_ROW
#endif
    default:
      break;
  }
  return rows;
}

}  // namespace travex_test

#endif
