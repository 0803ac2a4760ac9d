// One call of the entry, typed: its frames, its decoded mode and flags
// words, and the plan that turns it into the jobs the scaling driver runs.
#ifndef TRAVEX_API_CALL_H
#define TRAVEX_API_CALL_H

#include <cstddef>
#include <cstdint>

#include "api/chain.h"
#include "api/engine.h"
#include "api/options.h"
#include "scale/driver.h"
#include "scale/kernel_ops.h"
#include "scale/scale_job.h"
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

// Plans call on engine into plan. False, with nothing written anywhere,
// when the call is refused for its arguments: a null frame or sink, a size
// out of range, a pair that is not served, a palette missing.
bool PlanCall(const Engine& engine, const Call& call, CallPlan* plan);

// Checks the planned jobs, takes the call's scratch and runs them: 1 when
// done, 0 with nothing written when a job cannot run or the scratch cannot
// be had. (Inline, as the entry's own last step.)
inline int32_t RunPlannedCall(const Engine& engine, CallPlan& plan) {
  return RunScaleJobs(*plan.ops, plan.jobs, plan.jobCount, engine.allocator, plan.chainBytes,
                      [&plan](uint8_t* rows) {
                        uint8_t* const second =
                            plan.secondRowAt ? rows + plan.secondRowAt : nullptr;
                        plan.chain.scratchRow[0] = plan.streamChain.scratchRow[0] = rows;
                        plan.chain.scratchRow[1] = plan.streamChain.scratchRow[1] = second;
                      });
}

}  // namespace travex

#endif
