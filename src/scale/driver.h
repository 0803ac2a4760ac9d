// The scaling driver: one implementation of the row loop shared by every
// kernel. A kernel is a KernelOps record handed to these functions.
#ifndef TRAVEX_SCALE_DRIVER_H
#define TRAVEX_SCALE_DRIVER_H

#include <cstddef>
#include <cstdint>

#include "scale/kernel_ops.h"
#include "scale/resample_plan.h"
#include "scale/sample_table.h"
#include "scale/scale_job.h"
#include "scale/scratch.h"

namespace travex {

// Scratch bytes a run of the job needs: for its frame sizes and the working
// width of its horizontal span, never on pitches. Both fields of an
// interlaced job share it.
size_t JobScratchBytes(const KernelOps& ops, const ScaleJob& job);

// Alignment the scratch handed to RunScaleJob must have.
constexpr size_t kScratchAlign = 64;

// Where each piece of a job's scratch lives, for its frame sizes and the
// working row its horizontal span gives (width and halving passes).
// Fields of an interlaced job are smaller than the frame, have the same
// span, and use the same layout. All zero for a job that writes no rows.
// LayoutJob writes it into the caller's record (one per job of a call)
// rather than returning a copy.
struct JobLayout {
  int32_t width, passes;
  size_t vTable, hTable, cTable, chunks, slot0, slot1, outRow, smoothRow, total;
};

namespace detail {
inline size_t AlignUp(size_t n) { return (n + kScratchAlign - 1) & ~(kScratchAlign - 1); }
}  // namespace detail

// (Inline: the entry lays out every job of every call.)
inline void LayoutJob(const KernelOps& ops, const ScaleJob& job, JobLayout* layout) {
  if (!JobWritesRows(job)) {
    *layout = JobLayout{};
    return;
  }
  JobLayout& l = *layout;
  const WorkingRow working = JobWorkingRow(ops, job);
  l.width = working.width;
  l.passes = working.passes;
  const size_t w = static_cast<size_t>(working.width);
  const size_t slotBytes = detail::AlignUp(w * static_cast<size_t>(ops.midBytes));
  size_t at = 0;
  l.vTable = at;
  at += detail::AlignUp(static_cast<size_t>(job.dstHeight) * sizeof(SampleEntry));
  l.hTable = at;
  at += detail::AlignUp(w * sizeof(SampleEntry));
  l.cTable = at;
  if (ops.chroma422) at += detail::AlignUp(((w + 1) >> 1) * sizeof(SampleEntry));
  l.chunks = at;
  // (Shift runs take less room than the plan of the same table.)
  if (ops.planned || ops.shiftRuns)
    at += detail::AlignUp(ResampleChunkCount(static_cast<int32_t>(w), ops.midBytes) *
                          sizeof(ResampleChunk));
  l.slot0 = at;
  at += slotBytes;
  l.slot1 = at;
  at += slotBytes;
  l.outRow = at;
  at += detail::AlignUp(4 * static_cast<size_t>(job.dstWidth));
  l.smoothRow = at;
  if (ops.smooth) at += detail::AlignUp(static_cast<size_t>(job.srcWidth) * ops.srcBytes);
  l.total = at;
}

// Runs a sound job with scratch of at least JobScratchBytes bytes, aligned to
// kScratchAlign.
void RunScaleJob(const KernelOps& ops, const ScaleJob& job, uint8_t* scratch);
// The same with the job's layout (LayoutJob) and scratch of layout.total
// bytes.
void RunScaleJob(const KernelOps& ops, const ScaleJob& job, const JobLayout& layout,
                 uint8_t* scratch);

// Runs a sound job where its one pass needs no scratch (pairs made straight
// from the source rows, as PlanPassWithoutRoom plans them) and returns
// true; else false, having written nothing.
bool RunScaleJobWithoutScratch(const KernelOps& ops, const ScaleJob& job);

// Jobs a call may run: one, or the three planes of a planar frame.
constexpr int32_t kMaxCallJobs = 3;

// Runs jobs[0 .. count-1] (count up to kMaxCallJobs) as one call: checks
// every job (JobIsSound), takes one block of scratch from allocator for the
// largest with extraBytes more after it, hands the address of those extra
// bytes to useExtra, and runs the jobs in turn. Returns 1 when done; 0,
// having written nothing, when a job is not sound or the scratch cannot be
// had. A single job that needs no scratch, with no extra bytes, runs
// without taking any. (Inline: the entry runs it on every call.)
namespace detail {

// RunScaleJobs once every job is sound, through the scratch. (Kept out of
// line, with the scratch's room on its stack, so that the calls that need
// none go without that frame.)
template <class UseExtra>
[[gnu::noinline]] int32_t RunScaleJobsWithScratch(const KernelOps& ops, const ScaleJob* jobs,
                                                  int32_t count, const ScratchAllocator& allocator,
                                                  size_t extraBytes, UseExtra useExtra) {
  JobLayout layouts[kMaxCallJobs];
  size_t kernelBytes = 0;
  for (int32_t i = 0; i < count; ++i) {
    LayoutJob(ops, jobs[i], &layouts[i]);
    if (layouts[i].total > kernelBytes) kernelBytes = layouts[i].total;
  }
  ScratchBuffer scratch(allocator);
  if (!scratch.Reserve(kernelBytes + extraBytes, kScratchAlign)) return 0;
  useExtra(scratch.data() + kernelBytes);
  for (int32_t i = 0; i < count; ++i) RunScaleJob(ops, jobs[i], layouts[i], scratch.data());
  return 1;
}

}  // namespace detail

template <class UseExtra>
[[gnu::always_inline]] inline int32_t RunScaleJobs(const KernelOps& ops, const ScaleJob* jobs,
                                                   int32_t count, const ScratchAllocator& allocator,
                                                   size_t extraBytes, UseExtra useExtra) {
  for (int32_t i = 0; i < count; ++i) {
    if (!JobIsSound(ops, jobs[i])) return 0;
  }
  if (count == 1 && extraBytes == 0 && RunScaleJobWithoutScratch(ops, jobs[0])) return 1;
  return detail::RunScaleJobsWithScratch(ops, jobs, count, allocator, extraBytes, useExtra);
}

}  // namespace travex

#endif
