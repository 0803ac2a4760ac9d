// AVX2 versions of the scaling row operations. Each produces exactly the
// bytes of its plain version.
#include "scale/kernel_table.h"

#if TRAVEX_X86
namespace travex {

void AddScaleRowsAvx2(KernelTable*) {}

}  // namespace travex
#endif
