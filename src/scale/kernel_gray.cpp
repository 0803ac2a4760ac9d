// Kernels for 1-byte sources: "GRAY" into grey, 24-bit or 32-bit rows, and
// the single-plane kernel the planar frames use. Rows are cached as one
// byte; grey is replicated (and alpha 255 added) only in the output row.
#include "scale/driver.h"
#include "scale/kernels.h"
#include "scale/row_filters.h"
#include "scale/rows_1.h"
#include "scale/vertical_rows.h"

namespace travex {

const KernelOps kOps_GRAY_BGRA = {
    /*srcBytes=*/1,
    /*midBytes=*/1,
    /*outBytes=*/4,
    /*chroma422=*/false,
    /*linear=*/ResampleLinear1,
    /*nearest=*/ResampleNearest1,
    /*smooth=*/SmoothRow1,
    /*decimate=*/DecimateRow1,
    /*blend=*/BlendRows<1, 4>,
    /*widen=*/WidenRow<1, 4>};

const KernelOps kOps_GRAY_BGR3 = {
    /*srcBytes=*/1,
    /*midBytes=*/1,
    /*outBytes=*/3,
    /*chroma422=*/false,
    /*linear=*/ResampleLinear1,
    /*nearest=*/ResampleNearest1,
    /*smooth=*/SmoothRow1,
    /*decimate=*/DecimateRow1,
    /*blend=*/BlendRows<1, 3>,
    /*widen=*/WidenRow<1, 3>};

const KernelOps kOps_GRAY_GRAY = {
    /*srcBytes=*/1,
    /*midBytes=*/1,
    /*outBytes=*/1,
    /*chroma422=*/false,
    /*linear=*/ResampleLinear1,
    /*nearest=*/ResampleNearest1,
    /*smooth=*/SmoothRow1,
    /*decimate=*/DecimateRow1,
    /*blend=*/BlendRows<1, 1>,
    /*widen=*/WidenRow<1, 1>};

TRAVEX_DEFINE_KERNEL(GRAY_BGRA)
TRAVEX_DEFINE_KERNEL(GRAY_BGR3)
TRAVEX_DEFINE_KERNEL(GRAY_GRAY)

}  // namespace travex
