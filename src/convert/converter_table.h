// The row converters and compositing rows as a record for one processor
// level, a slot per converter: the plain functions first, then each level's
// install function assigns its vector versions.
#ifndef TRAVEX_CONVERT_CONVERTER_TABLE_H
#define TRAVEX_CONVERT_CONVERTER_TABLE_H

#include "cpu/cpu.h"
#include "travex.h"

namespace travex {

enum ConverterId : int {
  kConvert_None = -1,
  kConvert_BGRA_VUYA = 0,
  kConvert_VUYA_BGRA,
  kConvert_VUYA_BGR3,
  kConvert_BGRA_G565,
  kConvert_BGRA_G555,
  kConvert_VUYA_G565,
  kConvert_VUYA_G555,
  kConvert_YUYV_VUYA,
  kConvert_UYVY_VUYA,
  kConvert_VUYA_YUYV,
  kConvert_VUYA_UYVY,
  kConvert_YUYV_BGRA,
  kConvert_UYVY_BGRA,
  kConvert_BGRA_YUYV,
  kConvert_BGRA_UYVY,
  kBlend_Over,
  kBlend_Under,
  kConverterCount
};

struct ConverterTable {
  RowSinkFn fn[kConverterCount];
  // The converters again, their stores past the caches: for the last stage
  // of a call that only writes a large destination. A shortcut of the
  // vector levels, empty where a level has none (and for the rows that
  // also read the destination).
  RowSinkFn stream[kConverterCount];
  // Orders a call's streamed stores before its return.
  void (*fence)();
};

// The rows for level (a level the processor does not run must not be used).
ConverterTable MakeConverterTable(CpuLevel level);

// Install functions, one per level: each returns at once unless level
// includes its own, and otherwise assigns its vector rows over the slots.
void InitConvertersSse2(ConverterTable* table, CpuLevel level);
void InitConvertersAvx2(ConverterTable* table, CpuLevel level);
void InitConvertersNeon(ConverterTable* table, CpuLevel level);

}  // namespace travex

#endif
