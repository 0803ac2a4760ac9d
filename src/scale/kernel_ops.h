// The record that makes a scaling kernel out of the one scaling driver: the
// pixel layout of the source, the cached rows and the output rows, and the
// row operations that work on them. Each family of row operations shares one
// signature, so faster variants can replace the plain ones in a record
// without touching the driver.
#ifndef TRAVEX_SCALE_KERNEL_OPS_H
#define TRAVEX_SCALE_KERNEL_OPS_H

#include <cstddef>
#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

// Resamples one source row horizontally into count intermediate pixels.
// chroma is the 4:2:2 kernels' chroma table (others ignore it); palette is
// read only by the palette kernels.
using ResampleRowFn = void (*)(const SampleEntry* table, const SampleEntry* chroma, int32_t count,
                               const uint8_t* src, uint8_t* out, const uint8_t* palette);

// Linear resampling of one source row through the plan built for the
// call's horizontal table (scale/resample_plan.h): the bytes of the
// ResampleRowFn of the same kernel.
struct ResamplePlan;
using PlannedResampleFn = void (*)(const ResamplePlan& plan, const uint8_t* src, uint8_t* out);

// Linear resampling of a 3-byte row through the shift runs built for the
// call's horizontal table (scale/shift_runs.h): the bytes of the
// ResampleRowFn of the same kernel, src into out; and, unless src2 is
// null, the row src2 into out2 as well, through the same runs (the two
// rows of a pair, which then share each run's set-up and weights).
struct ShiftRuns;
using ShiftRunsFn = void (*)(const ShiftRuns& runs, const uint8_t* src, uint8_t* out,
                             const uint8_t* src2, uint8_t* out2);

// Smooths a row of length source pixels, read from in and written to out.
using SmoothRowFn = void (*)(uint8_t* out, const uint8_t* in, int32_t length);

// 2:1 halving of a cached row of length intermediate pixels, in place.
using HalveRowFn = void (*)(uint8_t* row, int32_t length);

// The first 2:1 halving of a row of length pixels read from in (a run of
// the source, in the cached layout) into out: out then holds what copying
// the row and halving it in place leaves in its first length >> 1 pixels,
// or the copy itself when halving leaves the row unchanged. The rest of
// out is not written.
using HalveFromFn = void (*)(uint8_t* out, const uint8_t* in, int32_t length);

// The first halving of two source rows of length pixels (2 ..
// kHalvePairMaxLength, in the cached layout) averaged into out: the length
// >> 1 pixels that halving each with a HalveFromFn and averaging the two
// with an AverageRowsFn give. Nothing else of out is written.
using HalvePairFromFn = void (*)(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                 int32_t length);
constexpr int32_t kHalvePairMaxLength = 64;

// The pairs of a whole frame of short rows (length 2 ..
// kHalvePairMaxLength): output row y, outPitch bytes after row y - 1 from
// out, is what a HalvePairFromFn makes of the source rows top + y * step
// and the row pitch bytes below it, for y in 0 .. rows - 1. One call for
// the frame, so that what every row loads alike is loaded once.
using HalvePairFrameFn = void (*)(uint8_t* out, ptrdiff_t outPitch, const uint8_t* top,
                                  ptrdiff_t pitch, ptrdiff_t step, int32_t length, int32_t rows);

// The same for rows of any length (2 or more), in one pass over both rows;
// the streamed form stores the whole cache lines of out past the caches.
// Its form for two rows built to the working width halves both (as
// HalveRowFn would) and averages them into output pixels (AverageRowsFn).
using HalvePairRowsFn = HalvePairFromFn;

// Two source rows of length pixels (2 or more, in the cached layout) each
// halved twice (a HalveFromFn, then a HalveRowFn over its length >> 1
// outputs) and averaged into out: (length >> 1) >> 1 pixels, nothing else of
// out written, in one pass over both rows.
using QuarterPairRowsFn = HalvePairFromFn;

// Vertical stage, two rows: count output pixels from the cached rows top and
// bottom, each channel top + (((bottom - top) * weight + 32768) >> 16).
using BlendRowsFn = void (*)(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                             uint32_t weight, int32_t count);

// Vertical stage at weight 32768, two rows: the blend's value there, the
// rounding average (top + bottom + 1) >> 1 of each channel.
using AverageRowsFn = void (*)(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                               int32_t count);

// Vertical stage, one row: count output pixels from one cached row.
using WidenRowFn = void (*)(uint8_t* out, const uint8_t* row, int32_t count);

// Copies a row (bytes long) into the destination, every whole cache line
// of it stored past the caches (and the bytes around them with
// ordinary stores): for output rows that are copies of cached rows, in a
// destination too large to stay in the caches.
using StreamRowFn = void (*)(uint8_t* dst, const uint8_t* src, int32_t bytes);

// The vertical average and blend of kernels whose output keeps the cached
// layout, over a row bytes long, stored into the destination the same way.
using StreamAverageFn = void (*)(uint8_t* dst, const uint8_t* top, const uint8_t* bottom,
                                 int32_t bytes);
using StreamBlendFn = void (*)(uint8_t* dst, const uint8_t* top, const uint8_t* bottom,
                               uint32_t weight, int32_t bytes);

struct KernelOps {
  // When the two sizes are equal the cached layout is the source layout, so
  // a row that maps one to one can be read from the source in place.
  int32_t srcBytes;  // bytes per source pixel
  int32_t midBytes;  // bytes per cached (intermediate) pixel
  int32_t outBytes;  // bytes per output pixel
  bool chroma422;    // also builds the half-resolution 4:2:2 chroma table
  ResampleRowFn linear;
  ResampleRowFn nearest;
  PlannedResampleFn planned;            // null: the kernel has no planned resampling
  ShiftRunsFn shiftRuns;                // null: nor resampling by shift runs
  SmoothRowFn smooth;                   // null: rows are never smoothed
  HalveRowFn halve;                     // null: the working width is never doubled
  HalveFromFn halveFrom;                // null: runs are copied, then halved in place
  HalvePairFromFn halvePairFrom;        // null: the pair is halved and averaged in turn
  HalvePairFrameFn halvePairFrame;      // null with halvePairFrom
  HalvePairRowsFn halvePairRows;        // null: pairs of more than kHalvePairMaxLength
  HalvePairRowsFn streamHalvePairRows;  // go through the slots
  QuarterPairRowsFn quarterPairRows;    // null: pairs halved twice go through the slots
  HalvePairRowsFn halveBuiltPair;       // null: built rows are halved in the slots
  BlendRowsFn blend;
  AverageRowsFn average;  // the blend at weight 32768
  WidenRowFn widen;
  StreamRowFn stream;             // null: the level has none, or rows are widened
  StreamAverageFn streamAverage;  // null with stream, or the level has none
  StreamBlendFn streamBlend;
};

}  // namespace travex

#endif
