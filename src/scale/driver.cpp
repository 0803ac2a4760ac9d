#include "scale/driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "scale/scratch.h"
#include "scale/vertical_rows.h"

namespace travex {
namespace {

constexpr int32_t kMaxSamples = 65536;  // source indices must fit a 16-bit offset

size_t AlignUp(size_t n) { return (n + kScratchAlign - 1) & ~(kScratchAlign - 1); }

int64_t SpanDistance(int32_t a, int32_t b) { return std::llabs(int64_t{a} - int64_t{b}); }

// Whole source pixels across a span (both ends inclusive).
int64_t SpanPixels(int32_t a, int32_t b) { return (SpanDistance(a, b) + 256) >> 8; }

// dstWidth doubled once per decimation pass while the doubled width still
// fits in the span and in the largest row a table can address.
int32_t WorkingWidth(const KernelOps& ops, int32_t dstWidth, int64_t span, int32_t* passes) {
  int64_t w = dstWidth;
  int32_t p = 0;
  if (ops.decimate) {
    while (2 * w <= span && 2 * w <= kMaxSamples) {
      w *= 2;
      ++p;
    }
  }
  if (passes) *passes = p;
  return static_cast<int32_t>(w);
}

// Where each piece of scratch lives, for the job's frame sizes and the
// working width its horizontal span gives. Fields of an interlaced job are
// smaller than the frame, have the same span, and use the same layout.
struct ScratchLayout {
  size_t vTable, hTable, cTable, slot0, slot1, outRow, smoothRow, total;
};

ScratchLayout LayoutFor(const KernelOps& ops, const ScaleJob& job) {
  const size_t w = static_cast<size_t>(
      WorkingWidth(ops, job.dstWidth, SpanPixels(job.crop.x0, job.crop.x1), nullptr));
  const size_t slotBytes = AlignUp(w * static_cast<size_t>(ops.midBytes));
  ScratchLayout l{};
  size_t at = 0;
  l.vTable = at;
  at += AlignUp(static_cast<size_t>(job.dstHeight) * sizeof(SampleEntry));
  l.hTable = at;
  at += AlignUp(w * sizeof(SampleEntry));
  l.cTable = at;
  if (ops.chroma422) at += AlignUp(((w + 1) >> 1) * sizeof(SampleEntry));
  l.slot0 = at;
  at += slotBytes;
  l.slot1 = at;
  at += slotBytes;
  l.outRow = at;
  at += AlignUp(4 * static_cast<size_t>(job.dstWidth));
  l.smoothRow = at;
  if (ops.smooth) at += AlignUp(static_cast<size_t>(job.srcWidth) * ops.srcBytes);
  l.total = at;
  return l;
}

// Address of row y of a frame. Computed on integers so that a sink-only
// call may pass a null destination frame.
uint8_t* RowAt(uint8_t* base, ptrdiff_t pitch, int32_t y) {
  return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(base) +
                                    static_cast<uintptr_t>(pitch * y));
}

// True when entries 0 .. count-1 of a point table name samples first,
// first + 1, ...: sampling through it copies a run of the source.
bool IsRun(const SampleEntry* table, int32_t count, int32_t first) {
  for (int32_t i = 0; i < count; ++i) {
    if (table[i].offset != first + i) return false;
  }
  return true;
}

// True when every weight of a linear table is 0 or 65536, so that each
// entry takes one whole sample.
bool WeightsWhole(const SampleEntry* table, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (table[i].weight != 0 && table[i].weight != 65536) return false;
  }
  return true;
}

// Turns such a table into the point table of the same samples: an entry of
// weight 65536 stands for the sample after its offset.
void FoldWholeWeights(SampleEntry* table, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (table[i].weight == 65536) ++table[i].offset;
    table[i].weight = 0;
  }
}

