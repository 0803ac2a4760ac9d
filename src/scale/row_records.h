// The scaling row functions as records, one per family, with a named slot
// for every row layout (or pair of layouts) the family serves. The plain
// functions fill a record first; then each processor level's install
// function overwrites the slots it has vector versions for, in a flat list.
#ifndef TRAVEX_SCALE_ROW_RECORDS_H
#define TRAVEX_SCALE_ROW_RECORDS_H

#include <cstdint>

#include "cpu/cpu.h"
#include "scale/kernel_ops.h"

namespace travex {

// Pixel layouts of the rows the kernels read, cache and output.
enum RowLayout : int {
  kRow_GRAY,  // 1 byte: grey, or one plane of a planar frame
  kRow_BGR3,  // 3 bytes: B, G, R
  kRow_BGRA,  // 4 bytes: any four channels ("BGRA" or "VUYA")
  kRow_YUYV,  // 4:2:2 pairs Y0 U Y1 V, 2 bytes per pixel
  kRow_UYVY,  // 4:2:2 pairs U Y0 V Y1, 2 bytes per pixel
  kRow_LUT8,  // 1 byte: an index into a palette of 4-byte colours
  kRowLayoutCount
};

constexpr int32_t kRowBytes[kRowLayoutCount] = {1, 3, 4, 2, 2, 1};

constexpr bool IsPairs422(RowLayout layout) { return layout == kRow_YUYV || layout == kRow_UYVY; }

// The largest pixel, in bytes, of any row layout.
constexpr int kMaxPixelBytes = 4;

// Horizontal resampling, by [source layout][cached layout].
struct ResampleRows {
  ResampleRowFn linear[kRowLayoutCount][kRowLayoutCount];
  ResampleRowFn nearest[kRowLayoutCount][kRowLayoutCount];
  // Linear resampling through the call's plan: a shortcut of the levels
  // whose byte shuffles make it pay (AVX2), empty below them. Its plain
  // form, ResamplePlanned, is the equivalence tests' reference.
  PlannedResampleFn planned[kRowLayoutCount][kRowLayoutCount];
  // Linear resampling of 3-byte rows by shift runs, where a table needs
  // few of them: a shortcut of the levels where loading the samples
  // straight from the source pays (AVX2, NEON), empty elsewhere. Its plain form,
  // ResampleShiftRuns, gives the bytes of the linear row.
  ShiftRunsFn shiftRuns[kRowLayoutCount][kRowLayoutCount];
};

// Row pre-filters: smoothing by source layout, halving by cached layout.
struct FilterRows {
  SmoothRowFn smooth[kRowLayoutCount];
  HalveRowFn halve[kRowLayoutCount];
  HalveFromFn halveFrom[kRowLayoutCount];  // 4-byte rows only
  // Short rows of a reduction by two down the frame: the two halvings and
  // their average in one row (4-byte rows only).
  HalvePairFromFn halvePairFrom[kRowLayoutCount];
  // The same for every pair of a frame in one call: a shortcut of the
  // levels where it pays (AVX2), empty elsewhere, whose reference is the
  // plain pair row called row by row.
  HalvePairFrameFn halvePairFrame[kRowLayoutCount];
  // Pairs of any length in one pass over both rows, stored as they are or
  // past the caches: a shortcut of the levels where it pays (AVX2, and
  // NEON without the streamed form), empty elsewhere, whose composition
  // through the slots is the reference.
  HalvePairRowsFn halvePairRows[kRowLayoutCount];
  HalvePairRowsFn streamHalvePairRows[kRowLayoutCount];
  // Pairs of a reduction by four across and two rows down: both rows
  // halved twice and averaged in one pass, a shortcut of the levels where
  // it pays (AVX2), empty elsewhere, whose composition through the
  // slots (the first halving, the second in place, the average) is the
  // reference.
  QuarterPairRowsFn quarterPairRows[kRowLayoutCount];
  // Two rows built to the working width (resampled, not yet halved), by
  // [cached layout][output pixel bytes]: the last halving of both and their
  // average into output pixels in one pass. A shortcut of the levels where
  // it pays (AVX2, NEON), whose reference is the plain halving of each row
  // in place and the plain average.
  HalvePairRowsFn halveBuiltPair[kRowLayoutCount][kMaxPixelBytes + 1];
};

// The vertical stage, by [cached pixel bytes][output pixel bytes]: it sees
// bytes only, whatever they mean.
struct VerticalRows {
  BlendRowsFn blend[kMaxPixelBytes + 1][kMaxPixelBytes + 1];
  AverageRowsFn average[kMaxPixelBytes + 1][kMaxPixelBytes + 1];
  WidenRowFn widen[kMaxPixelBytes + 1][kMaxPixelBytes + 1];
  // The widening of equal layouts, a copy, storing past the caches: a
  // shortcut of the vector levels, empty at the plain level, whose ordinary
  // copy is the widening.
  StreamRowFn stream;
  // The average and blend of equal layouts, storing the same way.
  StreamAverageFn streamAverage;
  StreamBlendFn streamBlend;
};

struct ScaleRows {
  ResampleRows resample;
  FilterRows filters;
  VerticalRows vertical;
};

// The rows of level (a level the processor does not run must not be used):
// the plain rows, then every install function in turn. A slot no kernel
// uses stays null.
ScaleRows MakeScaleRows(CpuLevel level);

// Install functions, one per level: each returns at once unless level
// includes its own, and otherwise assigns its vector rows over the slots.
void InitRowsSse2(ScaleRows* rows, CpuLevel level);
void InitRowsAvx2(ScaleRows* rows, CpuLevel level);
void InitRowsNeon(ScaleRows* rows, CpuLevel level);

}  // namespace travex

#endif
