// The scaling kernels: one KernelOps record per pair of source layout and
// native output layout, and the kernel functions with the shared signature.
#ifndef TRAVEX_SCALE_KERNELS_H
#define TRAVEX_SCALE_KERNELS_H

#include <cstdint>

#include "scale/kernel_ops.h"
#include "travex.h"

namespace travex {

using ScaleKernel = void (*)(const uint8_t* src, int32_t srcPitch, int32_t srcWidth,
                             int32_t srcHeight, uint8_t* dst, int32_t dstPitch, int32_t dstWidth,
                             int32_t dstHeight, const uint8_t* palette, uint32_t flags,
                             const CropRect* crop, const RowSink* sink);

// Declares a kernel's record and its function by pasting the name: BGRA_BGR3 gives kOps_BGRA_BGR3
// and Scale_BGRA_BGR3. The extern matters because a const object at namespace scope otherwise has
// internal linkage, and other sources could not link to it. The parameter list must stay equal to
// those of ScaleKernel and TRAVEX_DEFINE_KERNEL; a definition with different parameter types would
// be a separate overload, leaving the declared function undefined at link time.
#define TRAVEX_DECLARE_KERNEL(name)                                                            \
  extern const KernelOps kOps_##name;                                                          \
  void Scale_##name(const uint8_t* src, int32_t srcPitch, int32_t srcWidth, int32_t srcHeight, \
                    uint8_t* dst, int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,       \
                    const uint8_t* palette, uint32_t flags, const CropRect* crop,              \
                    const RowSink* sink);

// Names give the source layout, then the output layout; the cached layout appears only in
// kKernelShapes. The list matches the KernelId enumerators, so a new kernel needs an entry in all
// three places. The expansion supplies its own final semicolon, so none follows here.
TRAVEX_DECLARE_KERNEL(BGRA_BGRA)
TRAVEX_DECLARE_KERNEL(BGR3_BGRA)
TRAVEX_DECLARE_KERNEL(BGR3_BGR3)
TRAVEX_DECLARE_KERNEL(BGRA_BGR3)
TRAVEX_DECLARE_KERNEL(LUT8_BGRA)
TRAVEX_DECLARE_KERNEL(LUT8_BGR3)
TRAVEX_DECLARE_KERNEL(GRAY_BGRA)
TRAVEX_DECLARE_KERNEL(GRAY_BGR3)
TRAVEX_DECLARE_KERNEL(GRAY_GRAY)
TRAVEX_DECLARE_KERNEL(YUYV_YUYV)
TRAVEX_DECLARE_KERNEL(UYVY_UYVY)

#undef TRAVEX_DECLARE_KERNEL

// Defines the kernel function of a record: the driver run on its own.
#define TRAVEX_DEFINE_KERNEL(name)                                                                 \
  void Scale_##name(const uint8_t* src, int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,     \
                    uint8_t* dst, int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,           \
                    const uint8_t* palette, uint32_t flags, const CropRect* crop,                  \
                    const RowSink* sink) {                                                         \
    RunKernel(kOps_##name, src, srcPitch, srcWidth, srcHeight, dst, dstPitch, dstWidth, dstHeight, \
              palette, flags, crop, sink);                                                         \
  }

}  // namespace travex

#endif
