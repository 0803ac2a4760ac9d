#include "scale/driver.h"

#include "scale/pass_plan.h"
#include "scale/row_cache.h"
#include "scale/units.h"
#include "scale/vertical_rows.h"

namespace travex {
namespace {

struct Scratch {
  WorkingRow working;
  PlanRoom tables;
  ResamplePlan resample;
  ShiftRuns shiftRuns;
  EdgeRuns edgeRuns;
  uint8_t* slot[2];
  uint8_t* outRow;
  uint8_t* smoothRow;
};

// Where finished rows go, as the plan chose: straight into the destination
// rows, or into the output row, which is then handed to the plan's sink
// with the destination row; or, where the plan streams without a sink,
// into the destination through the stream rows.
class RowOutput {
 public:
  RowOutput(const KernelOps& ops, const ScaleJob& job, const PassPlan& plan, uint8_t* outRow)
      : ops_(ops), job_(job), plan_(plan), outRow_(outRow) {}
  uint8_t* Target(int32_t y) const { return plan_.sink ? outRow_ : Row(y); }
  uint8_t* Row(int32_t y) const { return RowAt(job_.dst, job_.dstPitch, y); }
  void Finish(int32_t y, const uint8_t* out) const {
    if (plan_.sink) plan_.sink->fn(plan_.sink->context, Row(y), out, job_.dstWidth);
  }
  // Destination row y from one cached row.
  void Widen(int32_t y, const uint8_t* row) const {
    if (plan_.streamRow) {
      plan_.streamRow(Row(y), row, job_.streamRowBytes);
      return;
    }
    uint8_t* out = Target(y);
    ops_.widen(out, row, job_.dstWidth);
    Finish(y, out);
  }
  // Destination row y averaging two cached rows.
  void Average(int32_t y, const uint8_t* top, const uint8_t* bottom) const {
    if (plan_.streamAverage) {
      plan_.streamAverage(Row(y), top, bottom, job_.streamRowBytes);
      return;
    }
    uint8_t* out = Target(y);
    ops_.average(out, top, bottom, job_.dstWidth);
    Finish(y, out);
  }
  // Destination row y blending two cached rows by weight.
  void Blend(int32_t y, const uint8_t* top, const uint8_t* bottom, uint32_t weight) const {
    if (plan_.streamBlend) {
      plan_.streamBlend(Row(y), top, bottom, weight, job_.streamRowBytes);
      return;
    }
    uint8_t* out = Target(y);
    ops_.blend(out, top, bottom, weight, job_.dstWidth);
    Finish(y, out);
  }

