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
// one half and the entries move on by the same rows, at least two (forwards
// or mirrored), so that no two neighbours share a row: the progression
// *first + i * *stride.
bool DisjointHalves(const SampleEntry* table, int32_t count, int32_t* first, int32_t* stride) {
  const int32_t apart = count > 1 ? table[1].offset - table[0].offset : 2;
  if (table[0].weight != 32768 || static_cast<uint32_t>(apart + 1) <= 2u) return false;
  for (int32_t i = 1; i < count; ++i) {
    if (table[i].weight != 32768 || table[i].offset - table[i - 1].offset != apart) return false;
  }
  *first = table[0].offset;
  *stride = apart;
  return true;
}

// Point sampling: the point filter, an axis that maps one to one, or an
// axis over a single source sample (which has no second sample to blend).
// Smoothing needs a row of at least 3 samples; shorter rows go unsmoothed.
[[gnu::always_inline]] inline bool PointDown(const ScaleJob& job) {
  const CropRect& c = job.crop;
  return job.options.filter == Filter::kPoint || OneToOne(c.y0, c.y1, job.dstHeight) ||
         job.srcHeight == 1;
}

[[gnu::always_inline]] inline void ChooseSamplingAcross(const KernelOps& ops, const ScaleJob& job,
                                                        PassPlan* p) {
  const CropRect& c = job.crop;
  const Filter filter = job.options.filter;
  p->pointH = filter == Filter::kPoint || OneToOne(c.x0, c.x1, job.dstWidth) || job.srcWidth == 1;
  p->smooth = !p->pointH && filter == Filter::kSmooth && ops.smooth != nullptr &&
              3 * SpanPixels(c.x0, c.x1) >= 4 * int64_t{p->width} && job.srcWidth >= 3;
}

// What the tables' progressions showed before they were built: a vertical
// table of disjoint halves, rows pairFirst + i * pairStride of the plan,
// and a horizontal table that is a run of whole samples from runFirst.
struct KnownTables {
  bool halves = false;
  bool run = false;
  int32_t runFirst = 0;
};

// A vertical table that its progression shows to average pairs of rows,
// each used once, is known without the build and the check of the pair
// loop, and left unwritten: the pair loop reads its rows from the
// progression, which goes straight into the plan. (The general path knows
// no table, and builds every one.)
[[gnu::always_inline]] inline bool KnowsHalves(const ScaleJob& job, bool pointV, int32_t* first,
                                               int32_t* stride) {
  const CropRect& c = job.crop;
  return !job.generalPath && !pointV &&
         SampleTableIsHalves(job.dstHeight, c.y0, c.y1, TableMode(job.options.alignV, false), 0,
                             job.srcHeight - 1, first, stride);
}

// A horizontal table that its progression shows to be a run of whole
// samples is the point table of the run, as the shortcuts would leave it:
// it is known without the build and their checks, and written only where
// rows read it (WriteRunTable). (The run's first sample is never below 0,
// the lowest sample.)
[[gnu::always_inline]] inline bool KnowsRun(const KernelOps& ops, const ScaleJob& job,
                                            const PassPlan& p, int32_t* first) {
  const CropRect& c = job.crop;
  return !job.generalPath && !ops.chroma422 &&
         SampleTableIsRun(p.width, c.x0, c.x1, TableMode(job.options.alignH, p.pointH), 0,
                          job.srcWidth - 1, first);
}

// Chroma sample k sits at luma position 2k; an odd working width gets one
// more entry, on the same progression, for its half pair.
void BuildChromaTable(const ScaleJob& job, PassPlan* p, SampleEntry* table) {
  const CropRect& c = job.crop;
  const int32_t upper = (job.srcWidth >> 1) - 1;
  const uint32_t mode = TableMode(job.options.alignH, p->pointH) | (upper == 0 ? SAMPLE_POINT : 0);
  p->chromaCount = (p->width + 1) >> 1;
  BuildSampleTableExtended(table, std::max(p->width >> 1, 1), p->chromaCount,
                           static_cast<int32_t>((int64_t{c.x0} + 1) >> 1),
                           static_cast<int32_t>((int64_t{c.x1} + 1) >> 1), mode, 1, 0, upper);
  p->cTable = table;
}

