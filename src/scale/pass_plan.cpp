#include "scale/pass_plan.h"

#include <algorithm>
#include <cstdlib>

#include "scale/units.h"

namespace travex {
namespace {

int64_t SpanDistance(int32_t a, int32_t b) { return std::llabs(int64_t{a} - int64_t{b}); }

// An axis that maps count outputs one to one onto whole source pixels.
bool OneToOne(int32_t start, int32_t end, int32_t count) {
  return start % kCoordUnit == 0 &&
         int64_t{count} * kCoordUnit == SpanDistance(start, end) + kCoordUnit;
}

uint32_t TableMode(Align align, bool point) {
  return static_cast<uint32_t>(align) | (point ? SAMPLE_POINT : 0);
}

// True when entries 0 .. count-1 of a point table name samples first,
// first + 1, ...: sampling through it copies a run of the source.
bool IsRun(const SampleEntry* table, int32_t count, int32_t first) {
  for (int32_t i = 0; i < count; ++i) {
    if (table[i].offset != first + i) return false;
  }
  return true;
}

// True when every weight of a linear table is 0 or kWeightScale, so that
// each entry takes one whole sample. (Weights are at most kWeightScale.)
bool WeightsWhole(const SampleEntry* table, int32_t count) {
  uint32_t fractions = 0;
  for (int32_t i = 0; i < count; ++i) fractions |= table[i].weight & (kWeightScale - 1);
  return fractions == 0;
}

// Turns such a table into the point table of the same samples: an entry of
// weight kWeightScale stands for the sample after its offset.
void FoldWholeWeights(SampleEntry* table, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    table[i].offset = static_cast<uint16_t>(table[i].offset + (table[i].weight >> 16));
    table[i].weight = 0;
  }
}

// True when every entry of a linear vertical table blends its two rows by
// one half and no two neighbouring entries share a row (forwards or
// mirrored).
bool DisjointHalves(const SampleEntry* table, int32_t count) {
  if (table[0].weight != 32768) return false;
  for (int32_t i = 1; i < count; ++i) {
    const int32_t apart = table[i].offset - table[i - 1].offset;
    if (table[i].weight != 32768 || static_cast<uint32_t>(apart + 1) <= 2u) return false;
  }
  return true;
}

}  // namespace

