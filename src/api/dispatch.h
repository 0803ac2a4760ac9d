// The row-function tables in use: built once, for the processor the library
// runs on, and read-only from then on.
#ifndef TRAVEX_API_DISPATCH_H
#define TRAVEX_API_DISPATCH_H

#include "convert/converter_table.h"
#include "scale/kernel_table.h"

namespace travex {

const KernelTable& ActiveKernels();
const ConverterTable& ActiveConverters();

}  // namespace travex

#endif
