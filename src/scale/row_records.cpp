/*
 * Builds the table of scaling row functions for one processor level and returns it by value. Plain
 * functions go in first, then the platform's installers run over the same record, so the last one
 * to assign a slot wins. On a platform with neither vector family the plain table is the result.
 */
#include "scale/row_records.h"

#include "scale/halve_pair.h"
#include "scale/resample_packed.h"
#include "scale/row_filters.h"
#include "scale/rows_422.h"
#include "scale/vertical_rows.h"

namespace travex {
namespace {

// Leaves the planned, halvePairRows and stream slots untouched, so the record must arrive zeroed
// for them to read as empty.
void InitRowsPlain(ScaleRows* rows) {
  ResampleRows& h = rows->resample;
  h.linear[kRowGray][kRowGray] = ResampleLinearPacked<1, 1>;
  h.nearest[kRowGray][kRowGray] = ResampleNearestPacked<1, 1>;
  h.linear[kRowBgr][kRowBgr] = ResampleLinearPacked<3, 3>;
  h.nearest[kRowBgr][kRowBgr] = ResampleNearestPacked<3, 3>;
  h.linear[kRowBgra][kRowBgra] = ResampleLinearPacked<4, 4>;
  h.nearest[kRowBgra][kRowBgra] = ResampleNearestPacked<4, 4>;
  h.linear[kRowBgra][kRowBgr] = ResampleLinearPacked<4, 3>;
  h.nearest[kRowBgra][kRowBgr] = ResampleNearestPacked<4, 3>;
  // Palette rows are resampled straight into colours, because a mean of two indexes would name an
  // unrelated colour. No slot therefore has kRowLut8 as its cached layout.
  h.linear[kRowLut8][kRowBgra] = ResampleLinearPalette<4>;
  h.nearest[kRowLut8][kRowBgra] = ResampleNearestPalette<4>;
  h.linear[kRowLut8][kRowBgr] = ResampleLinearPalette<3>;
  h.nearest[kRowLut8][kRowBgr] = ResampleNearestPalette<3>;
  h.linear[kRowYuyv][kRowYuyv] = ResampleLinearYUYV;
  h.nearest[kRowYuyv][kRowYuyv] = ResampleNearestYUYV;
  h.linear[kRowUyvy][kRowUyvy] = ResampleLinearUYVY;
  h.nearest[kRowUyvy][kRowUyvy] = ResampleNearestUYVY;

  FilterRows& f = rows->filters;
  f.smooth[kRowGray] = SmoothRow1;
  f.smooth[kRowBgr] = SmoothRow3;
  f.smooth[kRowBgra] = SmoothRow4;
  f.smooth[kRowYuyv] = SmoothRowYUYV;
  f.smooth[kRowUyvy] = SmoothRowUYVY;
  f.decimate[kRowGray] = DecimateRow1;
  f.decimate[kRowBgr] = DecimateRow3;
  f.decimate[kRowBgra] = DecimateRow4;
  f.decimateFrom[kRowBgra] = DecimateRowFrom4;
  // The two plain steps are bound as template arguments, so replacing decimateFrom or average
  // later does not change this slot.
  f.halvePairFrom[kRowBgra] = HalvePairVia<4, DecimateRowFrom4, AverageRows<4, 4>>;
  f.decimate[kRowYuyv] = DecimateRowYUYV;
  f.decimate[kRowUyvy] = DecimateRowUYVY;

  // Indexed directly by byte count, so index 0 is unused. [2][2] serves both 4:2:2 layouts, and
  // [4][3] stays null.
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
