// The kernels as the tests call them: the plain records by id, and each
// kernel as a function of its own with the kernel signature (the driver run
// with scratch of its own), as well as the planar procedure over whole
// frames.
#ifndef TRAVEX_TESTS_SUPPORT_KERNELS_H
#define TRAVEX_TESTS_SUPPORT_KERNELS_H

#include <cstdint>

#include "api/options.h"
#include "scale/driver.h"
#include "scale/kernel_table.h"
#include "scale/planar420.h"
#include "scale/scratch.h"
#include "scale/units.h"
#include "travex.h"

namespace travex_test {

using ScaleKernel = void (*)(const uint8_t* src, int32_t srcPitch, int32_t srcWidth,
                             int32_t srcHeight, uint8_t* dst, int32_t dstPitch, int32_t dstWidth,
                             int32_t dstHeight, const uint8_t* palette, uint32_t flags,
                             const CropRect* crop, const RowSink* sink);

// The plain record of a kernel.
inline const travex::KernelOps& PlainKernel(travex::KernelId id) {
  static const travex::KernelTable table = travex::MakeKernelTable(travex::kCpuScalar);
  return table.ops[id];
}

// The job of a kernel over whole frames, with every shortcut on. A null
// crop is the whole source.
inline travex::ScaleJob KernelJob(const uint8_t* src, int32_t srcPitch, int32_t srcWidth,
                                  int32_t srcHeight, uint8_t* dst, int32_t dstPitch,
                                  int32_t dstWidth, int32_t dstHeight, const uint8_t* palette,
                                  const travex::ScaleOptions& options, const CropRect* crop,
                                  const RowSink* sink) {
  travex::ScaleJob job{src,       srcPitch, srcWidth, srcHeight, dst,  dstPitch, dstWidth,
                       dstHeight, palette,  options,  {},        sink, false};
  job.crop =
      crop ? *crop
           : CropRect{0, 0, static_cast<int32_t>((int64_t{srcWidth} - 1) * travex::kCoordUnit),
                      static_cast<int32_t>((int64_t{srcHeight} - 1) * travex::kCoordUnit)};
  return job;
}

// Jobs run as the entry runs them, with scratch of their own: 0, having
// written nothing, when a job is not sound or scratch cannot be obtained.
inline int32_t RunJobs(
    const travex::KernelOps& ops, const travex::ScaleJob* jobs, int32_t count,
    const travex::ScratchAllocator& allocator = travex::kDefaultScratchAllocator) {
  return travex::RunScaleJobs(ops, jobs, count, allocator, 0, [](uint8_t*) {});
}

// A kernel called on its own.
inline void RunKernel(const travex::KernelOps& ops, const uint8_t* src, int32_t srcPitch,
                      int32_t srcWidth, int32_t srcHeight, uint8_t* dst, int32_t dstPitch,
                      int32_t dstWidth, int32_t dstHeight, const uint8_t* palette,
                      const travex::ScaleOptions& options, const CropRect* crop,
                      const RowSink* sink) {
  const travex::ScaleJob job = KernelJob(src, srcPitch, srcWidth, srcHeight, dst, dstPitch,
                                         dstWidth, dstHeight, palette, options, crop, sink);
  RunJobs(ops, &job, 1);
}

// A planar frame into a planar frame through the single-plane kernel ops,
// its chroma planes located from each frame's own height and the luma job's
// heights the area scaled.
inline int32_t ScalePlanar(const travex::KernelOps& ops, const travex::ScaleJob& luma,
                           int32_t srcFrameHeight, int32_t dstFrameHeight, bool swapChroma) {
  travex::ScaleJob jobs[3];
  travex::PlanarJobs(luma, srcFrameHeight, dstFrameHeight, swapChroma, jobs);
  return RunJobs(ops, jobs, 3);
}

// The plain kernel id with the kernel signature.
template <travex::KernelId kId>
void Scale(const uint8_t* src, int32_t srcPitch, int32_t srcWidth, int32_t srcHeight, uint8_t* dst,
           int32_t dstPitch, int32_t dstWidth, int32_t dstHeight, const uint8_t* palette,
           uint32_t flags, const CropRect* crop, const RowSink* sink) {
  RunKernel(PlainKernel(kId), src, srcPitch, srcWidth, srcHeight, dst, dstPitch, dstWidth,
            dstHeight, palette, travex::DecodeOptions(flags), crop, sink);
}

// A planar frame ("I420" or "YV12") into a planar frame whose chroma planes
// both follow the rows scaled, through the plain single-plane kernel.
inline int32_t ScalePlanarFrame(FourCC srcFourCC, const uint8_t* src, int32_t srcPitch,
                                int32_t srcWidth, int32_t srcHeight, FourCC dstFourCC, uint8_t* dst,
                                int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,
                                const uint8_t* palette, uint32_t flags, const CropRect* crop,
                                const RowSink* sink) {
  const travex::ScaleJob luma =
      KernelJob(src, srcPitch, srcWidth, srcHeight, dst, dstPitch, dstWidth, dstHeight, palette,
                travex::DecodeOptions(flags), crop, sink);
  return ScalePlanar(PlainKernel(travex::kKernel_GRAY_GRAY), luma, srcHeight, dstHeight,
                     srcFourCC != dstFourCC);
}

}  // namespace travex_test

#endif
