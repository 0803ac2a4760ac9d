// The install functions of the x86 levels: each assigns its level's vector
// rows over the slots of the plain ones, one line a slot, and returns at once
// unless the level asked for includes its own. Built for the baseline
// processor, as they run before the level is known to be there.
#include "convert/converter_table.h"
#include "convert/x86/converters_x86.h"

namespace travex {

void InitConvertersSse2(ConverterTable* table, CpuLevel level) {
  if (!LevelIncludes(level, kCpuSse2)) return;
  RowSinkFn* fn = table->fn;
  RowSinkFn* stream = table->stream;
  fn[kConvert_BGRA_VUYA] = sse2::Convert_BGRA_VUYA;
  stream[kConvert_BGRA_VUYA] = sse2::Stream_BGRA_VUYA;
  fn[kConvert_VUYA_BGRA] = sse2::Convert_VUYA_BGRA;
  stream[kConvert_VUYA_BGRA] = sse2::Stream_VUYA_BGRA;
  fn[kConvert_VUYA_BGR3] = sse2::Convert_VUYA_BGR3;
  fn[kConvert_BGRA_G565] = sse2::Convert_BGRA_G565;
  stream[kConvert_BGRA_G565] = sse2::Stream_BGRA_G565;
  fn[kConvert_BGRA_G555] = sse2::Convert_BGRA_G555;
  stream[kConvert_BGRA_G555] = sse2::Stream_BGRA_G555;
  fn[kConvert_VUYA_G565] = sse2::Convert_VUYA_G565;
  stream[kConvert_VUYA_G565] = sse2::Stream_VUYA_G565;
  fn[kConvert_VUYA_G555] = sse2::Convert_VUYA_G555;
  stream[kConvert_VUYA_G555] = sse2::Stream_VUYA_G555;
  fn[kConvert_YUYV_VUYA] = sse2::Convert_YUYV_VUYA;
  stream[kConvert_YUYV_VUYA] = sse2::Stream_YUYV_VUYA;
  fn[kConvert_UYVY_VUYA] = sse2::Convert_UYVY_VUYA;
  stream[kConvert_UYVY_VUYA] = sse2::Stream_UYVY_VUYA;
  fn[kConvert_VUYA_YUYV] = sse2::Convert_VUYA_YUYV;
  stream[kConvert_VUYA_YUYV] = sse2::Stream_VUYA_YUYV;
  fn[kConvert_VUYA_UYVY] = sse2::Convert_VUYA_UYVY;
  stream[kConvert_VUYA_UYVY] = sse2::Stream_VUYA_UYVY;
  fn[kConvert_YUYV_BGRA] = sse2::Convert_YUYV_BGRA;
  stream[kConvert_YUYV_BGRA] = sse2::Stream_YUYV_BGRA;
  fn[kConvert_UYVY_BGRA] = sse2::Convert_UYVY_BGRA;
  stream[kConvert_UYVY_BGRA] = sse2::Stream_UYVY_BGRA;
  fn[kConvert_BGRA_YUYV] = sse2::Convert_BGRA_YUYV;
  stream[kConvert_BGRA_YUYV] = sse2::Stream_BGRA_YUYV;
  fn[kConvert_BGRA_UYVY] = sse2::Convert_BGRA_UYVY;
  stream[kConvert_BGRA_UYVY] = sse2::Stream_BGRA_UYVY;
  fn[kBlend_Over] = sse2::Blend_Over;
  fn[kBlend_Under] = sse2::Blend_Under;
  table->fence = sse2::FenceStreamedStores;
}

void InitConvertersAvx2(ConverterTable* table, CpuLevel level) {
  if (!LevelIncludes(level, kCpuAvx2)) return;
  RowSinkFn* fn = table->fn;
  RowSinkFn* stream = table->stream;
  fn[kConvert_BGRA_VUYA] = avx2::Convert_BGRA_VUYA;
  stream[kConvert_BGRA_VUYA] = avx2::Stream_BGRA_VUYA;
  fn[kConvert_VUYA_BGRA] = avx2::Convert_VUYA_BGRA;
  stream[kConvert_VUYA_BGRA] = avx2::Stream_VUYA_BGRA;
  fn[kConvert_VUYA_BGR3] = avx2::Convert_VUYA_BGR3;
  fn[kConvert_BGRA_G565] = avx2::Convert_BGRA_G565;
  stream[kConvert_BGRA_G565] = avx2::Stream_BGRA_G565;
  fn[kConvert_BGRA_G555] = avx2::Convert_BGRA_G555;
  stream[kConvert_BGRA_G555] = avx2::Stream_BGRA_G555;
  fn[kConvert_VUYA_G565] = avx2::Convert_VUYA_G565;
  stream[kConvert_VUYA_G565] = avx2::Stream_VUYA_G565;
  fn[kConvert_VUYA_G555] = avx2::Convert_VUYA_G555;
  stream[kConvert_VUYA_G555] = avx2::Stream_VUYA_G555;
  fn[kConvert_YUYV_VUYA] = avx2::Convert_YUYV_VUYA;
  stream[kConvert_YUYV_VUYA] = avx2::Stream_YUYV_VUYA;
  fn[kConvert_UYVY_VUYA] = avx2::Convert_UYVY_VUYA;
  stream[kConvert_UYVY_VUYA] = avx2::Stream_UYVY_VUYA;
  fn[kConvert_VUYA_YUYV] = avx2::Convert_VUYA_YUYV;
  stream[kConvert_VUYA_YUYV] = avx2::Stream_VUYA_YUYV;
  fn[kConvert_VUYA_UYVY] = avx2::Convert_VUYA_UYVY;
  stream[kConvert_VUYA_UYVY] = avx2::Stream_VUYA_UYVY;
  fn[kConvert_YUYV_BGRA] = avx2::Convert_YUYV_BGRA;
  stream[kConvert_YUYV_BGRA] = avx2::Stream_YUYV_BGRA;
  fn[kConvert_UYVY_BGRA] = avx2::Convert_UYVY_BGRA;
  stream[kConvert_UYVY_BGRA] = avx2::Stream_UYVY_BGRA;
  fn[kConvert_BGRA_YUYV] = avx2::Convert_BGRA_YUYV;
  stream[kConvert_BGRA_YUYV] = avx2::Stream_BGRA_YUYV;
  fn[kConvert_BGRA_UYVY] = avx2::Convert_BGRA_UYVY;
  stream[kConvert_BGRA_UYVY] = avx2::Stream_BGRA_UYVY;
  fn[kBlend_Over] = avx2::Blend_Over;
  fn[kBlend_Under] = avx2::Blend_Under;
}

}  // namespace travex
