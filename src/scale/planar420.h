// Planar 4:2:0 frames ("I420", "YV12"): the luma plane and the two
// quarter-size chroma planes, each scaled on its own by the single-plane
// kernel.
#ifndef TRAVEX_SCALE_PLANAR420_H
#define TRAVEX_SCALE_PLANAR420_H

#include <cstdint>

#include "scale/scale_job.h"

namespace travex {

// The three jobs of a planar frame into a planar frame, from the job of its
// luma plane: the luma plane, then the source's first chroma plane, then its
// second, each into the destination plane of the same component
// (swapChroma: the destination holds its chroma planes in the other order).
// Each frame's chroma planes are located from the height the frame really
// has (srcFrameHeight, dstFrameHeight), while the luma job's heights give
// the area scaled (copy mode scales the common top-left area of two frames
// of different heights). Chroma planes have half the pitch, size and
// rectangle of the luma plane, rounded down. The jobs are made in jobs'
// storage, which need not hold jobs before.
void PlanarJobs(const ScaleJob& luma, int32_t srcFrameHeight, int32_t dstFrameHeight,
                bool swapChroma, ScaleJob jobs[3]);

}  // namespace travex

#endif
