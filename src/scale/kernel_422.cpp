// Kernels for packed 4:2:2 frames into rows of the same layout. Rows are
// cached in the frame's own layout, so the vertical stage blends bytes.
#include "scale/driver.h"
#include "scale/kernels.h"
#include "scale/rows_422.h"
#include "scale/vertical_rows.h"

namespace travex {

const KernelOps kOps_YUYV_YUYV = {
    /*srcBytes=*/2,
    /*midBytes=*/2,
    /*outBytes=*/2,
    /*chroma422=*/true,
    /*linear=*/ResampleLinearYUYV,
    /*nearest=*/ResampleNearestYUYV,
    /*smooth=*/SmoothRowYUYV,
    /*decimate=*/DecimateRowYUYV,
    /*blend=*/BlendRows<2, 2>,
    /*widen=*/WidenRow<2, 2>};

const KernelOps kOps_UYVY_UYVY = {
    /*srcBytes=*/2,
    /*midBytes=*/2,
    /*outBytes=*/2,
    /*chroma422=*/true,
    /*linear=*/ResampleLinearUYVY,
    /*nearest=*/ResampleNearestUYVY,
    /*smooth=*/SmoothRowUYVY,
    /*decimate=*/DecimateRowUYVY,
    /*blend=*/BlendRows<2, 2>,
    /*widen=*/WidenRow<2, 2>};

TRAVEX_DEFINE_KERNEL(YUYV_YUYV)
TRAVEX_DEFINE_KERNEL(UYVY_UYVY)

}  // namespace travex
