// The 32-bit kernel: 4-byte pixels in, the same 4-byte layout out. Serves
// "BGRA" and "VUYA" sources alike, since it never looks at what the bytes mean.
#include "scale/driver.h"
#include "scale/kernels.h"
#include "scale/row_filters.h"
#include "scale/rows_4.h"
#include "scale/vertical_rows.h"

namespace travex {

const KernelOps kOps_BGRA_BGRA = {
    4,
    4,
    4,
    false,
    ResampleLinear4,
    ResampleNearest4,
    SmoothRow4,
    DecimateRow4,
    BlendRows<4, 4>,
    WidenRow<4, 4>,
};

TRAVEX_DEFINE_KERNEL(BGRA_BGRA)

}  // namespace travex