// The tables that are not known, built into the room.
void BuildTables(const KernelOps& ops, const ScaleJob& job, const PlanRoom& room,
                 const KnownTables& known, PassPlan* p) {
  const CropRect& c = job.crop;
  if (!known.halves) {
    BuildSampleTable(room.vTable, job.dstHeight, c.y0, c.y1,
                     TableMode(job.options.alignV, p->pointV), 1, 0, job.srcHeight - 1);
    p->vTable = room.vTable;
  }
  if (!known.run) {
    BuildSampleTable(room.hTable, p->width, c.x0, c.x1, TableMode(job.options.alignH, p->pointH), 1,
                     0, job.srcWidth - 1);
  }
  p->hTable = room.hTable;
  if (ops.chroma422) BuildChromaTable(job, p, room.cTable);
}

// A reduction by two down the frame uses each source row once, averaged
// with its neighbour: the rows are built and averaged pair by pair, the
// pairs a progression of rows.
[[gnu::always_inline]] inline bool AveragesOwnPairs(const KnownTables& known, int32_t rows,
                                                    PassPlan* p) {
  if (p->pointV) return false;
  if (known.halves) return true;  // the progression is in the plan
  return DisjointHalves(p->vTable, rows, &p->pairFirst, &p->pairStride);
}

// A linear table that only takes whole samples (an identity span, say,
// read up to its clamped last entry) samples like the point table of the
// same samples, and is read as one once folded into it.
[[gnu::always_inline]] inline bool TakesWholeSamples(const KernelOps& ops, const PassPlan& p,
                                                     const KnownTables& known) {
  return !p.pointH && (known.run || (WeightsWhole(p.hTable, p.width) &&
                                     (!ops.chroma422 || WeightsWhole(p.cTable, p.chromaCount))));
}

// Point sampling through tables that are the identity over the span, in a
// kernel whose cached layout is the source layout, needs no resampling: the
// cache refers to the source rows in place, or, where the rows are smoothed
// or halved, a copy of the run (of the smoothed row) is. (4:2:2 rows must
// start on a pixel pair, and their chroma table must run pair by pair from
// there.)
[[gnu::always_inline]] inline bool ReadsRun(const KernelOps& ops, const PassPlan& p,
                                            const KnownTables& known, int32_t first) {
  return (p.pointH || p.wholeH) && ops.srcBytes == ops.midBytes &&
         (known.run || IsRun(p.hTable, p.width, first)) &&
         (!ops.chroma422 || ((first & 1) == 0 && IsRun(p.cTable, p.chromaCount, first >> 1)));
}

// Rows that copy the run never read the table; where a known run is
// resampled after all, its point table is written out.
void WriteRunTable(SampleEntry* h, int32_t width, int32_t first) {
  for (int32_t i = 0; i < width; ++i) h[i] = SampleEntry{static_cast<uint16_t>(first + i), 0};
}

// How the cache builds rows that read a run of the source.
[[gnu::always_inline]] inline RowSource RunSource(const KernelOps& ops, const PassPlan& p) {
  if (p.passes == 0 && !p.smooth) return RowSource::kInPlace;
  return p.passes > 0 && ops.halveFrom != nullptr ? RowSource::kHalvedRun : RowSource::kCopiedRun;
}

// How the cache builds rows that resample. Positions outside the source
// repeat its edge samples, so a rectangle reaching far outside the frame
// makes rows that begin and end in long runs; only the part between them is
// worked on. 3-byte rows whose samples move on with the output go through
// shift runs, where a table needs few; other linear rows of packed pixels
// through a plan of the table, where each chunk of output bytes fits one
// window of source bytes.
RowSource ResampledSource(const KernelOps& ops, const ScaleJob& job, const PlanRoom& room,
                          PassPlan* p) {
  *room.edgeRuns = FindEdgeRuns(ops, p->hTable, p->cTable, p->width, p->passes);
  if (room.edgeRuns->use) {
    p->edgeRuns = room.edgeRuns;
    return RowSource::kEdgeRuns;
  }
  const bool linear = !p->pointH && !p->wholeH;
  if (linear && ops.shiftRuns != nullptr &&
      BuildShiftRuns(p->hTable, p->width, job.srcWidth, room.chunks, room.shiftRuns)) {
    p->shiftRuns = room.shiftRuns;
    return RowSource::kShiftRuns;
  }
  if (linear && ops.planned != nullptr &&
      BuildResamplePlan(p->hTable, p->width, ops.srcBytes, ops.midBytes, job.srcWidth, room.chunks,
                        room.resample)) {
    p->resample = room.resample;
    return RowSource::kPlanned;
  }
  return RowSource::kResampled;
}

