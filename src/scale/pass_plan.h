// The plan of one pass of the driver over a frame or a field: everything
// decided before the first row, from the kernel record and the job alone.
// It is also the one place where the shortcuts are chosen; each must give
// the bytes of the general algorithm, and the general path turns every one
// off.
#ifndef TRAVEX_SCALE_PASS_PLAN_H
#define TRAVEX_SCALE_PASS_PLAN_H

#include <cstddef>
#include <cstdint>

#include "scale/driver.h"
#include "scale/edge_runs.h"
#include "scale/kernel_ops.h"
#include "scale/resample_plan.h"
#include "scale/sample_table.h"

namespace travex {

struct PassPlan {
  int32_t width;   // working width: dstWidth doubled once per decimation pass
  int32_t passes;  // decimation passes, each halving the cached row in place
  bool pointH;     // point sampling across (the point filter, a one-to-one
  bool pointV;     // axis or a source of one sample), and down
  bool smooth;     // source rows are smoothed before they are resampled

  // The tables, built into the room handed to PlanPass: vertical
  // (dstHeight entries), horizontal (width entries) and, for 4:2:2 kernels,
  // chroma (chromaCount entries: one per pair, and one more for a half pair).
  const SampleEntry* vTable;
  const SampleEntry* hTable;
  const SampleEntry* cTable;
  int32_t chromaCount;

  // Shortcuts, all false on the general path.
  bool wholeH;          // a linear horizontal table (and chroma table) of
                        // whole samples only, folded into the point table of
                        // the same samples and read as one
  bool inPlace;         // the tables copy a run of the source in its own
                        // layout: cached rows are source rows from runOffset
  bool copyRun;         // the same, smoothed or halved: the run of the
                        // (smoothed) row is copied into the slot and
                        // halved there
  ptrdiff_t runOffset;  // bytes from the start of a source row to the run
  bool directWrites;    // a point row used by one destination row only is
                        // resampled straight into it
  bool singleRowFetch;  // vertical weights that give one row exactly
                        // (kBlendTopOnly, kBlendBottomOnly) fetch that row
  bool averageHalves;   // rows of vertical weight 32768 are averaged
  bool pairedRows;      // every vertical weight is 32768 and each source row
                        // is used by one destination row only: each
                        // destination row builds its two rows and averages
                        // them, with nothing cached between rows
  bool planned;         // linear rows are resampled through resample
  ResamplePlan resample;
  bool handOver;      // cached rows of the output layout go to a sink that
                      // only reads them as they are, not through the
                      // output row
  EdgeRuns edgeRuns;  // rows that begin and end in long runs of an edge
                      // sample: only their covered part is resampled and
                      // halved
  bool streamWrites;  // rows go to the job's streamed sink, which stores
                      // them past the caches; without a sink, output rows
                      // that are copies of cached rows go through the
                      // stream row
};

// Storage for the tables of a plan.
struct PlanRoom {
  SampleEntry* vTable;    // dstHeight entries
  SampleEntry* hTable;    // JobWorkingWidth entries
  SampleEntry* cTable;    // (JobWorkingWidth + 1) >> 1 entries, 4:2:2 kernels only
  ResampleChunk* chunks;  // ResampleChunkCount(JobWorkingWidth, midBytes), planned kernels only
};

// The working width of a job: dstWidth doubled once per decimation pass its
// horizontal span allows. Both fields of an interlaced job have it.
int32_t JobWorkingWidth(const KernelOps& ops, const ScaleJob& job);

// The plan of a job (a frame or a single field, not interlaced) that writes
// at least one row.
PassPlan PlanPass(const KernelOps& ops, const ScaleJob& job, const PlanRoom& room);

}  // namespace travex

#endif
