// The kernels: one per pair of source layout and native output layout, each
// a KernelOps record for the one scaling driver, made from the row records
// of a processor level by the layouts it reads, caches and outputs.
#ifndef TRAVEX_SCALE_KERNEL_TABLE_H
#define TRAVEX_SCALE_KERNEL_TABLE_H

#include "cpu/cpu.h"
#include "scale/kernel_ops.h"
#include "scale/row_records.h"

namespace travex {

enum KernelId : int {
  kKernel_BGRA_BGRA,
  kKernel_BGR3_BGRA,
  kKernel_BGR3_BGR3,
  kKernel_BGRA_BGR3,
  kKernel_LUT8_BGRA,
  kKernel_LUT8_BGR3,
  kKernel_GRAY_BGRA,
  kKernel_GRAY_BGR3,
  kKernel_GRAY_GRAY,
  kKernel_YUYV_YUYV,
  kKernel_UYVY_UYVY,
  kKernelCount
};

struct KernelShape {
  RowLayout src;  // layout of the source rows
  RowLayout mid;  // layout of the cached rows
  RowLayout out;  // layout of the output rows
};

// By KernelId. Rows are cached in the fewest bytes the output needs: 3-byte
// rows gain alpha 255, and grey is replicated, only in the output row. The
// 32-bit kernel never looks at what its bytes mean, so it serves "BGRA" and
// "VUYA" alike; a 4-byte source into 3-byte rows drops its fourth byte when
// resampling (it is smoothed with the others). Palette indices become
// colours in the horizontal step. 4:2:2 rows keep their layout throughout.
constexpr KernelShape kKernelShapes[kKernelCount] = {
    {kRow_BGRA, kRow_BGRA, kRow_BGRA},  // BGRA_BGRA
    {kRow_BGR3, kRow_BGR3, kRow_BGRA},  // BGR3_BGRA
    {kRow_BGR3, kRow_BGR3, kRow_BGR3},  // BGR3_BGR3
    {kRow_BGRA, kRow_BGR3, kRow_BGR3},  // BGRA_BGR3
    {kRow_LUT8, kRow_BGRA, kRow_BGRA},  // LUT8_BGRA
    {kRow_LUT8, kRow_BGR3, kRow_BGR3},  // LUT8_BGR3
    {kRow_GRAY, kRow_GRAY, kRow_BGRA},  // GRAY_BGRA
    {kRow_GRAY, kRow_GRAY, kRow_BGR3},  // GRAY_BGR3
    {kRow_GRAY, kRow_GRAY, kRow_GRAY},  // GRAY_GRAY, also the planes of planar frames
    {kRow_YUYV, kRow_YUYV, kRow_YUYV},  // YUYV_YUYV
    {kRow_UYVY, kRow_UYVY, kRow_UYVY},  // UYVY_UYVY
};

// Makes the kernel record of a shape: the row functions its three layouts
// name, taken from the row records of one level.
KernelOps MakeKernel(const ScaleRows& rows, KernelShape shape);

struct KernelTable {
  KernelOps ops[kKernelCount];
};

// Every kernel, made of the rows of level (a level the processor does not
// run must not be used).
KernelTable MakeKernelTable(CpuLevel level);

}  // namespace travex

#endif
