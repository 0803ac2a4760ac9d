// The scaling driver: one implementation of the row loop shared by every
// kernel. A kernel is a KernelOps record handed to these functions.
#ifndef TRAVEX_SCALE_DRIVER_H
#define TRAVEX_SCALE_DRIVER_H

#include <cstddef>
#include <cstdint>

#include "scale/kernel_ops.h"
#include "scale/scale_options.h"
#include "scale/units.h"
#include "travex.h"

namespace travex {

// Destination bytes from which rows are streamed into it: smaller frames
// stay in the caches, where the caller is likely to read them soon.
constexpr int64_t kStreamFromBytes = int64_t{2} << 20;

// One kernel run over a frame, a plane or (split by the driver) the two
// fields of an interlaced frame. Pitches are 64-bit so that doubled field
// pitches and far plane offsets cannot overflow.
struct ScaleJob {
  const uint8_t* src;
  ptrdiff_t srcPitch;
  int32_t srcWidth;
  int32_t srcHeight;
  uint8_t* dst;  // may be null when every row goes to a sink
  ptrdiff_t dstPitch;
  int32_t dstWidth;
  int32_t dstHeight;
  const uint8_t* palette;
  ScaleOptions options;
  CropRect crop;
  const RowSink* sink;  // null, or fn null: rows go straight to dst
  // Every shortcut off: only the general algorithm runs, through the rows
  // of ops. The shipped path must give the same bytes.
  bool generalPath;
  // The sink only reads the rows it is handed, so a cached row that already
  // is the finished output row may be handed over as it is.
  bool sinkOnlyReads = false;
  // Where the call only writes the destination rows: the sink again with
  // its last stage storing past the caches (null: there is none), the fence
  // that ends such stores, the bytes of a destination row (0: the rows are
  // not only written), and the destination bytes from which rows are
  // streamed.
  const RowSink* streamSink = nullptr;
  void (*streamFence)() = nullptr;
  int32_t streamRowBytes = 0;
  int64_t streamFrom = kStreamFromBytes;
};

// True when the job has something to write (a destination of at least one
// row and one column, in at least one field).
inline bool JobWritesRows(const ScaleJob& job) {
  const int32_t rows = job.options.interlaced ? job.dstHeight >> 1 : job.dstHeight;
  return job.dstWidth >= 1 && rows >= 1;
}

// False when the job would scale a destination (or field) with pixels from
// a source (or field) without any, or a 4:2:2 source of one pixel. Such a
// job must not run: its tables would name rows and columns that don't exist.
// (Inline, as the entry asks it on every call.)
inline bool JobIsSound(const KernelOps& ops, const ScaleJob& job) {
  if (!JobWritesRows(job)) return true;
  const int32_t srcRows = job.options.interlaced ? job.srcHeight >> 1 : job.srcHeight;
  const int32_t minWidth = ops.chroma422 ? 2 : 1;
  return job.srcWidth >= minWidth && srcRows >= 1 && job.srcWidth <= kMaxSize &&
         job.srcHeight <= kMaxSize && job.dstWidth <= kMaxSize && job.dstHeight <= kMaxSize;
}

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
