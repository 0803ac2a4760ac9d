// Kernels for packed 24-bit and 32-bit sources into 24-bit or 32-bit rows.
// Rows are cached as 3 bytes B, G, R; alpha 255 is added only when the
// output row is formed.
#include "scale/driver.h"
#include "scale/kernels.h"
#include "scale/row_filters.h"
#include "scale/rows_3.h"
#include "scale/vertical_rows.h"

namespace travex {

const KernelOps kOps_BGR3_BGRA = {
    /*srcBytes=*/3,
    /*midBytes=*/3,
    /*outBytes=*/4,
    /*chroma422=*/false,
    /*linear=*/ResampleLinear3,
    /*nearest=*/ResampleNearest3,
    /*smooth=*/SmoothRow3,
    /*decimate=*/DecimateRow3,
    /*blend=*/BlendRows<3, 4>,
    /*widen=*/WidenRow<3, 4>};

const KernelOps kOps_BGR3_BGR3 = {
    /*srcBytes=*/3,
    /*midBytes=*/3,
    /*outBytes=*/3,
    /*chroma422=*/false,
    /*linear=*/ResampleLinear3,
    /*nearest=*/ResampleNearest3,
    /*smooth=*/SmoothRow3,
    /*decimate=*/DecimateRow3,
    /*blend=*/BlendRows<3, 3>,
    /*widen=*/WidenRow<3, 3>};

// The source's fourth byte is smoothed with the others but never resampled.
const KernelOps kOps_BGRA_BGR3 = {
    /*srcBytes=*/4,
    /*midBytes=*/3,
    /*outBytes=*/3,
    /*chroma422=*/false,
    /*linear=*/ResampleLinear4To3,
    /*nearest=*/ResampleNearest4To3,
    /*smooth=*/SmoothRow4,
    /*decimate=*/DecimateRow3,
    /*blend=*/BlendRows<3, 3>,
    /*widen=*/WidenRow<3, 3>};

TRAVEX_DEFINE_KERNEL(BGR3_BGRA)
TRAVEX_DEFINE_KERNEL(BGR3_BGR3)
TRAVEX_DEFINE_KERNEL(BGRA_BGR3)

}  // namespace travex
