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
  h.linear[kRow_GRAY][kRow_GRAY] = ResampleLinear1Sse2;
  h.nearest[kRow_GRAY][kRow_GRAY] = ResampleNearest1Sse2;
  h.linear[kRow_BGR3][kRow_BGR3] = ResampleLinear3Sse2;
  h.nearest[kRow_BGR3][kRow_BGR3] = ResampleNearest3Sse2;
  h.linear[kRow_BGRA][kRow_BGRA] = ResampleLinear4Sse2;
  h.nearest[kRow_BGRA][kRow_BGRA] = ResampleNearest4Sse2;
  h.linear[kRow_BGRA][kRow_BGR3] = ResampleLinear4To3Sse2;
  h.nearest[kRow_BGRA][kRow_BGR3] = ResampleNearest4To3Sse2;
  h.linear[kRow_LUT8][kRow_BGRA] = ResampleLinearPal4Sse2;
  h.nearest[kRow_LUT8][kRow_BGRA] = ResampleNearestPal4Sse2;
  h.linear[kRow_LUT8][kRow_BGR3] = ResampleLinearPal3Sse2;
  h.nearest[kRow_LUT8][kRow_BGR3] = ResampleNearestPal3Sse2;
  h.linear[kRow_YUYV][kRow_YUYV] = ResampleLinearYUYVSse2;
  h.nearest[kRow_YUYV][kRow_YUYV] = ResampleNearestYUYVSse2;
  h.linear[kRow_UYVY][kRow_UYVY] = ResampleLinearUYVYSse2;
  h.nearest[kRow_UYVY][kRow_UYVY] = ResampleNearestUYVYSse2;

  FilterRows& f = rows->filters;
  f.smooth[kRow_GRAY] = SmoothRow1Sse2;
  f.smooth[kRow_BGR3] = SmoothRow3Sse2;
  f.smooth[kRow_BGRA] = SmoothRow4Sse2;
  f.smooth[kRow_YUYV] = SmoothRowYUYVSse2;
  f.smooth[kRow_UYVY] = SmoothRowUYVYSse2;
  f.halve[kRow_GRAY] = HalveRow1Sse2;
  f.halve[kRow_BGR3] = HalveRow3Sse2;
  f.halve[kRow_BGRA] = HalveRow4Sse2;
  f.halveFrom[kRow_BGRA] = HalveRowFrom4Sse2;
  f.halvePairFrom[kRow_BGRA] = HalvePairVia<4, HalveRowFrom4Sse2, AverageSameLayoutSse2<4>>;
  f.halvePairFrame[kRow_BGRA] = HalvePairFrame4Sse2;
  f.halve[kRow_YUYV] = HalveRowYUYVSse2;
  f.halve[kRow_UYVY] = HalveRowUYVYSse2;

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
  h.linear[kRow_BGR3][kRow_BGR3] = ResampleLinear3Avx2;
  h.planned[kRow_GRAY][kRow_GRAY] = ResamplePlannedAvx2;
  h.planned[kRow_BGR3][kRow_BGR3] = ResamplePlannedAvx2;
  h.shiftRuns[kRow_BGR3][kRow_BGR3] = ResampleShiftRuns3Avx2;
  h.planned[kRow_BGRA][kRow_BGRA] = ResamplePlannedAvx2;
  h.planned[kRow_BGRA][kRow_BGR3] = ResamplePlannedAvx2;
  h.linear[kRow_BGRA][kRow_BGRA] = ResampleLinear4Avx2;
  h.linear[kRow_BGRA][kRow_BGR3] = ResampleLinear4To3Avx2;
  h.linear[kRow_LUT8][kRow_BGRA] = ResampleLinearPal4Avx2;
  h.linear[kRow_LUT8][kRow_BGR3] = ResampleLinearPal3Avx2;

  FilterRows& f = rows->filters;
  f.smooth[kRow_GRAY] = SmoothRow1Avx2;
  f.smooth[kRow_BGR3] = SmoothRow3Avx2;
  f.smooth[kRow_BGRA] = SmoothRow4Avx2;
  f.halve[kRow_GRAY] = HalveRow1Avx2;
  f.halve[kRow_BGRA] = HalveRow4Avx2;
  f.halve[kRow_BGR3] = HalveRow3Avx2;
  f.halveFrom[kRow_BGRA] = HalveRowFrom4Avx2;
  f.halvePairFrom[kRow_BGRA] = HalvePairFrom4Avx2;
  f.halvePairFrame[kRow_BGRA] = HalvePairFrame4Avx2;
  f.halvePairRows[kRow_BGRA] = HalvePairRows4Avx2;
  f.streamHalvePairRows[kRow_BGRA] = StreamHalvePairRows4Avx2;
  f.quarterPairRows[kRow_BGRA] = QuarterPairRows4Avx2;
  f.halveBuiltPair[kRow_BGR3][3] = HalvePairBuilt3Avx2;
  f.halveBuiltPair[kRow_BGR3][4] = HalvePairBuilt3To4Avx2;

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
