// The plan of one pass of the driver over a frame or a field: everything
// decided before the first row, from the kernel record and the job alone.
// It is also the one place where the shortcuts are chosen; each must give
// the bytes of the general algorithm, and the general path turns every one
// off.
#ifndef TRAVEX_SCALE_PASS_PLAN_H
#define TRAVEX_SCALE_PASS_PLAN_H

#include <cstddef>
#include <cstdint>

#include "scale/edge_runs.h"
#include "scale/kernel_ops.h"
#include "scale/resample_plan.h"
#include "scale/sample_table.h"
#include "scale/scale_job.h"
#include "scale/shift_runs.h"
#include "scale/units.h"

namespace travex {

// How the row cache builds a source row into a cached row of the working
// width.
enum class RowSource : uint8_t {
  kInPlace,    // not built: the cached row is the source row itself, from runOffset
  kCopiedRun,  // the run of the (smoothed) row from runOffset copied, then halved
  kHalvedRun,  // the run of the (smoothed) row halved straight out of it by
               // halveRun, then halved on in place
  kPlanned,    // resampled through the resampling plan, then halved
  kShiftRuns,  // resampled through the shift runs, then halved
  kEdgeRuns,   // only the part between the edge runs resampled and halved
  kResampled,  // resampled through the horizontal table by resampleRow, then halved
};

// Every field has its initialiser (the check below the record fails to
// compile where one lacks it), so that a plan starts from the defaults
// without a clear of the whole record. The records only some rows need
// (the resampling plan, the edge runs) live in the room, so that the plan
// stays small enough to start with a few stores.
struct PassPlan {
  PassPlan() = default;
  // A plan of the defaults for a working row. (Made from a value known only
  // as the plan starts, the defaults are stored field by field, where a
  // plan made from the defaults alone is cleared as one block of memory,
  // which costs a pass more than the stores.)
  explicit PassPlan(WorkingRow working) : width(working.width), passes(working.passes) {}

  int32_t width = 0;    // working width: dstWidth doubled once per halving pass
  int32_t passes = 0;   // halving passes, each halving the cached row in place
  bool pointH = false;  // point sampling across (the point filter, a one-to-one
  bool pointV = false;  // axis or a source of one sample), and down
  bool smooth = false;  // source rows are smoothed before they are resampled

  // The row functions chosen: how a cached row is built, and with what.
  RowSource source = RowSource::kResampled;
  ResampleRowFn resampleRow = nullptr;  // nearest or linear, for kResampled and kEdgeRuns
  HalveFromFn halveRun = nullptr;       // kHalvedRun: the first halving of the run

  // Shortcuts, all false (or null) on the general path.
  bool wholeH = false;          // a linear horizontal table (and chroma table) of
                                // whole samples only, folded into the point table of
                                // the same samples and read as one
  bool directWrites = false;    // a point row used by one destination row only is
                                // resampled straight into it
  bool singleRowFetch = false;  // vertical weights that give one row exactly
                                // (kBlendTopOnly, kBlendBottomOnly) fetch that row
  bool averageHalves = false;   // rows of vertical weight 32768 are averaged
  // The pair loop: every vertical weight is 32768 and each source row is
  // used by one destination row only, so each destination row builds its
  // two rows and averages them, with nothing cached between rows.
  // Destination row y averages source rows pairFirst + y * pairStride and
  // the one after (pairStride at least 2, or at most -2, mirrored).
  bool pairLoop = false;
  int32_t pairFirst = 0;
  int32_t pairStride = 0;
  // Pairs written straight into the destination, each row one halving of
  // the run (or two): the row that makes a destination row from its two
  // source rows in one call (halving both, once or twice, and averaging
  // them: short rows, rows of any length in one pass over both, or that
  // streamed), or else (null) the halving that fills the two slots, which
  // are averaged from there.
  HalvePairFromFn onePassPair = nullptr;
  // Short pairs of the whole frame in one call (onePassPair is then null).
  HalvePairFrameFn pairFrame = nullptr;
  HalveFromFn slotHalving = nullptr;
  // Pairs whose one halving pass follows their build (resampled or copied
  // into the slots): the row that halves both and averages them into the
  // output row in one call (null: halved in the slots, averaged from there).
  HalvePairRowsFn builtPair = nullptr;
  bool handOver = false;  // cached rows of the output layout go to a sink that
                          // only reads them as they are, not through the
                          // output row
  // Rows go to the job's streamed sink, which stores them past the caches;
  // without a sink, output rows that are copies, averages and blends of
  // cached rows are written by the three stream rows (non-null only then).
  bool streamWrites = false;
  StreamRowFn streamRow = nullptr;
  StreamAverageFn streamAverage = nullptr;
  StreamBlendFn streamBlend = nullptr;
  const RowSink* sink = nullptr;  // where finished rows go (null: the destination rows)
  int32_t chromaCount = 0;        // entries of the chroma table
  ptrdiff_t runOffset = 0;        // bytes from the start of a source row to the run

