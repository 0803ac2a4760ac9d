// One kernel run over a frame, a plane or a field, and what every unit of
// the scaler asks of it: whether it writes rows, whether it may run at all,
// its working row, and the address of one of its rows.
#ifndef TRAVEX_SCALE_SCALE_JOB_H
#define TRAVEX_SCALE_SCALE_JOB_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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

// Whole source pixels across a span (both ends inclusive).
inline int64_t SpanPixels(int32_t a, int32_t b) {
  return (std::llabs(int64_t{a} - int64_t{b}) + kCoordUnit) >> 8;
}

// The working width of a job: dstWidth doubled once per halving pass its
// horizontal span allows, while the doubled width still fits in the span
// and in the largest row a table can address. Both fields of an interlaced
// job have it. (Inline: the layout and the plan of every call ask it.)
struct WorkingRow {
  int32_t width;
  int32_t passes;
};
inline WorkingRow JobWorkingRow(const KernelOps& ops, const ScaleJob& job) {
  const int64_t span = SpanPixels(job.crop.x0, job.crop.x1);
  int64_t w = job.dstWidth;
  int32_t p = 0;
  if (ops.halve) {
    while (2 * w <= span && 2 * w <= kMaxSize) {
      w *= 2;
      ++p;
    }
  }
  return WorkingRow{static_cast<int32_t>(w), p};
}

// Address of row y of a frame of the given base and pitch (a plane that
// follows a frame of height rows starts at its row height). Computed on
// 64-bit integers so that a sink-only call may pass a null destination
// frame and a far plane's offset cannot overflow.
template <class Byte>
Byte* RowAt(Byte* base, ptrdiff_t pitch, int32_t y) {
  return reinterpret_cast<Byte*>(reinterpret_cast<uintptr_t>(base) +
                                 static_cast<uintptr_t>(static_cast<int64_t>(pitch) * y));
}

}  // namespace travex

#endif
