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
#include "scale/kernel_ops.h"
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
  bool inPlace;             // the tables copy a run of the source in its own
  ptrdiff_t inPlaceOffset;  // layout: cached rows are source rows from here
  bool directWrites;        // a point row used by one destination row only
                            // is resampled straight into it
  bool singleRowFetch;      // vertical weights 0 and 65536 fetch one row
};

// Storage for the tables of a plan.
struct PlanRoom {
  SampleEntry* vTable;  // dstHeight entries
  SampleEntry* hTable;  // MaxWorkingWidth entries
  SampleEntry* cTable;  // (MaxWorkingWidth + 1) >> 1 entries, 4:2:2 kernels only
};

// The widest working width any crop rectangle can give for dstWidth.
int32_t MaxWorkingWidth(const KernelOps& ops, int32_t dstWidth);

// The plan of a job (a frame or a single field, not interlaced) that writes
// at least one row.
PassPlan PlanPass(const KernelOps& ops, const ScaleJob& job, const PlanRoom& room);

}  // namespace travex

#endif