struct Scratch {
  SampleEntry* vTable;
  SampleEntry* hTable;
  SampleEntry* cTable;
  uint8_t* slot[2];
  uint8_t* outRow;
  uint8_t* smoothRow;
};

// One pass of the driver over a frame or a single field.
void RunPass(const KernelOps& ops, const ScaleJob& job, const Scratch& s) {
  const int32_t dstWidth = job.dstWidth;
  const int32_t dstHeight = job.dstHeight;
  if (dstWidth < 1 || dstHeight < 1) return;
  const CropRect& c = job.crop;

  int32_t passes = 0;
  const int64_t span = SpanPixels(c.x0, c.x1);
  const int32_t w = WorkingWidth(ops, dstWidth, span, &passes);

  // Point sampling: the point filter, an axis that maps one to one, or an
  // axis over a single source sample (which has no second sample to blend).
  const uint32_t filter = job.flags & 0xF;
  const bool oneToOneH =
      (c.x0 & 0xFF) == 0 && int64_t{dstWidth} * 256 == SpanDistance(c.x0, c.x1) + 256;
  const bool oneToOneV =
      (c.y0 & 0xFF) == 0 && int64_t{dstHeight} * 256 == SpanDistance(c.y0, c.y1) + 256;
  const bool pointH = filter == FILTER_POINT || oneToOneH || job.srcWidth == 1;
  const bool pointV = filter == FILTER_POINT || oneToOneV || job.srcHeight == 1;
  // Smoothing needs a row of at least 3 samples; shorter rows go unsmoothed.
  const bool smooth = !pointH && filter == FILTER_SMOOTH && ops.smooth != nullptr &&
                      3 * span >= 4 * int64_t{w} && job.srcWidth >= 3;

  const uint32_t hMode = ((job.flags >> 12) & 3) | (pointH ? SAMPLE_POINT : 0);
  const uint32_t vMode = ((job.flags >> 14) & 3) | (pointV ? SAMPLE_POINT : 0);
  BuildSampleTable(s.vTable, dstHeight, c.y0, c.y1, vMode, 1, 0, job.srcHeight - 1);
  BuildSampleTable(s.hTable, w, c.x0, c.x1, hMode, 1, 0, job.srcWidth - 1);
  if (ops.chroma422) {
    // Chroma sample k sits at luma position 2k; an odd working width gets
    // one more entry, on the same progression, for its half pair.
    const int32_t cUpper = (job.srcWidth >> 1) - 1;
    const uint32_t cMode = hMode | (cUpper == 0 ? SAMPLE_POINT : 0);
    BuildSampleTableExtended(s.cTable, std::max(w >> 1, 1), (w + 1) >> 1,
                             static_cast<int32_t>((int64_t{c.x0} + 1) >> 1),
                             static_cast<int32_t>((int64_t{c.x1} + 1) >> 1), cMode, 1, 0, cUpper);
  }

  // A linear table that only takes whole samples (an identity span, say,
  // read up to its clamped last entry) samples like the point table of the
  // same samples, and is read as one.
  const bool wholeH = !job.generalPath && !pointH && WeightsWhole(s.hTable, w) &&
                      (!ops.chroma422 || WeightsWhole(s.cTable, (w + 1) >> 1));
  if (wholeH) {
    FoldWholeWeights(s.hTable, w);
    if (ops.chroma422) FoldWholeWeights(s.cTable, (w + 1) >> 1);
  }
  const bool samplePoint = pointH || wholeH;

  // Point sampling through tables that are the identity over the span, in
  // a kernel whose cached layout is the source layout, needs no resampling:
  // the cache refers to the source rows in place, or, where the rows are
  // halved, a copy of the run is. (4:2:2 rows must start on a pixel pair,
  // and their chroma table must run pair by pair from there.)
  const int32_t first = s.hTable[0].offset;
  const bool run =
      !job.generalPath && samplePoint && ops.srcBytes == ops.midBytes &&
      IsRun(s.hTable, w, first) &&
      (!ops.chroma422 || ((first & 1) == 0 && IsRun(s.cTable, (w + 1) >> 1, first >> 1)));
  const bool inPlace = run && passes == 0;
  const bool copyRun = run && passes > 0;
  const ptrdiff_t runOffset = static_cast<ptrdiff_t>(first) * ops.srcBytes;
  const size_t runBytes = static_cast<size_t>(w) * ops.midBytes;

  const ResampleRowFn resample = samplePoint ? ops.nearest : ops.linear;
  // Resamples (and halves) source row r into the row at out.
  auto resampleInto = [&](uint8_t* out, int32_t r) {
    const uint8_t* row = job.src + job.srcPitch * r;
    if (smooth) {
      ops.smooth(s.smoothRow, row, job.srcWidth);
      row = s.smoothRow;
    }
    if (copyRun) {
      std::memcpy(out, row + runOffset, runBytes);
    } else {
      resample(s.hTable, s.cTable, w, row, out, job.palette);
    }
    for (int32_t p = 0; p < passes; ++p) ops.decimate(out, w >> p);
  };
  const uint8_t* cached[2] = {s.slot[0], s.slot[1]};
  auto fill = [&](int32_t k, int32_t r) {
    if (inPlace) {
      cached[k] = job.src + job.srcPitch * r + runOffset;
    } else {
      resampleInto(s.slot[k], r);
      cached[k] = s.slot[k];
    }
  };

  const bool toSink = job.sink != nullptr && job.sink->fn != nullptr;
  auto emit = [&](int32_t y, uint8_t* out) {
    if (toSink) job.sink->fn(job.sink->context, RowAt(job.dst, job.dstPitch, y), out, dstWidth);
  };
  auto target = [&](int32_t y) { return toSink ? s.outRow : RowAt(job.dst, job.dstPitch, y); };

  int32_t tag[2] = {-1, -1};
  if (pointV) {
    // Where the output keeps the cached layout, a source row that only this
    // destination row uses is resampled straight into the destination.
    const bool direct =
        !job.generalPath && !toSink && !inPlace && passes == 0 && ops.midBytes == ops.outBytes;
    for (int32_t y = 0; y < dstHeight; ++y) {
      const int32_t r = s.vTable[y].offset;
      if (r != tag[0]) {
        if (direct && (y + 1 == dstHeight || s.vTable[y + 1].offset != r)) {
          resampleInto(RowAt(job.dst, job.dstPitch, y), r);
          continue;
        }
        fill(0, r);
        tag[0] = r;
      }
      uint8_t* out = target(y);
      ops.widen(out, cached[0], dstWidth);
      emit(y, out);
    }
    return;
  }

  for (int32_t y = 0; y < dstHeight; ++y) {
    const int32_t r = s.vTable[y].offset;
    const uint32_t weight = s.vTable[y].weight;
    // A weight that gives one row exactly takes that row in full; only that
    // row is needed.
    const bool single = !job.generalPath && (weight <= kBlendTopOnly || weight >= kBlendBottomOnly);
    const int32_t needCount = single ? 1 : 2;
    const int32_t need[2] = {single && weight >= kBlendBottomOnly ? r + 1 : r, r + 1};
    int32_t which[2] = {-1, -1};
    bool used[2] = {false, false};
    for (int32_t n = 0; n < needCount; ++n) {
      for (int32_t k = 0; k < 2; ++k) {
        if (tag[k] == need[n]) {
          which[n] = k;
          used[k] = true;
          break;
        }
      }
    }
    for (int32_t n = 0; n < needCount; ++n) {
      if (which[n] >= 0) continue;
      const int32_t k = used[0] ? 1 : 0;
      tag[k] = need[n];
      fill(k, need[n]);
      used[k] = true;
      which[n] = k;
    }
    uint8_t* out = target(y);
    if (needCount == 1) {
      ops.widen(out, cached[which[0]], dstWidth);
    } else {
      ops.blend(out, cached[which[0]], cached[which[1]], weight, dstWidth);
    }
    emit(y, out);
  }
}

