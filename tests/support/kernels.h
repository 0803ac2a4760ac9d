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

// A kernel called on its own: checks soundness, takes its own scratch and
// runs with every shortcut on. Writes nothing when the job is not sound or
// scratch cannot be obtained. A null crop is the whole source.
inline void RunKernel(const travex::KernelOps& ops, const uint8_t* src, int32_t srcPitch,
                      int32_t srcWidth, int32_t srcHeight, uint8_t* dst, int32_t dstPitch,
                      int32_t dstWidth, int32_t dstHeight, const uint8_t* palette,
                      const travex::ScaleOptions& options, const CropRect* crop,
                      const RowSink* sink) {
  travex::ScaleJob job{src,       srcPitch, srcWidth, srcHeight, dst,  dstPitch, dstWidth,
                       dstHeight, palette,  options,  {},        sink, false};
  job.crop =
      crop ? *crop
           : CropRect{0, 0, static_cast<int32_t>((int64_t{srcWidth} - 1) * travex::kCoordUnit),
                      static_cast<int32_t>((int64_t{srcHeight} - 1) * travex::kCoordUnit)};
  if (!travex::JobWritesRows(job) || !travex::JobIsSound(ops, job)) return;
  travex::ScratchBuffer scratch;
  if (!scratch.Reserve(travex::JobScratchBytes(ops, job), travex::kScratchAlign)) return;
  travex::RunScaleJob(ops, job, scratch.data());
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
  return travex::ScalePlanar420(
      PlainKernel(travex::kKernel_GRAY_GRAY), false, travex::kDefaultScratchAllocator,
      srcFourCC != dstFourCC, src, srcPitch, srcWidth, srcHeight, srcHeight, dst, dstPitch,
      dstWidth, dstHeight, dstHeight, palette, travex::DecodeOptions(flags), crop, sink);
}

}  // namespace travex_test

#endif
