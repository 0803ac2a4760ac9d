#include "convert/converter_table.h"

#include "convert/converters.h"

namespace travex {

namespace {

// Keeps the fence slot callable when no streamed stores need ordering.
void NoFence() {}

}  // namespace

ConverterTable MakeConverterTable(CpuLevel level) {
  ConverterTable t{};
  t.fn[kConvert_BGRA_VUYA] = Convert_BGRA_VUYA;
  t.fn[kConvert_VUYA_BGRA] = Convert_VUYA_BGRA;
  t.fn[kConvert_VUYA_BGR3] = Convert_VUYA_BGR3;
  t.fn[kConvert_BGRA_G565] = Convert_BGRA_G565;
  t.fn[kConvert_BGRA_G555] = Convert_BGRA_G555;
  t.fn[kConvert_VUYA_G565] = Convert_VUYA_G565;
  t.fn[kConvert_VUYA_G555] = Convert_VUYA_G555;
  t.fn[kConvert_YUYV_VUYA] = Convert_YUYV_VUYA;
  t.fn[kConvert_UYVY_VUYA] = Convert_UYVY_VUYA;
  t.fn[kConvert_VUYA_YUYV] = Convert_VUYA_YUYV;
  t.fn[kConvert_VUYA_UYVY] = Convert_VUYA_UYVY;
  t.fn[kConvert_YUYV_BGRA] = Convert_YUYV_BGRA;
  t.fn[kConvert_UYVY_BGRA] = Convert_UYVY_BGRA;
  t.fn[kConvert_BGRA_YUYV] = Convert_BGRA_YUYV;
  t.fn[kConvert_BGRA_UYVY] = Convert_BGRA_UYVY;
  t.fn[kBlend_Over] = Blend_Over;
  t.fn[kBlend_Under] = Blend_Under;
  t.fence = NoFence;
#if TRAVEX_X86
  InitConvertersSse2(&t, level);
  InitConvertersAvx2(&t, level);
#elif TRAVEX_NEON
  InitConvertersNeon(&t, level);
#else
  (void)level;
#endif
  return t;
}

}  // namespace travex