 private:
  const KernelOps& ops_;
  const ScaleJob& job_;
  const PassPlan& plan_;
  uint8_t* outRow_;
};

// Point-sampled rows: each destination row is one cached row, widened.
void PointRows(const ScaleJob& job, const PassPlan& plan, RowCache& cache,
               const RowOutput& output) {
  for (int32_t y = 0; y < job.dstHeight; ++y) {
    const int32_t r = plan.vTable[y].offset;
    if (plan.directWrites && !cache.Holds(r) &&
        (y + 1 == job.dstHeight || plan.vTable[y + 1].offset != r)) {
      cache.Build(output.Row(y), r);
      continue;
    }
    const uint8_t* row;
    cache.Fetch(&r, 1, &row);
    if (plan.handOver) {
      output.Finish(y, row);
      continue;
    }
    output.Widen(y, row);
  }
}

// Linear rows: each destination row blends cached rows r and r + 1 by the
// weight of its vertical entry.
void BlendedRows(const ScaleJob& job, const PassPlan& plan, RowCache& cache,
                 const RowOutput& output) {
  for (int32_t y = 0; y < job.dstHeight; ++y) {
    const int32_t r = plan.vTable[y].offset;
    const uint32_t weight = plan.vTable[y].weight;
    if (plan.singleRowFetch && (weight <= kBlendTopOnly || weight >= kBlendBottomOnly)) {
      // The weight gives one row exactly; only that row is needed.
      const int32_t need = weight <= kBlendTopOnly ? r : r + 1;
      const uint8_t* row;
      cache.Fetch(&need, 1, &row);
      if (plan.handOver) {
        output.Finish(y, row);
      } else {
        output.Widen(y, row);
      }
      continue;
    }
    const int32_t need[2] = {r, r + 1};
    const uint8_t* rows[2];
    cache.Fetch(need, 2, rows);
    if (plan.averageHalves && weight == 32768) {
      output.Average(y, rows[0], rows[1]);
    } else {
      output.Blend(y, rows[0], rows[1], weight);
    }
  }
}

// Pairs through the plan's one-pass pair row: each destination row made from the
// runs of its two source rows in one call.
void OnePassPairs(const ScaleJob& job, const PassPlan& plan) {
  const HalvePairFromFn onePassPair = plan.onePassPair;
  const uint8_t* const run = job.src + plan.runOffset + job.srcPitch * plan.pairFirst;
  const ptrdiff_t pitch = job.srcPitch;
  const ptrdiff_t step = pitch * plan.pairStride;
  const int32_t width = plan.width;
  for (int32_t y = 0; y < job.dstHeight; ++y) {
    const uint8_t* row = RowAt(run, step, y);
    onePassPair(RowAt(job.dst, job.dstPitch, y), row, row + pitch, width);
  }
}

// Pairs through the plan's slot halving: each source row of the pair is
// halved straight into a slot and the two averaged into the destination
// row, what the cache and the output do, with everything the rows need
// held across the calls.
void SlotHalvedPairs(const KernelOps& ops, const ScaleJob& job, const PassPlan& plan,
                     const Scratch& s) {
  const HalveFromFn halve = plan.slotHalving;
  uint8_t* const top = s.slot[0];
  uint8_t* const bottom = s.slot[1];
  const uint8_t* const run = job.src + plan.runOffset + job.srcPitch * plan.pairFirst;
  const ptrdiff_t pitch = job.srcPitch;
  const ptrdiff_t step = pitch * plan.pairStride;
  const int32_t width = plan.width;
  const AverageRowsFn average = ops.average;
  const StreamAverageFn streamed = plan.streamAverage;
  for (int32_t y = 0; y < job.dstHeight; ++y) {
    const uint8_t* row = RowAt(run, step, y);
    halve(top, row, width);
    halve(bottom, row + pitch, width);
    uint8_t* const out = RowAt(job.dst, job.dstPitch, y);
    if (streamed != nullptr) {
      streamed(out, top, bottom, job.streamRowBytes);
    } else {
      average(out, top, bottom, job.dstWidth);
    }
  }
}

// Pairs through the plan's built pair row: both source rows built into the
// slots to the working width, then halved and averaged into the output row
// in one call.
void BuiltPairs(const ScaleJob& job, const PassPlan& plan, const RowCache& cache,
                const RowOutput& output, const Scratch& s) {
  for (int32_t y = 0; y < job.dstHeight; ++y) {
    const int32_t r = plan.pairFirst + y * plan.pairStride;
    cache.BuildWorkingPair(s.slot[0], s.slot[1], r);
    uint8_t* const out = output.Target(y);
    plan.builtPair(out, s.slot[0], s.slot[1], plan.width);
    output.Finish(y, out);
  }
}

// Pairs made straight from the source, by the frame row or the one-pass
// pair row, which read no scratch; false where the plan has neither.
[[gnu::always_inline]] inline bool PairsFromSource(const ScaleJob& job, const PassPlan& plan) {
  if (plan.pairFrame != nullptr) {
    const ptrdiff_t pitch = job.srcPitch;
    plan.pairFrame(job.dst, job.dstPitch, job.src + plan.runOffset + pitch * plan.pairFirst, pitch,
                   pitch * plan.pairStride, plan.width, job.dstHeight);
    return true;
  }
  if (plan.onePassPair != nullptr) {
    OnePassPairs(job, plan);
    return true;
  }
  return false;
}

// Rows of a reduction by two down the frame: each destination row is the
// average of its two source rows, which no other row uses. (The cache and
// the output are made only for the rows that go through them.)
void PairedRows(const KernelOps& ops, const ScaleJob& job, const PassPlan& plan, const Scratch& s) {
  if (PairsFromSource(job, plan)) return;
  if (plan.slotHalving != nullptr) {
    SlotHalvedPairs(ops, job, plan, s);
    return;
  }
  RowCache cache(ops, job, plan, s.slot[0], s.slot[1], s.smoothRow);
  const RowOutput output(ops, job, plan, s.outRow);
  if (plan.builtPair != nullptr) {
    BuiltPairs(job, plan, cache, output, s);
    return;
  }
  for (int32_t y = 0; y < job.dstHeight; ++y) {
    const uint8_t* top;
    const uint8_t* bottom;
    cache.TakePair(plan.pairFirst + y * plan.pairStride, &top, &bottom);
    output.Average(y, top, bottom);
  }
}

// One pass of the driver over a frame or a single field.
void RunPass(const KernelOps& ops, const ScaleJob& job, const Scratch& s) {
  if (job.dstWidth < 1 || job.dstHeight < 1) return;
  const PassPlan plan = PlanPass(ops, job, s.tables, s.working);
  if (plan.pairLoop) {  // (never point-sampled down)
    PairedRows(ops, job, plan, s);
  } else {
    RowCache cache(ops, job, plan, s.slot[0], s.slot[1], s.smoothRow);
    const RowOutput output(ops, job, plan, s.outRow);
    if (plan.pointV) {
      PointRows(job, plan, cache, output);
    } else {
      BlendedRows(job, plan, cache, output);
    }
  }
  if (plan.streamWrites) job.streamFence();
}

}  // namespace

bool RunScaleJobWithoutScratch(const KernelOps& ops, const ScaleJob& job) {
  if (!MayPlanWithoutRoom(ops, job)) return false;
  PassPlan plan(JobWorkingRow(ops, job));
  if (!PlanPassWithoutRoom(ops, job, &plan)) return false;
  PairsFromSource(job, plan);
  if (plan.streamWrites) job.streamFence();
  return true;
}

size_t JobScratchBytes(const KernelOps& ops, const ScaleJob& job) {
  JobLayout layout;
  LayoutJob(ops, job, &layout);
  return layout.total;
}

void RunScaleJob(const KernelOps& ops, const ScaleJob& job, uint8_t* scratch) {
  JobLayout layout;
  LayoutJob(ops, job, &layout);
  RunScaleJob(ops, job, layout, scratch);
}

void RunScaleJob(const KernelOps& ops, const ScaleJob& job, const JobLayout& l, uint8_t* scratch) {
  if (l.total == 0) return;  // the job writes no rows
  Scratch s;
  s.working = WorkingRow{l.width, l.passes};
  s.tables.vTable = reinterpret_cast<SampleEntry*>(scratch + l.vTable);
  s.tables.hTable = reinterpret_cast<SampleEntry*>(scratch + l.hTable);
  s.tables.cTable = reinterpret_cast<SampleEntry*>(scratch + l.cTable);
  s.tables.chunks = reinterpret_cast<ResampleChunk*>(scratch + l.chunks);
  s.tables.resample = &s.resample;
  s.tables.shiftRuns = &s.shiftRuns;
  s.tables.edgeRuns = &s.edgeRuns;
  s.slot[0] = scratch + l.slot0;
  s.slot[1] = scratch + l.slot1;
  s.outRow = scratch + l.outRow;
  s.smoothRow = scratch + l.smoothRow;

  if (!job.options.interlaced) {
    RunPass(ops, job, s);
    return;
  }
  // Each field is a frame of its own: every other row, half the height, the
  // vertical span halved. The odd last row of an odd height is in neither.
  ScaleJob field = job;
  field.options.interlaced = false;
  field.crop.y0 = job.crop.y0 >> 1;
  field.crop.y1 = job.crop.y1 >> 1;
  field.srcPitch = 2 * job.srcPitch;
  field.dstPitch = 2 * job.dstPitch;
  field.srcHeight = job.srcHeight >> 1;
  field.dstHeight = job.dstHeight >> 1;
  RunPass(ops, field, s);
  if (field.srcHeight >= 1) field.src = job.src + job.srcPitch;
  field.dst = RowAt(job.dst, job.dstPitch, 1);
  RunPass(ops, field, s);
}

}  // namespace travex
