// The install function of the NEON level: it assigns the vector rows over
// the slots of the plain ones, one line a slot, and returns at once unless
// the level asked for is NEON's.
#include "scale/arm/rows_neon.h"
#include "scale/row_records.h"

namespace travex {

void InitRowsNeon(ScaleRows* rows, CpuLevel level) {
  if (!LevelIncludes(level, kCpuNeon)) return;
  ResampleRows& h = rows->resample;
  h.linear[kRowGray][kRowGray] = ResampleLinear1Neon;
  h.nearest[kRowGray][kRowGray] = ResampleNearest1Neon;
  h.linear[kRowBgr][kRowBgr] = ResampleLinear3Neon;
  h.nearest[kRowBgr][kRowBgr] = ResampleNearest3Neon;
  h.linear[kRowBgra][kRowBgra] = ResampleLinear4Neon;
  h.nearest[kRowBgra][kRowBgra] = ResampleNearest4Neon;
  h.linear[kRowBgra][kRowBgr] = ResampleLinear4To3Neon;
  h.nearest[kRowBgra][kRowBgr] = ResampleNearest4To3Neon;
  h.linear[kRowLut8][kRowBgra] = ResampleLinearPal4Neon;
  h.nearest[kRowLut8][kRowBgra] = ResampleNearestPal4Neon;
  h.linear[kRowLut8][kRowBgr] = ResampleLinearPal3Neon;
  h.nearest[kRowLut8][kRowBgr] = ResampleNearestPal3Neon;
  h.planned[kRowGray][kRowGray] = ResamplePlannedNeon;
  h.planned[kRowBgr][kRowBgr] = ResamplePlannedNeon;
  h.planned[kRowBgra][kRowBgra] = ResamplePlannedNeon;
  h.planned[kRowBgra][kRowBgr] = ResamplePlannedNeon;
  h.linear[kRowYuyv][kRowYuyv] = ResampleLinearYUYVNeon;
  h.nearest[kRowYuyv][kRowYuyv] = ResampleNearestYUYVNeon;
  h.linear[kRowUyvy][kRowUyvy] = ResampleLinearUYVYNeon;
  h.nearest[kRowUyvy][kRowUyvy] = ResampleNearestUYVYNeon;

  FilterRows& f = rows->filters;
  f.smooth[kRowGray] = SmoothRow1Neon;
  f.smooth[kRowBgr] = SmoothRow3Neon;
  f.smooth[kRowBgra] = SmoothRow4Neon;
  f.smooth[kRowYuyv] = SmoothRowYUYVNeon;
  f.smooth[kRowUyvy] = SmoothRowUYVYNeon;
  f.decimate[kRowGray] = DecimateRow1Neon;
  f.decimate[kRowBgr] = DecimateRow3Neon;
  f.decimate[kRowBgra] = DecimateRow4Neon;
  f.decimateFrom[kRowBgra] = DecimateRowFrom4Neon;
  f.halvePairFrom[kRowBgra] = HalvePairRows4Neon;
  // No streamed form: this level has no streamed rows.
  f.halvePairRows[kRowBgra] = HalvePairRows4Neon;
  f.decimate[kRowYuyv] = DecimateRowYUYVNeon;
  f.decimate[kRowUyvy] = DecimateRowUYVYNeon;

  VerticalRows& v = rows->vertical;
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
