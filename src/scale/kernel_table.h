// The kernels as a table for one processor level: the plain records first,
// then row operations replaced by vector versions the level can run.
#ifndef TRAVEX_SCALE_KERNEL_TABLE_H
#define TRAVEX_SCALE_KERNEL_TABLE_H

#include "cpu/cpu.h"
#include "scale/kernel_ops.h"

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

struct KernelTable {
  KernelOps ops[kKernelCount];
};

// The kernels for level (a level above the processor's must not be run).
KernelTable MakeKernelTable(CpuLevel level);

// Replace row operations of the table by their vector versions.
void AddScaleRowsSse2(KernelTable* table);
void AddScaleRowsAvx2(KernelTable* table);
void AddScaleRowsNeon(KernelTable* table);
// Same-layout row copies of the vertical stage, for SSE2 and AVX2.
void AddCopyRows(KernelTable* table, CpuLevel level);

}  // namespace travex

#endif
