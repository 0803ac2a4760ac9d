// The declaration macro of the converter and compositing rows, the family
// signature of every slot of the converter table (RowSinkFn), for the vector
// rows each processor family's folder declares, defines and installs:
//   TRAVEX_DECL_CONVERTER_FN(Convert_BGRA_VUYA);
// declares void Convert_BGRA_VUYA(uintptr_t context, void* dstRow,
// const void* srcRow, int32_t pixelCount).
#ifndef TRAVEX_CONVERT_CONVERTER_DECLS_H
#define TRAVEX_CONVERT_CONVERTER_DECLS_H

#include <cstdint>

#define TRAVEX_DECL_CONVERTER_FN(name) \
  void name(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount)

// Defines the row name as the row function (a template instance) given
// after it.
#define TRAVEX_DEFINE_CONVERTER_ROW(name, ...) \
  TRAVEX_DECL_CONVERTER_FN(name) { __VA_ARGS__(context, dstRow, srcRow, pixelCount); }

#endif
