#include "scale/kernel_table.h"

namespace travex {

KernelOps MakeKernel(const ScaleRows& rows, KernelShape shape) {
  const int32_t mid = kRowBytes[shape.mid];
  const int32_t out = kRowBytes[shape.out];
  // Palette indices are not samples: they are never smoothed, and the
  // palette kernels never double their working width.
  const bool prefilters = shape.src != kRow_LUT8;
  KernelOps ops;
  ops.srcBytes = kRowBytes[shape.src];
  ops.midBytes = mid;
  ops.outBytes = out;
  ops.chroma422 = IsPairs422(shape.src);
  ops.linear = rows.resample.linear[shape.src][shape.mid];
  ops.nearest = rows.resample.nearest[shape.src][shape.mid];
  ops.planned = rows.resample.planned[shape.src][shape.mid];
  ops.shiftRuns = rows.resample.shiftRuns[shape.src][shape.mid];
  ops.smooth = prefilters ? rows.filters.smooth[shape.src] : nullptr;
  ops.halve = prefilters ? rows.filters.halve[shape.mid] : nullptr;
  ops.halveFrom = prefilters ? rows.filters.halveFrom[shape.mid] : nullptr;
  // It averages into rows of its own layout.
  ops.halvePairFrom = prefilters && mid == out ? rows.filters.halvePairFrom[shape.mid] : nullptr;
  ops.halvePairFrame = prefilters && mid == out ? rows.filters.halvePairFrame[shape.mid] : nullptr;
  ops.halvePairRows = prefilters && mid == out ? rows.filters.halvePairRows[shape.mid] : nullptr;
  ops.streamHalvePairRows =
      prefilters && mid == out ? rows.filters.streamHalvePairRows[shape.mid] : nullptr;
  ops.quarterPairRows =
      prefilters && mid == out ? rows.filters.quarterPairRows[shape.mid] : nullptr;
  ops.halveBuiltPair = prefilters ? rows.filters.halveBuiltPair[shape.mid][out] : nullptr;
  ops.blend = rows.vertical.blend[mid][out];
  ops.average = rows.vertical.average[mid][out];
  ops.widen = rows.vertical.widen[mid][out];
  ops.stream = mid == out ? rows.vertical.stream : nullptr;
  ops.streamAverage = mid == out ? rows.vertical.streamAverage : nullptr;
  ops.streamBlend = mid == out ? rows.vertical.streamBlend : nullptr;
  return ops;
}

KernelTable MakeKernelTable(CpuLevel level) {
  const ScaleRows rows = MakeScaleRows(level);
  KernelTable t;
  // kKernelShapes must keep KernelId order, since k indexes both.
  for (int k = 0; k < kKernelCount; ++k) t.ops[k] = MakeKernel(rows, kKernelShapes[k]);
  return t;
}

}  // namespace travex
