// The install function of the NEON level: it assigns the vector rows over
// the slots of the plain ones, one line a slot, and returns at once unless
// the level asked for is NEON's.
#include "convert/arm/converters_neon.h"
#include "convert/converter_table.h"

namespace travex {

void InitConvertersNeon(ConverterTable* table, CpuLevel level) {
  if (!LevelIncludes(level, kCpuNeon)) return;
  RowSinkFn* fn = table->fn;
  fn[kConvert_BGRA_VUYA] = neon::Convert_BGRA_VUYA;
  fn[kConvert_VUYA_BGRA] = neon::Convert_VUYA_BGRA;
  fn[kConvert_VUYA_BGR3] = neon::Convert_VUYA_BGR3;
  fn[kConvert_BGRA_G565] = neon::Convert_BGRA_G565;
  fn[kConvert_BGRA_G555] = neon::Convert_BGRA_G555;
  fn[kConvert_VUYA_G565] = neon::Convert_VUYA_G565;
  fn[kConvert_VUYA_G555] = neon::Convert_VUYA_G555;
  fn[kConvert_YUYV_VUYA] = neon::Convert_YUYV_VUYA;
  fn[kConvert_UYVY_VUYA] = neon::Convert_UYVY_VUYA;
  fn[kConvert_VUYA_YUYV] = neon::Convert_VUYA_YUYV;
  fn[kConvert_VUYA_UYVY] = neon::Convert_VUYA_UYVY;
  fn[kConvert_YUYV_BGRA] = neon::Convert_YUYV_BGRA;
  fn[kConvert_UYVY_BGRA] = neon::Convert_UYVY_BGRA;
  fn[kConvert_BGRA_YUYV] = neon::Convert_BGRA_YUYV;
  fn[kConvert_BGRA_UYVY] = neon::Convert_BGRA_UYVY;
  fn[kBlend_Over] = neon::Blend_Over;
  fn[kBlend_Under] = neon::Blend_Under;
}

}  // namespace travex