  // The tables, built into the room handed to PlanPass: vertical
  // (dstHeight entries; null where the pair loop's progression is known
  // without it, as the pair loop reads none), horizontal (width entries; left unwritten where the
  // rows copy a run of the source, which never read it) and, for 4:2:2
  // kernels, chroma (chromaCount entries: one per pair, and one more for a
  // half pair).
  const SampleEntry* vTable = nullptr;
  const SampleEntry* hTable = nullptr;
  const SampleEntry* cTable = nullptr;
  // The plan of planned rows, in the room (null unless planned), or the
  // shift runs (null unless resampled by them).
  const ResamplePlan* resample = nullptr;
  const ShiftRuns* shiftRuns = nullptr;
  // Rows that begin and end in long runs of an edge sample: the runs, in
  // the room, where only the covered part of each row is resampled and
  // halved (else null).
  const EdgeRuns* edgeRuns = nullptr;
};

namespace detail {
// A plan default-initialised in a constant expression: only possible when
// every field has its initialiser.
constexpr bool PlanFieldsInitialised() {
  PassPlan p;
  return p.width == 0;
}
static_assert(PlanFieldsInitialised(), "every field of PassPlan needs an initialiser");
}  // namespace detail

// Storage for the tables and row records of a plan.
struct PlanRoom {
  SampleEntry* vTable;    // dstHeight entries
  SampleEntry* hTable;    // working-width entries
  SampleEntry* cTable;    // (working width + 1) >> 1 entries, 4:2:2 kernels only
  ResampleChunk* chunks;  // ResampleChunkCount(working width, midBytes), planned kernels only
  ResamplePlan* resample;
  ShiftRuns* shiftRuns;  // built into the chunks' room, which holds ShiftRunsRoom bytes
  EdgeRuns* edgeRuns;
};

// The plan of a job (a frame or a single field, not interlaced) that writes
// at least one row, for its working row (as JobWorkingRow gives it).
PassPlan PlanPass(const KernelOps& ops, const ScaleJob& job, const PlanRoom& room,
                  WorkingRow working);

// Where a job (not interlaced) is a reduction by two down the frame whose
// tables are known from their progressions and whose pairs go to a row that
// makes each destination row straight from the source (the frame row or
// the one-pass pair row), the rest of its plan into *p, a plan of the job's
// working row, and true: such a pass writes nothing into a room and reads
// no scratch. Else false, and *p is not a plan to run. (A caller asks
// MayPlanWithoutRoom first, which refuses most other jobs with less work.)
bool PlanPassWithoutRoom(const KernelOps& ops, const ScaleJob& job, PassPlan* p);

// The refusals of PlanPassWithoutRoom that need no plan, made before one
// is: the general path (which builds every table), an interlaced job,
// sampling down that never averages pairs of rows (the point filter, or
// other than centred), and kernels whose rows are not halved straight out
// of a run of the source in its own layout (4:2:2 rows never read a known
// run). (Inline, as the driver asks it on every call.)
inline bool MayPlanWithoutRoom(const KernelOps& ops, const ScaleJob& job) {
  const ScaleOptions& o = job.options;
  return !job.generalPath && !o.interlaced && o.filter != Filter::kPoint &&
         o.alignV == Align::kCenter && !ops.chroma422 && ops.srcBytes == ops.midBytes &&
         ops.halveFrom != nullptr;
}

}  // namespace travex

#endif
