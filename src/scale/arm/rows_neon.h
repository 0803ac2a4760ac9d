// The NEON rows, every row the install function of init.cpp puts in place,
// declared by family.
#ifndef TRAVEX_SCALE_ROWS_NEON_H
#define TRAVEX_SCALE_ROWS_NEON_H

#include <cstdint>

#include "scale/row_decls.h"

namespace travex {

// The rows the install function (init.cpp) puts in place, by family; the
// SameLayout rows are built for pixels of 1 to 4 bytes.
TRAVEX_DECL_RESAMPLE_FN(ResampleLinear1Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleNearest1Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleLinear3Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleNearest3Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleLinear4Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleNearest4Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleLinear4To3Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleNearest4To3Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleLinearPal4Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleNearestPal4Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleLinearPal3Neon);
TRAVEX_DECL_RESAMPLE_FN(ResampleNearestPal3Neon);
TRAVEX_DECL_PLANNED_FN(ResamplePlannedNeon);
TRAVEX_DECL_RESAMPLE_FN(ResampleLinearYUYVNeon);
TRAVEX_DECL_RESAMPLE_FN(ResampleNearestYUYVNeon);
TRAVEX_DECL_RESAMPLE_FN(ResampleLinearUYVYNeon);
TRAVEX_DECL_RESAMPLE_FN(ResampleNearestUYVYNeon);
TRAVEX_DECL_SMOOTH_FN(SmoothRow1Neon);
TRAVEX_DECL_SMOOTH_FN(SmoothRow3Neon);
TRAVEX_DECL_SMOOTH_FN(SmoothRow4Neon);
TRAVEX_DECL_SMOOTH_FN(SmoothRowYUYVNeon);
TRAVEX_DECL_SMOOTH_FN(SmoothRowUYVYNeon);
TRAVEX_DECL_HALVE_FN(HalveRow1Neon);
TRAVEX_DECL_HALVE_FN(HalveRow3Neon);
TRAVEX_DECL_HALVE_FN(HalveRow4Neon);
TRAVEX_DECL_HALVE_FROM_FN(HalveRowFrom4Neon);
TRAVEX_DECL_HALVE_PAIR_FN(HalvePairRows4Neon);
TRAVEX_DECL_HALVE_FN(HalveRowYUYVNeon);
TRAVEX_DECL_HALVE_FN(HalveRowUYVYNeon);
template <int K>
TRAVEX_DECL_BLEND_FN(BlendSameLayoutNeon);
TRAVEX_DECL_BLEND_FN(BlendRows1To3Neon);
TRAVEX_DECL_BLEND_FN(BlendRows1To4Neon);
TRAVEX_DECL_BLEND_FN(BlendRows3To4Neon);
template <int K>
TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutNeon);
TRAVEX_DECL_AVERAGE_FN(AverageRows1To3Neon);
TRAVEX_DECL_AVERAGE_FN(AverageRows1To4Neon);
TRAVEX_DECL_AVERAGE_FN(AverageRows3To4Neon);
template <int K>
TRAVEX_DECL_WIDEN_FN(CopySameLayoutNeon);
TRAVEX_DECL_WIDEN_FN(WidenRow1To3Neon);
TRAVEX_DECL_WIDEN_FN(WidenRow1To4Neon);
TRAVEX_DECL_WIDEN_FN(WidenRow3To4Neon);

}  // namespace travex

#endif
