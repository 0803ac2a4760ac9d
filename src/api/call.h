// One call of the entry, typed: its frames, its decoded mode and flags
// words, and the planner that turns it into the jobs the scaling driver
// runs (inline, for the entry alone).
#ifndef TRAVEX_API_CALL_H
#define TRAVEX_API_CALL_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "api/chain.h"
#include "api/engine.h"
#include "api/formats.h"
#include "api/options.h"
#include "api/routes.h"
#include "scale/driver.h"
#include "scale/kernel_ops.h"
#include "scale/planar420.h"
#include "scale/scale_job.h"
#include "scale/units.h"
#include "travex.h"

namespace travex {

// A frame as the entry is handed it: its format, the first byte of its top
// row, the signed distance between rows, and its size in pixels.
template <class Byte>
struct FrameOf {
  FourCC code;
  Byte* base;
  int32_t pitch;
  int32_t width;
  int32_t height;
};
using SourceFrame = FrameOf<const uint8_t>;
using DestFrame = FrameOf<uint8_t>;

struct Call {
  SourceFrame src;
  DestFrame dst;  // base may be null when every row goes to the caller's sink
  const uint8_t* palette;
  CallMode mode;
  ScaleOptions options;
  const CropRect* crop;  // read only with mode.crop
  const RowSink* sink;   // read only with ModeSink::kCaller
};

// The entry's arguments as a call. (Inline, so that the entry hands them
// on without a copy of its own.)
[[gnu::always_inline]] inline Call MakeCall(uint32_t mode, FourCC srcFourCC, const void* src,
                                            int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,
                                            FourCC dstFourCC, void* dst, int32_t dstPitch,
                                            int32_t dstWidth, int32_t dstHeight,
                                            const void* palette, uint32_t flags,
                                            const CropRect* crop, const RowSink* sink) {
  return Call{{srcFourCC, static_cast<const uint8_t*>(src), srcPitch, srcWidth, srcHeight},
              {dstFourCC, static_cast<uint8_t*>(dst), dstPitch, dstWidth, dstHeight},
              static_cast<const uint8_t*>(palette),
              DecodeCall(mode),
              DecodeOptions(flags),
              crop,
              sink};
}

// What a call runs: its jobs on one kernel (a packed frame's one job, or a
// planar frame's three planes), the sink record the jobs are handed and its
// streamed twin, the chains behind them, and the scratch bytes of the
// chains' rows. The jobs point into the plan, which therefore stays where
// PlanCall filled it.
struct CallPlan {
  CallPlan() {}  // the jobs are left for PlanCall to make, as many as it uses
  CallPlan(const CallPlan&) = delete;
  CallPlan& operator=(const CallPlan&) = delete;

