// The scaling driver: one implementation of the row loop shared by every
// kernel. A kernel is a KernelOps record handed to these functions.
#ifndef TRAVEX_SCALE_DRIVER_H
#define TRAVEX_SCALE_DRIVER_H

#include <cstddef>
#include <cstdint>

#include "scale/kernel_ops.h"
#include "scale/scale_job.h"

namespace travex {

// Scratch bytes a run of the job needs: for its frame sizes and the working
// width of its horizontal span, never on pitches. Both fields of an
// interlaced job share it.
size_t JobScratchBytes(const KernelOps& ops, const ScaleJob& job);

// Alignment the scratch handed to RunScaleJob must have.
constexpr size_t kScratchAlign = 64;

// Where each piece of a job's scratch lives, for its frame sizes and the
// working row its horizontal span gives (width and decimation passes).
// Fields of an interlaced job are smaller than the frame, have the same
// span, and use the same layout. All zero for a job that writes no rows.
struct JobLayout {
  int32_t width, passes;
  size_t vTable, hTable, cTable, chunks, slot0, slot1, outRow, smoothRow, total;
};
JobLayout LayoutJob(const KernelOps& ops, const ScaleJob& job);

// Runs a sound job with scratch of at least JobScratchBytes bytes, aligned to
// kScratchAlign.
void RunScaleJob(const KernelOps& ops, const ScaleJob& job, uint8_t* scratch);
// The same with the job's layout (LayoutJob) and scratch of layout.total
// bytes.
void RunScaleJob(const KernelOps& ops, const ScaleJob& job, const JobLayout& layout,
                 uint8_t* scratch);

}  // namespace travex

#endif
