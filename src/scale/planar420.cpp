#include "scale/planar420.h"

#include <new>

namespace travex {
namespace {

// The two chroma planes of a frame whose luma plane starts at base, pitch
// bytes a row, frameHeight rows: the first right after the luma plane, the
// second after the first.
template <class Byte>
void LocateChroma(Byte* base, ptrdiff_t pitch, int32_t frameHeight, Byte* planes[2]) {
  planes[0] = RowAt(base, pitch, frameHeight);
  planes[1] = RowAt(planes[0], pitch >> 1, frameHeight >> 1);
}

}  // namespace

void PlanarJobs(const ScaleJob& luma, int32_t srcFrameHeight, int32_t dstFrameHeight,
                bool swapChroma, ScaleJob jobs[3]) {
  const uint8_t* srcPlanes[2];
  uint8_t* dstPlanes[2];
  LocateChroma(luma.src, luma.srcPitch, srcFrameHeight, srcPlanes);
  LocateChroma(luma.dst, luma.dstPitch, dstFrameHeight, dstPlanes);
  new (&jobs[0]) ScaleJob(luma);
  for (int plane = 0; plane < 2; ++plane) {
    ScaleJob& job = *new (&jobs[1 + plane]) ScaleJob(luma);
    job.src = srcPlanes[plane];
    job.dst = dstPlanes[swapChroma ? 1 - plane : plane];
    job.srcPitch = luma.srcPitch >> 1;
    job.dstPitch = luma.dstPitch >> 1;
    job.srcWidth = luma.srcWidth >> 1;
    job.srcHeight = luma.srcHeight >> 1;
    job.dstWidth = luma.dstWidth >> 1;
    job.dstHeight = luma.dstHeight >> 1;
    job.crop = {luma.crop.x0 >> 1, luma.crop.y0 >> 1, luma.crop.x1 >> 1, luma.crop.y1 >> 1};
  }
}

}  // namespace travex
