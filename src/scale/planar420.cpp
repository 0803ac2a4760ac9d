#include "scale/planar420.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "scale/driver.h"
#include "scale/scratch.h"

namespace travex {
namespace {

// Plane addresses are formed in integer arithmetic: the offsets are 64-bit
// (pitch times height may pass 32 bits) and the destination base may be
// null when every row goes to a sink.
template <class T>
T* Advance(T* base, int64_t bytes) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>(bytes));
}

// Byte offsets of the two chroma planes of a frame with luma pitch pitch
// and frameHeight rows.
struct ChromaOffsets {
  int64_t first;
  int64_t second;
};

ChromaOffsets LocateChroma(int32_t pitch, int32_t frameHeight) {
  const int64_t first = static_cast<int64_t>(pitch) * frameHeight;
  return {first, first + static_cast<int64_t>(pitch >> 1) * (frameHeight >> 1)};
}

}  // namespace

int32_t ScalePlanar420(const KernelOps& planeKernel, bool generalPath,
                       const ScratchAllocator& allocator, bool swapChroma, const uint8_t* src,
                       int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,
                       int32_t srcFrameHeight, uint8_t* dst, int32_t dstPitch, int32_t dstWidth,
                       int32_t dstHeight, int32_t dstFrameHeight, const uint8_t* palette,
                       const ScaleOptions& options, const CropRect* crop, const RowSink* sink) {
  // Luma, then the source's first chroma plane, then its second; each goes
  // to the destination plane of the same component.
  ScaleJob jobs[3];
  jobs[0] = {src,       srcPitch, srcWidth, srcHeight, dst,  dstPitch,   dstWidth,
             dstHeight, palette,  options,  *crop,     sink, generalPath};

  const ChromaOffsets srcChroma = LocateChroma(srcPitch, srcFrameHeight);
  const ChromaOffsets dstChroma = LocateChroma(dstPitch, dstFrameHeight);
  const CropRect chromaCrop = {crop->x0 >> 1, crop->y0 >> 1, crop->x1 >> 1, crop->y1 >> 1};
  const int64_t srcOffsets[2] = {srcChroma.first, srcChroma.second};
  const int64_t dstOffsets[2] = {swapChroma ? dstChroma.second : dstChroma.first,
                                 swapChroma ? dstChroma.first : dstChroma.second};
  for (int plane = 0; plane < 2; ++plane) {
    jobs[1 + plane] = {Advance(src, srcOffsets[plane]),
                       srcPitch >> 1,
                       srcWidth >> 1,
                       srcHeight >> 1,
                       Advance(dst, dstOffsets[plane]),
                       dstPitch >> 1,
                       dstWidth >> 1,
                       dstHeight >> 1,
                       palette,
                       options,
                       chromaCrop,
                       sink,
                       generalPath};
  }

  // Every plane is checked and all scratch obtained before the first row
  // is written. Planes with nothing to write are skipped.
  const KernelOps& ops = planeKernel;
  bool writes[3];
  size_t scratchBytes = 0;
  for (int i = 0; i < 3; ++i) {
    writes[i] = JobWritesRows(jobs[i]);
    if (!writes[i]) continue;
    if (!JobIsSound(ops, jobs[i])) return 0;
    scratchBytes = std::max(scratchBytes, JobScratchBytes(ops, jobs[i]));
  }
  ScratchBuffer scratch(allocator);
  if (!scratch.Reserve(scratchBytes, kScratchAlign)) return 0;
  for (int i = 0; i < 3; ++i) {
    if (writes[i]) RunScaleJob(ops, jobs[i], scratch.data());
  }
  return 1;
}

}  // namespace travex
