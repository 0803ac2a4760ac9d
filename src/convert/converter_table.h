// The row converters and compositing rows as a table for one processor
// level: the plain functions first, then vector versions the level can run.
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
  kBlend_Over,
  kBlend_Under,
  kConverterCount
};

struct ConverterTable {
  RowSinkFn fn[kConverterCount];
};

// The rows for level (a level above the processor's must not be run).
ConverterTable MakeConverterTable(CpuLevel level);

// Replace rows of the table by their vector versions.
void AddConvertersSse2(ConverterTable* table);
void AddConvertersAvx2(ConverterTable* table);
void AddConvertersNeon(ConverterTable* table);

}  // namespace travex

#endif
