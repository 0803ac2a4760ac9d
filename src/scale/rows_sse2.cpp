// SSE2 versions of the scaling row operations. Each produces exactly the
// bytes of its plain version.
#include "scale/kernel_table.h"

#if TRAVEX_X86
namespace travex {

void AddScaleRowsSse2(KernelTable*) {}

}  // namespace travex
#endif
