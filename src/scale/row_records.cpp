#include "scale/row_records.h"

#include "scale/halve_pair.h"
#include "scale/resample_packed.h"
#include "scale/row_filters.h"
#include "scale/rows_422.h"
#include "scale/vertical_rows.h"

namespace travex {
namespace {

void InitRowsPlain(ScaleRows* rows) {
  ResampleRows& h = rows->resample;
  h.linear[kRow_GRAY][kRow_GRAY] = ResampleLinearPacked<1, 1>;
  h.nearest[kRow_GRAY][kRow_GRAY] = ResampleNearestPacked<1, 1>;
  h.linear[kRow_BGR3][kRow_BGR3] = ResampleLinearPacked<3, 3>;
  h.nearest[kRow_BGR3][kRow_BGR3] = ResampleNearestPacked<3, 3>;
  h.linear[kRow_BGRA][kRow_BGRA] = ResampleLinearPacked<4, 4>;
  h.nearest[kRow_BGRA][kRow_BGRA] = ResampleNearestPacked<4, 4>;
  h.linear[kRow_BGRA][kRow_BGR3] = ResampleLinearPacked<4, 3>;
  h.nearest[kRow_BGRA][kRow_BGR3] = ResampleNearestPacked<4, 3>;
  h.linear[kRow_LUT8][kRow_BGRA] = ResampleLinearPalette<4>;
  h.nearest[kRow_LUT8][kRow_BGRA] = ResampleNearestPalette<4>;
  h.linear[kRow_LUT8][kRow_BGR3] = ResampleLinearPalette<3>;
  h.nearest[kRow_LUT8][kRow_BGR3] = ResampleNearestPalette<3>;
  h.linear[kRow_YUYV][kRow_YUYV] = ResampleLinearYUYV;
  h.nearest[kRow_YUYV][kRow_YUYV] = ResampleNearestYUYV;
  h.linear[kRow_UYVY][kRow_UYVY] = ResampleLinearUYVY;
  h.nearest[kRow_UYVY][kRow_UYVY] = ResampleNearestUYVY;

  FilterRows& f = rows->filters;
  f.smooth[kRow_GRAY] = SmoothRow1;
  f.smooth[kRow_BGR3] = SmoothRow3;
  f.smooth[kRow_BGRA] = SmoothRow4;
  f.smooth[kRow_YUYV] = SmoothRowYUYV;
  f.smooth[kRow_UYVY] = SmoothRowUYVY;
  f.halve[kRow_GRAY] = HalveRow1;
  f.halve[kRow_BGR3] = HalveRow3;
  f.halve[kRow_BGRA] = HalveRow4;
  f.halveFrom[kRow_BGRA] = HalveRowFrom4;
  f.halvePairFrom[kRow_BGRA] = HalvePairVia<4, HalveRowFrom4, AverageRows<4, 4>>;
  f.halvePairFrame[kRow_BGRA] =
      HalvePairFrameVia<HalvePairVia<4, HalveRowFrom4, AverageRows<4, 4>>>;
  f.halve[kRow_YUYV] = HalveRowYUYV;
  f.halve[kRow_UYVY] = HalveRowUYVY;

  VerticalRows& v = rows->vertical;
  v.blend[1][1] = BlendRows<1, 1>;
  v.blend[1][3] = BlendRows<1, 3>;
  v.blend[1][4] = BlendRows<1, 4>;
  v.blend[2][2] = BlendRows<2, 2>;
  v.blend[3][3] = BlendRows<3, 3>;
  v.blend[3][4] = BlendRows<3, 4>;
  v.blend[4][4] = BlendRows<4, 4>;
  v.average[1][1] = AverageRows<1, 1>;
  v.average[1][3] = AverageRows<1, 3>;
  v.average[1][4] = AverageRows<1, 4>;
  v.average[2][2] = AverageRows<2, 2>;
  v.average[3][3] = AverageRows<3, 3>;
  v.average[3][4] = AverageRows<3, 4>;
  v.average[4][4] = AverageRows<4, 4>;
  v.widen[1][1] = WidenRow<1, 1>;
  v.widen[1][3] = WidenRow<1, 3>;
  v.widen[1][4] = WidenRow<1, 4>;
  v.widen[2][2] = WidenRow<2, 2>;
  v.widen[3][3] = WidenRow<3, 3>;
  v.widen[3][4] = WidenRow<3, 4>;
  v.widen[4][4] = WidenRow<4, 4>;
}

}  // namespace

ScaleRows MakeScaleRows(CpuLevel level) {
  // The empty braces null every slot, including those InitRowsPlain does not assign.
  ScaleRows rows{};
  InitRowsPlain(&rows);
#if TRAVEX_X86
  // SSE2 must precede AVX2: slots such as average[1][4], which the AVX2 installer does not assign,
  // keep the earlier function, while shared ones end up with the AVX2 version.
  InitRowsSse2(&rows, level);
  InitRowsAvx2(&rows, level);
#elif TRAVEX_NEON
  InitRowsNeon(&rows, level);
#else
  (void)level;
#endif
  return rows;
}

}  // namespace travex
