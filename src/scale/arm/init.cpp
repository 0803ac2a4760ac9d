// The install function of the NEON level: it assigns the vector rows over
// the slots of the plain ones, one line a slot (or one for the slots a row
// fills alike), and returns at once unless the level asked for is NEON's.
// The level has no streamed rows, so no streamed pair row either.
#include "scale/arm/rows_neon.h"
#include "scale/row_records.h"

namespace travex {

void InitRowsNeon(ScaleRows* rows, CpuLevel level) {
  if (!LevelIncludes(level, kCpuNeon)) return;
  auto& [h, f, v] = *rows;  // the resampling, filter and vertical rows
  h.linear[kRow_GRAY][kRow_GRAY] = ResampleLinear1Neon;
  h.nearest[kRow_GRAY][kRow_GRAY] = ResampleNearest1Neon;
  h.linear[kRow_BGR3][kRow_BGR3] = ResampleLinear3Neon;
  h.nearest[kRow_BGR3][kRow_BGR3] = ResampleNearest3Neon;
  h.linear[kRow_BGRA][kRow_BGRA] = ResampleLinear4Neon;
  h.nearest[kRow_BGRA][kRow_BGRA] = ResampleNearest4Neon;
  h.linear[kRow_BGRA][kRow_BGR3] = ResampleLinear4To3Neon;
  h.nearest[kRow_BGRA][kRow_BGR3] = ResampleNearest4To3Neon;
  h.linear[kRow_LUT8][kRow_BGRA] = ResampleLinearPal4Neon;
  h.nearest[kRow_LUT8][kRow_BGRA] = ResampleNearestPal4Neon;
  h.linear[kRow_LUT8][kRow_BGR3] = ResampleLinearPal3Neon;
  h.nearest[kRow_LUT8][kRow_BGR3] = ResampleNearestPal3Neon;
  h.planned[kRow_GRAY][kRow_GRAY] = h.planned[kRow_BGR3][kRow_BGR3] = ResamplePlannedNeon;
  h.planned[kRow_BGRA][kRow_BGRA] = h.planned[kRow_BGRA][kRow_BGR3] = ResamplePlannedNeon;
  h.shiftRuns[kRow_BGR3][kRow_BGR3] = ResampleShiftRuns3Neon;
  h.linear[kRow_YUYV][kRow_YUYV] = ResampleLinearYUYVNeon;
  h.nearest[kRow_YUYV][kRow_YUYV] = ResampleNearestYUYVNeon;
  h.linear[kRow_UYVY][kRow_UYVY] = ResampleLinearUYVYNeon;
  h.nearest[kRow_UYVY][kRow_UYVY] = ResampleNearestUYVYNeon;
  f.smooth[kRow_GRAY] = SmoothRow1Neon;
  f.smooth[kRow_BGR3] = SmoothRow3Neon;
  f.smooth[kRow_BGRA] = SmoothRow4Neon;
  f.smooth[kRow_YUYV] = SmoothRowYUYVNeon;
  f.smooth[kRow_UYVY] = SmoothRowUYVYNeon;
  f.halve[kRow_GRAY] = HalveRow1Neon;
  f.halve[kRow_BGR3] = HalveRow3Neon;
  f.halve[kRow_BGRA] = HalveRow4Neon;
  f.halveFrom[kRow_BGRA] = HalveRowFrom4Neon;
  f.halvePairFrom[kRow_BGRA] = f.halvePairRows[kRow_BGRA] = HalvePairRows4Neon;
  f.halvePairFrame[kRow_BGRA] = HalvePairFrame4Neon;
  f.halveBuiltPair[kRow_BGR3][3] = HalvePairBuilt3Neon;
  f.halveBuiltPair[kRow_BGR3][4] = HalvePairBuilt3To4Neon;
  f.halve[kRow_YUYV] = HalveRowYUYVNeon;
  f.halve[kRow_UYVY] = HalveRowUYVYNeon;
  v.blend[1][1] = BlendSameLayoutNeon<1>;
  v.blend[1][3] = BlendRows1To3Neon;
  v.blend[1][4] = BlendRows1To4Neon;
  v.blend[2][2] = BlendSameLayoutNeon<2>;
  v.blend[3][3] = BlendSameLayoutNeon<3>;
  v.blend[3][4] = BlendRows3To4Neon;
  v.blend[4][4] = BlendSameLayoutNeon<4>;
  v.average[1][1] = AverageSameLayoutNeon<1>;
  v.average[1][3] = AverageRows1To3Neon;
  v.average[1][4] = AverageRows1To4Neon;
  v.average[2][2] = AverageSameLayoutNeon<2>;
  v.average[3][3] = AverageSameLayoutNeon<3>;
  v.average[3][4] = AverageRows3To4Neon;
  v.average[4][4] = AverageSameLayoutNeon<4>;
  v.widen[1][1] = CopySameLayoutNeon<1>;
  v.widen[1][3] = WidenRow1To3Neon;
  v.widen[1][4] = WidenRow1To4Neon;
  v.widen[2][2] = CopySameLayoutNeon<2>;
  v.widen[3][3] = CopySameLayoutNeon<3>;
  v.widen[3][4] = WidenRow3To4Neon;
  v.widen[4][4] = CopySameLayoutNeon<4>;
}

}  // namespace travex
