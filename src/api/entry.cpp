// The three exported entries: each makes its arguments a typed call, plans
// it and runs the plan.
#include "api/call.h"
#include "api/engine.h"
#include "travex.h"

namespace travex {
namespace {

FourCC ShorthandCode(FourCC f) { return f == FOURCC_RGB3 ? FOURCC_BGR3 : f; }

// The body of RunCall, written into the exported entry as well, which so
// hands its arguments on without a call.
[[gnu::always_inline]] inline int32_t CallOn(const Engine& engine, const Call& call) {
  CallPlan plan;
  if (!PlanCall(engine, call, &plan)) return 0;
  return RunPlannedCall(engine, plan);
}

}  // namespace

int32_t RunCall(const Engine& engine, uint32_t mode, FourCC srcFourCC, const void* srcFrame,
                int32_t srcPitch, int32_t srcWidth, int32_t srcHeight, FourCC dstFourCC,
                void* dstFrame, int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,
                const void* paletteEntries, uint32_t flags, const CropRect* crop,
                const RowSink* sink) {
  return CallOn(
      engine, MakeCall(mode, srcFourCC, srcFrame, srcPitch, srcWidth, srcHeight, dstFourCC,
                       dstFrame, dstPitch, dstWidth, dstHeight, paletteEntries, flags, crop, sink));
}

}  // namespace travex

extern "C" {

TRAVEX_API int32_t TRAVEX_CALL Travex(uint32_t mode, FourCC srcFourCC, const void* src,
                                      int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,
                                      FourCC dstFourCC, void* dst, int32_t dstPitch,
                                      int32_t dstWidth, int32_t dstHeight, const void* palette,
                                      uint32_t flags, const CropRect* crop, const RowSink* sink) {
  return travex::CallOn(
      travex::ActiveEngine(),
      travex::MakeCall(mode, srcFourCC, src, srcPitch, srcWidth, srcHeight, dstFourCC, dst,
                       dstPitch, dstWidth, dstHeight, palette, flags, crop, sink));
}

TRAVEX_API int32_t TRAVEX_CALL Travex_BGRA_FourCC(uint32_t mode, FourCC dstFourCC, const void* src,
                                                  int32_t srcPitch, int32_t srcWidth,
                                                  int32_t srcHeight, void* dst, int32_t dstPitch,
                                                  int32_t dstWidth, int32_t dstHeight,
                                                  const void* palette, uint32_t flags,
                                                  const CropRect* crop, const RowSink* sink) {
  return Travex(mode, FOURCC_BGRA, src, srcPitch, srcWidth, srcHeight,
                travex::ShorthandCode(dstFourCC), dst, dstPitch, dstWidth, dstHeight, palette,
                flags, crop, sink);
}

TRAVEX_API int32_t TRAVEX_CALL Travex_FourCC_BGRA(uint32_t mode, FourCC srcFourCC, const void* src,
                                                  int32_t srcPitch, int32_t srcWidth,
                                                  int32_t srcHeight, void* dst, int32_t dstPitch,
                                                  int32_t dstWidth, int32_t dstHeight,
                                                  const void* palette, uint32_t flags,
                                                  const CropRect* crop, const RowSink* sink) {
  return Travex(mode, travex::ShorthandCode(srcFourCC), src, srcPitch, srcWidth, srcHeight,
                FOURCC_BGRA, dst, dstPitch, dstWidth, dstHeight, palette, flags, crop, sink);
}

}  // extern "C"