// The cached rows' source and the horizontal shortcuts behind it.
[[gnu::always_inline]] inline void ChooseRowSource(const KernelOps& ops, const ScaleJob& job,
                                                   const PlanRoom& room, const KnownTables& known,
                                                   PassPlan* p) {
  p->wholeH = TakesWholeSamples(ops, *p, known);
  if (p->wholeH && !known.run) {
    FoldWholeWeights(room.hTable, p->width);
    if (ops.chroma422) FoldWholeWeights(room.cTable, p->chromaCount);
  }
  p->resampleRow = p->pointH || p->wholeH ? ops.nearest : ops.linear;
  const int32_t first = known.run ? known.runFirst : p->hTable[0].offset;
  if (!ReadsRun(ops, *p, known, first)) {
    if (known.run) WriteRunTable(room.hTable, p->width, known.runFirst);
    p->source = ResampledSource(ops, job, room, p);
    return;
  }
  p->source = RunSource(ops, *p);
  p->runOffset = static_cast<ptrdiff_t>(first) * ops.srcBytes;
  if (p->source == RowSource::kHalvedRun) p->halveRun = ops.halveFrom;
}

[[gnu::always_inline]] inline bool ToSink(const ScaleJob& job) {
  return job.sink != nullptr && job.sink->fn != nullptr;
}

// A large destination that the call only writes would be read in, line by
// line, before each is overwritten; the sink that stores past the caches
// writes it instead, or, without a sink, the stream rows copy, average and
// blend the cached rows into it. (Small ones stay in the caches, where the
// caller is likely to read them soon.)
[[gnu::always_inline]] inline bool StreamsWrites(const KernelOps& ops, const ScaleJob& job) {
  const bool large =
      job.streamRowBytes > 0 && int64_t{job.streamRowBytes} * job.dstHeight >= job.streamFrom;
  if (!large) return false;
  if (ToSink(job)) return job.streamSink != nullptr && job.streamSink->fn != nullptr;
  return ops.stream != nullptr && ops.streamAverage != nullptr && ops.streamBlend != nullptr;
}

// Where finished rows go: the sink (the streamed one when streaming), or
// the destination rows, through the stream rows when streaming.
[[gnu::always_inline]] inline void ChooseOutput(const KernelOps& ops, const ScaleJob& job,
                                                PassPlan* p) {
  p->streamWrites = StreamsWrites(ops, job);
  const RowSink* sink = p->streamWrites ? job.streamSink : job.sink;
  p->sink = sink != nullptr && sink->fn != nullptr ? sink : nullptr;
  if (p->streamWrites && p->sink == nullptr) {
    p->streamRow = ops.stream;
    p->streamAverage = ops.streamAverage;
    p->streamBlend = ops.streamBlend;
  }
  // Where the output keeps the cached layout, a source row that only one
  // destination row uses is resampled straight into the destination, and a
  // sink that only reads is handed the cached row.
  const bool sameLayout = ops.midBytes == ops.outBytes;
  p->directWrites =
      p->pointV && !ToSink(job) && p->source != RowSource::kInPlace && p->passes == 0 && sameLayout;
  p->handOver = ToSink(job) && job.sinkOnlyReads && sameLayout;
}

