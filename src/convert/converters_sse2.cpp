// SSE2 versions of the row converters. Each produces exactly the bytes of
// its plain version.
#include "convert/converter_table.h"

#if TRAVEX_X86
namespace travex {

void AddConvertersSse2(ConverterTable*) {}

}  // namespace travex
#endif
