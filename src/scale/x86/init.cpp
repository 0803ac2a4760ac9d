// The install functions of the x86 levels: each assigns its level's vector
// rows over the slots of the plain ones, one line a slot, and returns at once
// unless the level asked for includes its own. Built for the baseline
// processor, as they run before the level is known to be there.
#include "scale/halve_pair.h"
#include "scale/row_records.h"
#include "scale/x86/rows_x86.h"

namespace travex {

void InitRowsSse2(ScaleRows* rows, CpuLevel level) {
  if (!LevelIncludes(level, kCpuSse2)) return;
  ResampleRows& h = rows->resample;
  h.linear[kRowGray][kRowGray] = ResampleLinear1Sse2;
  h.nearest[kRowGray][kRowGray] = ResampleNearest1Sse2;
  h.linear[kRowBgr][kRowBgr] = ResampleLinear3Sse2;
  h.nearest[kRowBgr][kRowBgr] = ResampleNearest3Sse2;
  h.linear[kRowBgra][kRowBgra] = ResampleLinear4Sse2;
  h.nearest[kRowBgra][kRowBgra] = ResampleNearest4Sse2;
  h.linear[kRowBgra][kRowBgr] = ResampleLinear4To3Sse2;
  h.nearest[kRowBgra][kRowBgr] = ResampleNearest4To3Sse2;
  h.linear[kRowLut8][kRowBgra] = ResampleLinearPal4Sse2;
  h.nearest[kRowLut8][kRowBgra] = ResampleNearestPal4Sse2;
  h.linear[kRowLut8][kRowBgr] = ResampleLinearPal3Sse2;
  h.nearest[kRowLut8][kRowBgr] = ResampleNearestPal3Sse2;
  h.linear[kRowYuyv][kRowYuyv] = ResampleLinearYUYVSse2;
  h.nearest[kRowYuyv][kRowYuyv] = ResampleNearestYUYVSse2;
  h.linear[kRowUyvy][kRowUyvy] = ResampleLinearUYVYSse2;
  h.nearest[kRowUyvy][kRowUyvy] = ResampleNearestUYVYSse2;

  FilterRows& f = rows->filters;
  f.smooth[kRowGray] = SmoothRow1Sse2;
  f.smooth[kRowBgr] = SmoothRow3Sse2;
  f.smooth[kRowBgra] = SmoothRow4Sse2;
  f.smooth[kRowYuyv] = SmoothRowYUYVSse2;
  f.smooth[kRowUyvy] = SmoothRowUYVYSse2;
  f.decimate[kRowGray] = DecimateRow1Sse2;
  f.decimate[kRowBgr] = DecimateRow3Sse2;
  f.decimate[kRowBgra] = DecimateRow4Sse2;
  f.decimateFrom[kRowBgra] = DecimateRowFrom4Sse2;
  f.halvePairFrom[kRowBgra] = HalvePairVia<4, DecimateRowFrom4Sse2, AverageSameLayoutSse2<4>>;
  f.decimate[kRowYuyv] = DecimateRowYUYVSse2;
  f.decimate[kRowUyvy] = DecimateRowUYVYSse2;

  VerticalRows& v = rows->vertical;
  v.blend[1][1] = BlendSameLayoutSse2<1>;
  v.blend[1][3] = BlendRows1To3Sse2;
  v.blend[1][4] = BlendRows1To4Sse2;
  v.blend[2][2] = BlendSameLayoutSse2<2>;
  v.blend[3][3] = BlendSameLayoutSse2<3>;
  v.blend[3][4] = BlendRows3To4Sse2;
  v.blend[4][4] = BlendSameLayoutSse2<4>;
  v.average[1][1] = AverageSameLayoutSse2<1>;
  v.average[1][3] = AverageRows1To3Sse2;
  v.average[1][4] = AverageRows1To4Sse2;
  v.average[2][2] = AverageSameLayoutSse2<2>;
  v.average[3][3] = AverageSameLayoutSse2<3>;
  v.average[3][4] = AverageRows3To4Sse2;
  v.average[4][4] = AverageSameLayoutSse2<4>;
  v.widen[1][1] = WidenSameLayoutSse2<1>;
  v.widen[1][3] = WidenRow1To3Sse2;
  v.widen[1][4] = WidenRow1To4Sse2;
  v.widen[2][2] = WidenSameLayoutSse2<2>;
  v.widen[3][3] = WidenSameLayoutSse2<3>;
  v.widen[3][4] = WidenRow3To4Sse2;
  v.widen[4][4] = WidenSameLayoutSse2<4>;
  v.stream = StreamRowSse2;
  v.streamAverage = StreamAverageSse2;
  v.streamBlend = StreamBlendSse2;
}

void InitRowsAvx2(ScaleRows* rows, CpuLevel level) {
  if (!LevelIncludes(level, kCpuAvx2)) return;
  ResampleRows& h = rows->resample;
  h.linear[kRowBgr][kRowBgr] = ResampleLinear3Avx2;
  h.planned[kRowGray][kRowGray] = ResamplePlannedAvx2;
  h.planned[kRowBgr][kRowBgr] = ResamplePlannedAvx2;
  h.planned[kRowBgra][kRowBgra] = ResamplePlannedAvx2;
  h.planned[kRowBgra][kRowBgr] = ResamplePlannedAvx2;
  h.linear[kRowBgra][kRowBgra] = ResampleLinear4Avx2;
  h.linear[kRowBgra][kRowBgr] = ResampleLinear4To3Avx2;
  h.linear[kRowLut8][kRowBgra] = ResampleLinearPal4Avx2;
  h.linear[kRowLut8][kRowBgr] = ResampleLinearPal3Avx2;

  FilterRows& f = rows->filters;
  f.smooth[kRowGray] = SmoothRow1Avx2;
  f.smooth[kRowBgr] = SmoothRow3Avx2;
  f.smooth[kRowBgra] = SmoothRow4Avx2;
  f.decimate[kRowGray] = DecimateRow1Avx2;
  f.decimate[kRowBgra] = DecimateRow4Avx2;
  f.decimate[kRowBgr] = DecimateRow3Avx2;
  f.decimateFrom[kRowBgra] = DecimateRowFrom4Avx2;
  f.halvePairFrom[kRowBgra] = HalvePairFrom4Avx2;
  f.halvePairRows[kRowBgra] = HalvePairRows4Avx2;
  f.streamHalvePairRows[kRowBgra] = StreamHalvePairRows4Avx2;

  VerticalRows& v = rows->vertical;
  v.blend[1][1] = BlendSameLayoutAvx2<1>;
  v.blend[2][2] = BlendSameLayoutAvx2<2>;
  v.blend[3][3] = BlendSameLayoutAvx2<3>;
  v.blend[4][4] = BlendSameLayoutAvx2<4>;
  v.average[1][1] = AverageSameLayoutAvx2<1>;
  v.average[2][2] = AverageSameLayoutAvx2<2>;
  v.average[3][3] = AverageSameLayoutAvx2<3>;
  v.average[4][4] = AverageSameLayoutAvx2<4>;
  v.blend[3][4] = BlendRows3To4Avx2;
  v.average[3][4] = AverageRows3To4Avx2;
  v.widen[1][1] = WidenSameLayoutAvx2<1>;
  v.widen[2][2] = WidenSameLayoutAvx2<2>;
  v.widen[3][3] = WidenSameLayoutAvx2<3>;
  v.widen[4][4] = WidenSameLayoutAvx2<4>;
  v.stream = StreamRowAvx2;
  v.streamAverage = StreamAverageAvx2;
  v.streamBlend = StreamBlendAvx2;
}

}  // namespace travex