bool Interlaced(const ScaleJob& job) { return (job.flags & FLAG_INTERLACED) != 0; }

}  // namespace

bool JobWritesRows(const ScaleJob& job) {
  const int32_t rows = Interlaced(job) ? job.dstHeight >> 1 : job.dstHeight;
  return job.dstWidth >= 1 && rows >= 1;
}

bool JobIsSound(const KernelOps& ops, const ScaleJob& job) {
  if (!JobWritesRows(job)) return true;
  const int32_t srcRows = Interlaced(job) ? job.srcHeight >> 1 : job.srcHeight;
  const int32_t minWidth = ops.chroma422 ? 2 : 1;
  return job.srcWidth >= minWidth && srcRows >= 1 && job.srcWidth <= kMaxSamples &&
         job.srcHeight <= kMaxSamples && job.dstWidth <= kMaxSamples &&
         job.dstHeight <= kMaxSamples;
}

size_t JobScratchBytes(const KernelOps& ops, const ScaleJob& job) {
  if (!JobWritesRows(job)) return 0;
  return LayoutFor(ops, job).total;
}

void RunScaleJob(const KernelOps& ops, const ScaleJob& job, uint8_t* scratch) {
  if (!JobWritesRows(job)) return;
  const ScratchLayout l = LayoutFor(ops, job);
  Scratch s;
  s.vTable = reinterpret_cast<SampleEntry*>(scratch + l.vTable);
  s.hTable = reinterpret_cast<SampleEntry*>(scratch + l.hTable);
  s.cTable = reinterpret_cast<SampleEntry*>(scratch + l.cTable);
  s.slot[0] = scratch + l.slot0;
  s.slot[1] = scratch + l.slot1;
  s.outRow = scratch + l.outRow;
  s.smoothRow = scratch + l.smoothRow;

  if (!Interlaced(job)) {
    RunPass(ops, job, s);
    return;
  }
  // Each field is a frame of its own: every other row, half the height, the
  // vertical span halved. The odd last row of an odd height is in neither.
  ScaleJob field = job;
  field.flags &= ~FLAG_INTERLACED;
  field.crop.y0 = job.crop.y0 >> 1;
  field.crop.y1 = job.crop.y1 >> 1;
  field.srcPitch = 2 * job.srcPitch;
  field.dstPitch = 2 * job.dstPitch;
  field.srcHeight = job.srcHeight >> 1;
  field.dstHeight = job.dstHeight >> 1;
  RunPass(ops, field, s);
  if (field.srcHeight >= 1) field.src = job.src + job.srcPitch;
  field.dst = RowAt(job.dst, job.dstPitch, 1);
  RunPass(ops, field, s);
}

void RunKernel(const KernelOps& ops, const uint8_t* src, int32_t srcPitch, int32_t srcWidth,
               int32_t srcHeight, uint8_t* dst, int32_t dstPitch, int32_t dstWidth,
               int32_t dstHeight, const uint8_t* palette, uint32_t flags, const CropRect* crop,
               const RowSink* sink) {
  ScaleJob job{src,       srcPitch, srcWidth, srcHeight, dst,  dstPitch, dstWidth,
               dstHeight, palette,  flags,    {},        sink, false};
  job.crop = crop ? *crop
                  : CropRect{0, 0, static_cast<int32_t>((int64_t{srcWidth} - 1) * 256),
                             static_cast<int32_t>((int64_t{srcHeight} - 1) * 256)};
  if (!JobWritesRows(job) || !JobIsSound(ops, job)) return;
  ScratchBuffer scratch;
  if (!scratch.Reserve(JobScratchBytes(ops, job), kScratchAlign)) return;
  RunScaleJob(ops, job, scratch.data());
}

}  // namespace travex
