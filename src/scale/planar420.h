// Planar 4:2:0 frames ("I420", "YV12"): the luma plane and the two
// quarter-size chroma planes, each scaled on its own by the single-plane
// kernel.
#ifndef TRAVEX_SCALE_PLANAR420_H
#define TRAVEX_SCALE_PLANAR420_H

#include <cstdint>

#include "scale/kernel_ops.h"
#include "scale/scale_options.h"
#include "scale/scratch.h"
#include "travex.h"

namespace travex {

// Scales a planar frame into a planar frame: the luma plane, then the
// source's first chroma plane, then its second, each into the destination
// plane of the same component (swapChroma: the destination holds its chroma
// planes in the other order). Each frame's chroma planes are located from
// the height the frame really has (srcFrameHeight, dstFrameHeight) while
// srcHeight and dstHeight give the area scaled (copy mode scales the common
// top-left area of two frames of different heights). planeKernel is the
// single-plane kernel's record (plain or with vector row operations);
// generalPath turns the driver's shortcuts off; scratch comes from
// allocator. Returns 1 when done; 0, having written nothing, when a
// non-empty destination plane (or field) would be scaled from an empty
// source plane (or field), or scratch memory cannot be had. crop is never
// null.
int32_t ScalePlanar420(const KernelOps& planeKernel, bool generalPath,
                       const ScratchAllocator& allocator, bool swapChroma, const uint8_t* src,
                       int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,
                       int32_t srcFrameHeight, uint8_t* dst, int32_t dstPitch, int32_t dstWidth,
                       int32_t dstHeight, int32_t dstFrameHeight, const uint8_t* palette,
                       const ScaleOptions& options, const CropRect* crop, const RowSink* sink);

}  // namespace travex

#endif