  const KernelOps* ops = nullptr;
  union {
    ScaleJob jobs[kMaxCallJobs];  // jobs[0 .. jobCount-1], made by PlanCall
  };
  int32_t jobCount = 0;
  RowSink record{nullptr, 0};
  RowSink streamRecord{nullptr, 0};
  SinkChain chain;
  SinkChain streamChain;
  // Scratch bytes of the chains' rows, and where among them the second row
  // starts (0: the chains use one row at most).
  size_t chainBytes = 0;
  size_t secondRowAt = 0;
};

// The pieces of the call planner: the argument checks, copy mode and the
// rectangle, the sink of the mode word, and the jobs with the sink records
// they are handed.
namespace call_detail {

inline bool DimensionOk(int32_t v) { return v >= 1 && v <= kMaxSize; }

// (The pieces of PlanCall are inlined into it, as it runs on every call.)
//
// The route of a call and the rows of its two formats.
struct CallRoute {
  const Route* route;
  const FormatInfo* src;
  const FormatInfo* dst;
};

// The route of a call the entry may run, or a null route when it is
// refused for its arguments.
[[gnu::always_inline]] inline CallRoute CheckCall(const Call& call) {
  const CallRoute refused{nullptr, nullptr, nullptr};
  if (call.src.base == nullptr) return refused;
  const bool toCaller = call.mode.sink == ModeSink::kCaller;
  if (toCaller && call.sink == nullptr) return refused;
  if (call.dst.base == nullptr && !(toCaller && call.sink->fn != nullptr)) return refused;
  if (!DimensionOk(call.src.width) || !DimensionOk(call.src.height) ||
      !DimensionOk(call.dst.width) || !DimensionOk(call.dst.height)) {
    return refused;
  }
  const int r = RouteNumber(call.src.code, call.dst.code);
  if (r < 0) return refused;
  const FormatInfo& src = kFormats[kRouteIndex.srcFormat[r]];
  if (src.colour == ColourSpace::kPalette && call.palette == nullptr) return refused;
  return CallRoute{&kRoutes[r], &src, &kFormats[kRouteIndex.dstFormat[r]]};
}

// The sink chosen by the mode word: the caller's, a compositing row for
// 32-bit destinations, or none.
[[gnu::always_inline]] inline RowSink ModeSinkRecord(const ConverterTable& converters,
                                                     const Call& call,
                                                     const FormatInfo& dstFormat) {
  if (call.mode.sink == ModeSink::kCaller) return *call.sink;
  if (dstFormat.family == FormatFamily::kPacked && dstFormat.bytesPerPixel == 4) {
    if (call.mode.sink == ModeSink::kBlendOver) return RowSink{converters.fn[kBlend_Over], 0};
    if (call.mode.sink == ModeSink::kBlendUnder) return RowSink{converters.fn[kBlend_Under], 0};
  }
  return RowSink{nullptr, 0};
}

// The job of the whole frame (of the luma plane for planar frames). Copy
// mode scales the common top-left area, unscaled and point-sampled, and
// ignores the rectangle.
[[gnu::always_inline]] inline ScaleJob FrameJob(const Engine& engine, const Call& call,
                                                const RowSink* sink) {
  int32_t srcWidth = call.src.width, srcHeight = call.src.height;
  int32_t dstWidth = call.dst.width, dstHeight = call.dst.height;
  if (call.options.copy) {
    srcWidth = dstWidth = std::min(srcWidth, dstWidth);
    srcHeight = dstHeight = std::min(srcHeight, dstHeight);
  }
  const CropRect rect =
      call.mode.crop && !call.options.copy && call.crop != nullptr
          ? *call.crop
          : CropRect{0, 0, (srcWidth - 1) * kCoordUnit, (srcHeight - 1) * kCoordUnit};
  return ScaleJob{call.src.base,  call.src.pitch, srcWidth,          srcHeight,    call.dst.base,
                  call.dst.pitch, dstWidth,       dstHeight,         call.palette, call.options,
                  rect,           sink,           engine.generalPath};
}

// The sink records of a packed frame's job: its route's converters followed
// by the mode word's sink, and, where the call only writes the destination
// rows (no sink of the mode word: the caller's, or compositing, which reads
// the destination), the same chain with its last converter storing past the
// caches.
[[gnu::always_inline]] inline void PlanSinks(const Engine& engine, const Route& route,
                                             const RowSink& modeSink, bool toCaller,
                                             const FormatInfo& dstFormat, CallPlan* plan) {
  const ConverterTable& converters = engine.converters;
  const RowSinkFn c1 = route.c1 == kConvert_None ? nullptr : converters.fn[route.c1];
  const RowSinkFn c2 = route.c2 == kConvert_None ? nullptr : converters.fn[route.c2];
  plan->record = MakeRowSink(c1, c2, modeSink, &plan->chain);
  // The first row holds the first converter's 4-byte pixels; in a chain of
  // three stages the second holds the second converter's, in the
  // destination format (whole pairs of an odd-width 4:2:2 row).
  const int32_t width = plan->jobs[0].dstWidth;
  if (c1 != nullptr) plan->chainBytes = 4 * static_cast<size_t>(width);
  if (plan->record.fn == ChainSink3) {
    plan->secondRowAt = detail::AlignUp(4 * static_cast<size_t>(width));
    plan->chainBytes = plan->secondRowAt + static_cast<size_t>(dstFormat.bytesPerPixel) *
                                               static_cast<size_t>((width + 1) & ~1);
  }
  // The library's own row functions only read the rows they are handed; the
  // caller's sink is handed a row of its own.
  ScaleJob& job = plan->jobs[0];
  job.sinkOnlyReads = !(toCaller && c1 == nullptr);
  if (modeSink.fn != nullptr) return;
  const RowSinkFn last = c1 ? converters.stream[c2 ? route.c2 : route.c1] : nullptr;
  if (last != nullptr) {
    plan->streamRecord = c2 ? MakeRowSink(c1, last, modeSink, &plan->streamChain)
                            : MakeRowSink(last, nullptr, modeSink, &plan->streamChain);
    job.streamSink = &plan->streamRecord;
  }
  job.streamFence = converters.fence;
  job.streamRowBytes = job.dstWidth * dstFormat.bytesPerPixel;
  job.streamFrom = engine.streamFrom;
}

}  // namespace call_detail

// Plans call on engine into plan. False, with nothing written anywhere,
// when the call is refused for its arguments: a null frame or sink, a size
// out of range, a pair that is not served, a palette missing. (Inline, with
// its pieces, as the entry's first step: so planned, the call's records
// stay in the entry's registers and frame.)
[[gnu::always_inline]] inline bool PlanCall(const Engine& engine, const Call& call,
                                            CallPlan* plan) {
  const call_detail::CallRoute checked = call_detail::CheckCall(call);
  if (checked.route == nullptr) return false;
  const Route* route = checked.route;
  if (route->fused != nullptr && !engine.generalPath) route = route->fused;
  const FormatInfo& srcFormat = *checked.src;
  const FormatInfo& dstFormat = *checked.dst;
  const RowSink modeSink = call_detail::ModeSinkRecord(engine.converters, call, dstFormat);
  plan->ops = &engine.kernels.ops[route->kernel];
  if (srcFormat.planar()) {
    plan->record = modeSink;
    plan->jobCount = 3;
    PlanarJobs(call_detail::FrameJob(engine, call, &plan->record), call.src.height, call.dst.height,
               srcFormat.vFirst != dstFormat.vFirst, plan->jobs);
    return true;
  }
  plan->jobCount = 1;
  new (&plan->jobs[0]) ScaleJob(call_detail::FrameJob(engine, call, &plan->record));
  call_detail::PlanSinks(engine, *route, modeSink, call.mode.sink == ModeSink::kCaller, dstFormat,
                         plan);
  return true;
}

// Checks the planned jobs, takes the call's scratch and runs them: 1 when
// done, 0 with nothing written when a job cannot run or the scratch cannot
// be had. (Inline, as the entry's own last step.)
inline int32_t RunPlannedCall(const Engine& engine, CallPlan& plan) {
  return RunScaleJobs(*plan.ops, plan.jobs, plan.jobCount, engine.allocator, plan.chainBytes,
                      [&plan](uint8_t* rows) {
                        if (plan.chainBytes == 0) return;  // no chain rows
                        uint8_t* const second =
                            plan.secondRowAt ? rows + plan.secondRowAt : nullptr;
                        plan.chain.scratchRow[0] = plan.streamChain.scratchRow[0] = rows;
                        plan.chain.scratchRow[1] = plan.streamChain.scratchRow[1] = second;
                      });
}

}  // namespace travex

#endif