PassPlan PlanPass(const KernelOps& ops, const ScaleJob& job, const PlanRoom& room,
                  WorkingRow working) {
  PassPlan p;
  const CropRect& c = job.crop;
  const int64_t span = SpanPixels(c.x0, c.x1);
  p.width = working.width;
  p.passes = working.passes;

  // Point sampling: the point filter, an axis that maps one to one, or an
  // axis over a single source sample (which has no second sample to blend).
  const Filter filter = job.options.filter;
  p.pointH = filter == Filter::kPoint || OneToOne(c.x0, c.x1, job.dstWidth) || job.srcWidth == 1;
  p.pointV = filter == Filter::kPoint || OneToOne(c.y0, c.y1, job.dstHeight) || job.srcHeight == 1;
  // Smoothing needs a row of at least 3 samples; shorter rows go unsmoothed.
  p.smooth = !p.pointH && filter == Filter::kSmooth && ops.smooth != nullptr &&
             3 * span >= 4 * int64_t{p.width} && job.srcWidth >= 3;

  const uint32_t hMode = TableMode(job.options.alignH, p.pointH);
  const uint32_t vMode = TableMode(job.options.alignV, p.pointV);
  // A vertical table that its progression shows to average pairs of rows,
  // each used once, is written as such, without the build and the check
  // of the paired rows below. (The general path builds every table.)
  int32_t halvesFirst = 0, halvesStride = 0;
  const bool knownHalves = !job.generalPath && !p.pointV &&
                           SampleTableIsHalves(job.dstHeight, c.y0, c.y1, vMode, 0,
                                               job.srcHeight - 1, &halvesFirst, &halvesStride);
  if (knownHalves) {
    SampleEntry* const v = room.vTable;
    const int32_t rows = job.dstHeight;
    for (int32_t i = 0; i < rows; ++i) {
      v[i] = SampleEntry{static_cast<uint16_t>(halvesFirst + i * halvesStride), 32768};
    }
  } else {
    BuildSampleTable(room.vTable, job.dstHeight, c.y0, c.y1, vMode, 1, 0, job.srcHeight - 1);
  }
  // A horizontal table that its progression shows to be a run of whole
  // samples is the point table of the run, as the shortcuts below would
  // leave it: it is known without the build and their checks, and written
  // only where rows read it. (The general path builds every table.)
  int32_t runFirst = 0;
  const bool knownRun =
      !job.generalPath && !ops.chroma422 &&
      SampleTableIsRun(p.width, c.x0, c.x1, hMode, 0, job.srcWidth - 1, &runFirst);
  if (!knownRun) BuildSampleTable(room.hTable, p.width, c.x0, c.x1, hMode, 1, 0, job.srcWidth - 1);
  p.vTable = room.vTable;
  p.hTable = room.hTable;
  if (ops.chroma422) {
    // Chroma sample k sits at luma position 2k; an odd working width gets
    // one more entry, on the same progression, for its half pair.
    const int32_t cUpper = (job.srcWidth >> 1) - 1;
    const uint32_t cMode = hMode | (cUpper == 0 ? SAMPLE_POINT : 0);
    p.chromaCount = (p.width + 1) >> 1;
    BuildSampleTableExtended(room.cTable, std::max(p.width >> 1, 1), p.chromaCount,
                             static_cast<int32_t>((int64_t{c.x0} + 1) >> 1),
                             static_cast<int32_t>((int64_t{c.x1} + 1) >> 1), cMode, 1, 0, cUpper);
    p.cTable = room.cTable;
  }

  // The shortcuts. Each gives the bytes of the general algorithm; the
  // general path runs without any of them.
  if (job.generalPath) return p;
  p.singleRowFetch = true;
  p.averageHalves = true;
  // A reduction by two down the frame uses each source row once, averaged
  // with its neighbour: the rows are built and averaged pair by pair.
  p.pairedRows = !p.pointV && (knownHalves || DisjointHalves(room.vTable, job.dstHeight));
  // A linear table that only takes whole samples (an identity span, say,
  // read up to its clamped last entry) samples like the point table of the
  // same samples, and is read as one.
  p.wholeH =
      !p.pointH && (knownRun || (WeightsWhole(room.hTable, p.width) &&
                                 (!ops.chroma422 || WeightsWhole(room.cTable, p.chromaCount))));
  if (p.wholeH && !knownRun) {
    FoldWholeWeights(room.hTable, p.width);
    if (ops.chroma422) FoldWholeWeights(room.cTable, p.chromaCount);
  }
  // Point sampling through tables that are the identity over the span, in
  // a kernel whose cached layout is the source layout, needs no resampling:
  // the cache refers to the source rows in place, or, where the rows are
  // smoothed or halved, a copy of the run (of the smoothed row) is. (4:2:2
  // rows must start on a pixel pair, and their chroma table must run pair
  // by pair from there.)
  const int32_t first = knownRun ? runFirst : p.hTable[0].offset;
  const bool run =
      (p.pointH || p.wholeH) && ops.srcBytes == ops.midBytes &&
      (knownRun || IsRun(p.hTable, p.width, first)) &&
      (!ops.chroma422 || ((first & 1) == 0 && IsRun(p.cTable, p.chromaCount, first >> 1)));
  // Rows that copy the run never read the table; others resample through it.
  if (knownRun && !run) {
    SampleEntry* const h = room.hTable;
    const int32_t width = p.width;
    for (int32_t i = 0; i < width; ++i) h[i] = SampleEntry{static_cast<uint16_t>(runFirst + i), 0};
  }
  p.inPlace = run && p.passes == 0 && !p.smooth;
  p.copyRun = run && !p.inPlace;
  p.runOffset = run ? static_cast<ptrdiff_t>(first) * ops.srcBytes : 0;
  // Short halved runs, paired: one row halves both source rows and averages
  // them, with no trip through the slots.
  p.halvePairs = p.pairedRows && p.copyRun && p.passes == 1 && !p.smooth &&
                 ops.decimateFrom != nullptr && ops.halvePairFrom != nullptr && p.width >= 2 &&
                 p.width <= kHalvePairMaxLength && job.dstWidth == (p.width >> 1);
  // Positions outside the source repeat its edge samples, so a rectangle
  // reaching far outside the frame makes rows that begin and end in long
  // runs; only the part between them is worked on.
  if (!run) {
    *room.edgeRuns = FindEdgeRuns(ops, p.hTable, p.cTable, p.width, p.passes);
    if (room.edgeRuns->use) p.edgeRuns = room.edgeRuns;
  }
  // Other linear rows of packed pixels go through a plan of the table, where
  // each chunk of output bytes fits one window of source bytes.
  p.planned = !p.pointH && !p.wholeH && !run && p.edgeRuns == nullptr && ops.planned != nullptr &&
              BuildResamplePlan(p.hTable, p.width, ops.srcBytes, ops.midBytes, job.srcWidth,
                                room.chunks, room.resample);
  if (p.planned) p.resample = room.resample;
  // Where the output keeps the cached layout, a source row that only one
  // destination row uses is resampled straight into the destination.
  const bool toSink = job.sink != nullptr && job.sink->fn != nullptr;
  p.directWrites =
      p.pointV && !toSink && !p.inPlace && p.passes == 0 && ops.midBytes == ops.outBytes;
  p.handOver = toSink && job.sinkOnlyReads && ops.midBytes == ops.outBytes;
  // A large destination that the call only writes would be read in, line
  // by line, before each is overwritten; the sink that stores past the
  // caches writes it instead, or, without a sink, the stream rows copy,
  // average and blend the cached rows into it. (Small ones stay in the
  // caches, where the caller is likely to read them soon.)
  const bool large =
      job.streamRowBytes > 0 && int64_t{job.streamRowBytes} * job.dstHeight >= job.streamFrom;
  p.streamWrites = large && (toSink ? job.streamSink != nullptr && job.streamSink->fn != nullptr
                                    : ops.stream != nullptr && ops.streamAverage != nullptr &&
                                          ops.streamBlend != nullptr);
  // Longer halved runs, paired, where the level reads both rows in one
  // pass and stores the averages as the destination takes them.
  p.halvePairRows = p.pairedRows && p.copyRun && p.passes == 1 && !p.smooth && !toSink &&
                    (p.streamWrites || !p.halvePairs) && ops.decimateFrom != nullptr &&
                    (p.streamWrites ? ops.streamHalvePairRows : ops.halvePairRows) != nullptr &&
                    p.width >= 2 && job.dstWidth == (p.width >> 1);
  return p;
}

}  // namespace travex
