// The NEON rows: every row the install function of init.cpp puts in place,
// listed and declared by family.
#ifndef TRAVEX_SCALE_ARM_ROWS_NEON_H
#define TRAVEX_SCALE_ARM_ROWS_NEON_H

#include <cstdint>

#include "scale/row_decls.h"

namespace travex {

// Every row the install function of init.cpp puts in place, in one list,
// from which they are declared here and which the level tests walk: a row
// on the list that the level does not install fails them.
//
// The rows of the NEON level, as ROW(family, name) for a function and
// SIZED(family, name, k) for the k-byte instance of a row built for pixels
// of 1 to 4 bytes.
#define TRAVEX_NEON_ROWS(ROW, SIZED)       \
  ROW(RESAMPLE, ResampleLinear1Neon)       \
  ROW(RESAMPLE, ResampleNearest1Neon)      \
  ROW(RESAMPLE, ResampleLinear3Neon)       \
  ROW(RESAMPLE, ResampleNearest3Neon)      \
  ROW(RESAMPLE, ResampleLinear4Neon)       \
  ROW(RESAMPLE, ResampleNearest4Neon)      \
  ROW(RESAMPLE, ResampleLinear4To3Neon)    \
  ROW(RESAMPLE, ResampleNearest4To3Neon)   \
  ROW(RESAMPLE, ResampleLinearPal4Neon)    \
  ROW(RESAMPLE, ResampleNearestPal4Neon)   \
  ROW(RESAMPLE, ResampleLinearPal3Neon)    \
  ROW(RESAMPLE, ResampleNearestPal3Neon)   \
  ROW(PLANNED, ResamplePlannedNeon)        \
  ROW(SHIFT_RUNS, ResampleShiftRuns3Neon)  \
  ROW(RESAMPLE, ResampleLinearYUYVNeon)    \
  ROW(RESAMPLE, ResampleNearestYUYVNeon)   \
  ROW(RESAMPLE, ResampleLinearUYVYNeon)    \
  ROW(RESAMPLE, ResampleNearestUYVYNeon)   \
  ROW(SMOOTH, SmoothRow1Neon)              \
  ROW(SMOOTH, SmoothRow3Neon)              \
  ROW(SMOOTH, SmoothRow4Neon)              \
  ROW(SMOOTH, SmoothRowYUYVNeon)           \
  ROW(SMOOTH, SmoothRowUYVYNeon)           \
  ROW(HALVE, HalveRow1Neon)                \
  ROW(HALVE, HalveRow3Neon)                \
  ROW(HALVE, HalveRow4Neon)                \
  ROW(HALVE_FROM, HalveRowFrom4Neon)       \
  ROW(HALVE_PAIR, HalvePairRows4Neon)      \
  ROW(PAIR_FRAME, HalvePairFrame4Neon)     \
  ROW(HALVE_PAIR, HalvePairBuilt3Neon)     \
  ROW(HALVE_PAIR, HalvePairBuilt3To4Neon)  \
  ROW(HALVE, HalveRowYUYVNeon)             \
  ROW(HALVE, HalveRowUYVYNeon)             \
  SIZED(BLEND, BlendSameLayoutNeon, 1)     \
  SIZED(BLEND, BlendSameLayoutNeon, 2)     \
  SIZED(BLEND, BlendSameLayoutNeon, 3)     \
  SIZED(BLEND, BlendSameLayoutNeon, 4)     \
  ROW(BLEND, BlendRows1To3Neon)            \
  ROW(BLEND, BlendRows1To4Neon)            \
  ROW(BLEND, BlendRows3To4Neon)            \
  SIZED(AVERAGE, AverageSameLayoutNeon, 1) \
  SIZED(AVERAGE, AverageSameLayoutNeon, 2) \
  SIZED(AVERAGE, AverageSameLayoutNeon, 3) \
  SIZED(AVERAGE, AverageSameLayoutNeon, 4) \
  ROW(AVERAGE, AverageRows1To3Neon)        \
  ROW(AVERAGE, AverageRows1To4Neon)        \
  ROW(AVERAGE, AverageRows3To4Neon)        \
  SIZED(WIDEN, CopySameLayoutNeon, 1)      \
  SIZED(WIDEN, CopySameLayoutNeon, 2)      \
  SIZED(WIDEN, CopySameLayoutNeon, 3)      \
  SIZED(WIDEN, CopySameLayoutNeon, 4)      \
  ROW(WIDEN, WidenRow1To3Neon)             \
  ROW(WIDEN, WidenRow1To4Neon)             \
  ROW(WIDEN, WidenRow3To4Neon)

template <int K>
TRAVEX_DECL_BLEND_FN(BlendSameLayoutNeon);
template <int K>
TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutNeon);
template <int K>
TRAVEX_DECL_WIDEN_FN(CopySameLayoutNeon);

TRAVEX_NEON_ROWS(TRAVEX_DECLARE_ROW, TRAVEX_DECLARE_SIZED_ROW)

}  // namespace travex

#endif