// Pairs written straight into the destination with each row one or two
// halvings of the run straight out of the source: one row does the pair
// where the level has it (short rows, every pair of the frame in one call
// where it can, or rows of any length in one pass over both, stored as the
// destination takes them), else, for one halving, the halving fills the
// slots. (Each halving pass doubles the working width of dstWidth.)
[[gnu::always_inline]] inline void ChoosePairRows(const KernelOps& ops, PassPlan* p) {
  if (!p->pairLoop || p->source != RowSource::kHalvedRun || p->smooth || p->sink != nullptr) {
    return;
  }
  if (p->passes == 2) {
    // Halved twice: one row does both halvings of the pair where the level
    // has it (stored as they are), else the rows go through the cache.
    if (!p->streamWrites) p->onePassPair = ops.quarterPairRows;
    return;
  }
  if (p->passes != 1) return;
  if (p->streamWrites) {
    p->onePassPair = ops.streamHalvePairRows;
  } else if (ops.halvePairFrame != nullptr && p->width <= kHalvePairMaxLength) {
    p->pairFrame = ops.halvePairFrame;
    return;
  } else if (ops.halvePairFrom != nullptr && p->width <= kHalvePairMaxLength) {
    p->onePassPair = ops.halvePairFrom;
  } else {
    p->onePassPair = ops.halvePairRows;
  }
  if (p->onePassPair == nullptr) p->slotHalving = p->halveRun;
}

// Pairs whose halving passes follow the build of each row into its slot
// (resampled or a copy of the run): the halvings and the average in one row
// where the level has it, into the output row the average would fill: for
// one pass the built pair row, for two the row of pairs halved twice. (The
// stream rows, which the level may have for the average alone, keep it.)
[[gnu::always_inline]] inline void ChooseBuiltPair(const KernelOps& ops, PassPlan* p) {
  if (ops.halveBuiltPair == nullptr && ops.quarterPairRows == nullptr) return;
  const RowSource s = p->source;
  const bool built = s == RowSource::kPlanned || s == RowSource::kShiftRuns ||
                     s == RowSource::kResampled || s == RowSource::kCopiedRun;
  if (!p->pairLoop || !built || p->streamAverage != nullptr) return;
  if (p->passes == 1) p->builtPair = ops.halveBuiltPair;
  if (p->passes == 2) p->builtPair = ops.quarterPairRows;
}

// The shortcuts, on the tables built and known. Each gives the bytes of
// the general algorithm.
[[gnu::always_inline]] inline void ChooseShortcuts(const KernelOps& ops, const ScaleJob& job,
                                                   const PlanRoom& room, const KnownTables& known,
                                                   PassPlan* p) {
  p->singleRowFetch = true;
  p->averageHalves = true;
  p->pairLoop = AveragesOwnPairs(known, job.dstHeight, p);
  ChooseRowSource(ops, job, room, known, p);
  ChooseOutput(ops, job, p);
  ChoosePairRows(ops, p);
  ChooseBuiltPair(ops, p);
}

}  // namespace

PassPlan PlanPass(const KernelOps& ops, const ScaleJob& job, const PlanRoom& room,
                  WorkingRow working) {
  PassPlan p(working);
  p.pointV = PointDown(job);
  ChooseSamplingAcross(ops, job, &p);
  KnownTables known;
  known.halves = KnowsHalves(job, p.pointV, &p.pairFirst, &p.pairStride);
  known.run = KnowsRun(ops, job, p, &known.runFirst);
  BuildTables(ops, job, room, known, &p);
  // The general path runs without any shortcut.
  if (job.generalPath) {
    p.resampleRow = p.pointH ? ops.nearest : ops.linear;
    p.sink = ToSink(job) ? job.sink : nullptr;
    return p;
  }
  ChooseShortcuts(ops, job, room, known, &p);
  return p;
}

bool PlanPassWithoutRoom(const KernelOps& ops, const ScaleJob& job, PassPlan* p) {
  // Both tables known (which a job that writes no rows never has) and
  // cached rows of the source layout: the rows read a run of the source
  // and the plan writes nothing into a room. The rows down come first, so
  // that a pass that needs the room loses little here. (The refusals asked
  // again are free where the caller has asked them, and let the compiler
  // drop the branches they rule out.)
  if (!MayPlanWithoutRoom(ops, job)) return false;
  if (!KnowsHalves(job, PointDown(job), &p->pairFirst, &p->pairStride)) return false;
  ChooseSamplingAcross(ops, job, p);
  KnownTables known;
  known.halves = true;
  known.run = !p->smooth && KnowsRun(ops, job, *p, &known.runFirst);
  if (!known.run) return false;
  ChooseShortcuts(ops, job, PlanRoom{}, known, p);
  return p->pairFrame != nullptr || p->onePassPair != nullptr;
}

}  // namespace travex
