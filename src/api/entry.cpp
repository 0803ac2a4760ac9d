// The three exported entries: argument checks and normalisation, the choice
// of the mode-word sink, routing, and one kernel run with scratch taken up
// front.
#include <algorithm>

#include "api/chain.h"
#include "api/engine.h"
#include "api/formats.h"
#include "api/options.h"
#include "api/routes.h"
#include "scale/driver.h"
#include "scale/planar420.h"
#include "scale/scratch.h"
#include "scale/units.h"
#include "travex.h"

namespace travex {
namespace {

bool DimensionOk(int32_t v) { return v >= 1 && v <= kMaxSize; }

// The sink chosen by bits 8-15 of the mode word: the caller's, a compositing
// row for 32-bit destinations, or none.
inline RowSink ModeSink(const ConverterTable& converters, uint32_t mode,
                        const FormatInfo& dstFormat, const RowSink* sink) {
  const uint32_t m = mode & 0xFF00;
  if (m == MODE_USER_SINK) return *sink;
  if (dstFormat.family == FormatFamily::kPacked && dstFormat.bytesPerPixel == 4) {
    if (m == MODE_BLEND_OVER) return RowSink{converters.fn[kBlend_Over], 0};
    if (m == MODE_BLEND_UNDER) return RowSink{converters.fn[kBlend_Under], 0};
  }
  return RowSink{nullptr, 0};
}

FourCC ShorthandCode(FourCC f) { return f == FOURCC_RGB3 ? FOURCC_BGR3 : f; }

// The body of RunCall, written into the exported entry as well, which so
// hands its arguments on without a call.
[[gnu::always_inline]] inline int32_t CallOn(const Engine& engine, uint32_t mode, FourCC srcFourCC,
                                             const void* srcFrame, int32_t srcPitch,
                                             int32_t srcWidth, int32_t srcHeight, FourCC dstFourCC,
                                             void* dstFrame, int32_t dstPitch, int32_t dstWidth,
                                             int32_t dstHeight, const void* paletteEntries,
                                             uint32_t flags, const CropRect* crop,
                                             const RowSink* sink) {
  const uint8_t* src = static_cast<const uint8_t*>(srcFrame);
  uint8_t* dst = static_cast<uint8_t*>(dstFrame);
  const uint8_t* palette = static_cast<const uint8_t*>(paletteEntries);
  if (src == nullptr) return 0;
  const bool userSink = (mode & 0xFF00) == MODE_USER_SINK;
  if (userSink && sink == nullptr) return 0;
  if (dst == nullptr && !(userSink && sink->fn != nullptr)) return 0;
  if (!DimensionOk(srcWidth) || !DimensionOk(srcHeight) || !DimensionOk(dstWidth) ||
      !DimensionOk(dstHeight)) {
    return 0;
  }
  const Route* route = FindRoute(srcFourCC, dstFourCC);
  if (route == nullptr) return 0;
  const FormatInfo& srcFormat = *FindFormat(srcFourCC);
  const FormatInfo& dstFormat = *FindFormat(dstFourCC);
  if (srcFormat.colour == ColourSpace::kPalette && palette == nullptr) return 0;

  // Copy mode: the common top-left area, unscaled and point-sampled.
  const int32_t srcFrameHeight = srcHeight;
  const int32_t dstFrameHeight = dstHeight;
  const ScaleOptions options = DecodeOptions(flags);
  if (options.copy) {
    mode &= ~MODE_CROP;
    srcWidth = dstWidth = std::min(srcWidth, dstWidth);
    srcHeight = dstHeight = std::min(srcHeight, dstHeight);
  }
  const CropRect rect =
      ((mode & MODE_CROP) && crop != nullptr)
          ? *crop
          : CropRect{0, 0, (srcWidth - 1) * kCoordUnit, (srcHeight - 1) * kCoordUnit};
  const ConverterTable& converters = engine.converters;
  const RowSink modeSink = ModeSink(converters, mode, dstFormat, sink);

  const KernelOps& ops = engine.kernels.ops[route->kernel];
  if (srcFormat.planar()) {
    return ScalePlanar420(ops, engine.generalPath, engine.allocator,
                          srcFormat.vFirst != dstFormat.vFirst, src, srcPitch, srcWidth, srcHeight,
                          srcFrameHeight, dst, dstPitch, dstWidth, dstHeight, dstFrameHeight,
                          palette, options, &rect, &modeSink);
  }

  SinkChain chain;  // filled by MakeRowSink where the record uses it
  const RowSinkFn c1 = route->c1 == kConvert_None ? nullptr : converters.fn[route->c1];
  const RowSinkFn c2 = route->c2 == kConvert_None ? nullptr : converters.fn[route->c2];
  const RowSink record = MakeRowSink(c1, c2, modeSink, &chain);
  ScaleJob job{src,       srcPitch, srcWidth, srcHeight, dst,     dstPitch,          dstWidth,
               dstHeight, palette,  options,  rect,      &record, engine.generalPath};
  // The library's own row functions only read their source row, except the
  // three-stage chain, which uses it as its second scratch row; the caller's
  // sink is handed a row of its own.
  job.sinkOnlyReads = record.fn != ChainSink3 && !(userSink && c1 == nullptr);
  // Without a sink of the mode word (the caller's, or compositing, which
  // reads the destination) the destination rows are only written: the
  // same chain with its last converter storing past the caches can write
  // them.
  SinkChain streamChain;
  RowSink streamRecord{nullptr, 0};
  if (modeSink.fn == nullptr) {
    const RowSinkFn last = c1 ? converters.stream[c2 ? route->c2 : route->c1] : nullptr;
    if (last != nullptr) {
      streamRecord = c2 ? MakeRowSink(c1, last, modeSink, &streamChain)
                        : MakeRowSink(last, nullptr, modeSink, &streamChain);
      job.streamSink = &streamRecord;
    }
    job.streamFence = converters.fence;
    job.streamRowBytes = dstWidth * dstFormat.bytesPerPixel;
    job.streamFrom = engine.streamFrom;
  }
  if (!JobIsSound(ops, job)) return 0;
  const JobLayout layout = LayoutJob(ops, job);
  const size_t kernelBytes = layout.total;
  const size_t chainBytes = c1 ? 4 * static_cast<size_t>(dstWidth) : 0;
  ScratchBuffer scratch(engine.allocator);
  if (!scratch.Reserve(kernelBytes + chainBytes, kScratchAlign)) return 0;
  chain.scratchRow = scratch.data() + kernelBytes;
  streamChain.scratchRow = chain.scratchRow;
  RunScaleJob(ops, job, layout, scratch.data());
  return 1;
}

}  // namespace

int32_t RunCall(const Engine& engine, uint32_t mode, FourCC srcFourCC, const void* srcFrame,
                int32_t srcPitch, int32_t srcWidth, int32_t srcHeight, FourCC dstFourCC,
                void* dstFrame, int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,
                const void* paletteEntries, uint32_t flags, const CropRect* crop,
                const RowSink* sink) {
  return CallOn(engine, mode, srcFourCC, srcFrame, srcPitch, srcWidth, srcHeight, dstFourCC,
                dstFrame, dstPitch, dstWidth, dstHeight, paletteEntries, flags, crop, sink);
}

}  // namespace travex

extern "C" {

TRAVEX_API int32_t TRAVEX_CALL Travex(uint32_t mode, FourCC srcFourCC, const void* src,
                                      int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,
                                      FourCC dstFourCC, void* dst, int32_t dstPitch,
                                      int32_t dstWidth, int32_t dstHeight, const void* palette,
                                      uint32_t flags, const CropRect* crop, const RowSink* sink) {
  return travex::CallOn(travex::ActiveEngine(), mode, srcFourCC, src, srcPitch, srcWidth, srcHeight,
                        dstFourCC, dst, dstPitch, dstWidth, dstHeight, palette, flags, crop, sink);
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
