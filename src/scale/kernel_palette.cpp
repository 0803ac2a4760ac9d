// Kernels for "LUT8" sources: indices become palette colours in the
// horizontal operation, so rows are cached, blended and output as colours.
// No pre-filter: the working width is never doubled and rows are never
// smoothed.
#include "scale/driver.h"
#include "scale/kernels.h"
#include "scale/rows_palette.h"
#include "scale/vertical_rows.h"

namespace travex {

const KernelOps kOps_LUT8_BGRA = {
    /*srcBytes=*/1,
    /*midBytes=*/4,
    /*outBytes=*/4,
    /*chroma422=*/false,
    /*linear=*/ResampleLinearPal4,
    /*nearest=*/ResampleNearestPal4,
    /*smooth=*/nullptr,
    /*decimate=*/nullptr,
    /*blend=*/BlendRows<4, 4>,
    /*widen=*/WidenRow<4, 4>};

const KernelOps kOps_LUT8_BGR3 = {
    /*srcBytes=*/1,
    /*midBytes=*/3,
    /*outBytes=*/3,
    /*chroma422=*/false,
    /*linear=*/ResampleLinearPal3,
    /*nearest=*/ResampleNearestPal3,
    /*smooth=*/nullptr,
    /*decimate=*/nullptr,
    /*blend=*/BlendRows<3, 3>,
    /*widen=*/WidenRow<3, 3>};

TRAVEX_DEFINE_KERNEL(LUT8_BGRA)
TRAVEX_DEFINE_KERNEL(LUT8_BGR3)

}  // namespace travex
