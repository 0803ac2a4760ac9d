#include "scale/kernel_table.h"

#include "scale/kernels.h"

namespace travex {

KernelTable MakeKernelTable(CpuLevel level) {
  KernelTable t;
  t.ops[kKernel_BGRA_BGRA] = kOps_BGRA_BGRA;
  t.ops[kKernel_BGR3_BGRA] = kOps_BGR3_BGRA;
  t.ops[kKernel_BGR3_BGR3] = kOps_BGR3_BGR3;
  t.ops[kKernel_BGRA_BGR3] = kOps_BGRA_BGR3;
  t.ops[kKernel_LUT8_BGRA] = kOps_LUT8_BGRA;
  t.ops[kKernel_LUT8_BGR3] = kOps_LUT8_BGR3;
  t.ops[kKernel_GRAY_BGRA] = kOps_GRAY_BGRA;
  t.ops[kKernel_GRAY_BGR3] = kOps_GRAY_BGR3;
  t.ops[kKernel_GRAY_GRAY] = kOps_GRAY_GRAY;
  t.ops[kKernel_YUYV_YUYV] = kOps_YUYV_YUYV;
  t.ops[kKernel_UYVY_UYVY] = kOps_UYVY_UYVY;
#if TRAVEX_X86
  if (level == kCpuSse2 || level == kCpuAvx2) AddScaleRowsSse2(&t);
  if (level == kCpuAvx2) AddScaleRowsAvx2(&t);
  AddCopyRows(&t, level);
#elif TRAVEX_NEON
  if (level == kCpuNeon) AddScaleRowsNeon(&t);
#else
  (void)level;
#endif
  return t;
}

}  // namespace travex
