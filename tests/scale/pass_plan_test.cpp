// The plan of a pass: the working width, the halving passes, point
// sampling per axis, smoothing and the shortcuts, read from the plan itself.
#include "scale/pass_plan.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "api/options.h"
#include "scale/units.h"
#include "support/kernels.h"
#include "support/levels.h"

namespace travex {
namespace {

CropRect Whole(int32_t w, int32_t h) { return {0, 0, (w - 1) * 256, (h - 1) * 256}; }

// True when the plan's cached rows are a run of the source: referred to,
// copied or halved out of it.
bool ReadsRun(const PassPlan& p) {
  return p.source == RowSource::kInPlace || p.source == RowSource::kCopiedRun ||
         p.source == RowSource::kHalvedRun;
}

// A job and room for its tables.
struct Planned {
  ScaleJob job;
  std::vector<SampleEntry> v, h, c;
  std::vector<ResampleChunk> chunks;
  ResamplePlan resample{};
  ShiftRuns shiftRuns{};
  EdgeRuns edgeRuns{};
  PassPlan plan;
  PlanRoom Room() {
    return PlanRoom{v.data(), h.data(), c.data(), chunks.data(), &resample, &shiftRuns, &edgeRuns};
  }
  // The plan again, of the job as it now stands, with the kernel ops.
  PassPlan Replan(const KernelOps& ops) {
    return PlanPass(ops, job, Room(), JobWorkingRow(ops, job));
  }
  Planned(KernelId id, int32_t sw, int32_t sh, int32_t dw, int32_t dh, uint32_t flags,
          const CropRect& crop, const RowSink* sink = nullptr, bool generalPath = false)
      : job{nullptr, 0,    sw,         sh, nullptr, 0, dw, dh, nullptr, DecodeOptions(flags),
            crop,    sink, generalPath} {
    const KernelOps& ops = travex_test::PlainKernel(id);
    v.resize(dh);
    const WorkingRow working = JobWorkingRow(ops, job);
    h.resize(working.width);
    c.resize((h.size() + 1) / 2);
    chunks.resize(ResampleChunkCount(static_cast<int32_t>(h.size()), ops.midBytes));
    plan = PlanPass(ops, job, Room(), working);
  }
};

TEST(PassPlan, DecidesWidthPassesSamplingAndSmoothing) {
  struct Case {
    const char* what;
    KernelId kernel;
    int32_t sw, dw;
    uint32_t flags;
    int32_t width, passes;
    bool pointH, smooth;
  } cases[] = {
      {"720 to 352 smoothed: one pass, too little reduction to smooth", kKernel_BGR3_BGRA, 720, 352,
       FILTER_SMOOTH, 704, 1, false, false},
      {"3:1 smoothed: smoothing chosen", kKernel_BGRA_BGRA, 300, 100, FILTER_SMOOTH, 200, 1, false,
       true},
      {"5:2 smoothed: not smoothed", kKernel_BGRA_BGRA, 250, 100, FILTER_SMOOTH, 200, 1, false,
       false},
      {"4:1 point: two passes at full resolution", kKernel_GRAY_GRAY, 400, 100, FILTER_POINT, 400,
       2, true, false},
      {"same size linear: one to one, point", kKernel_BGRA_BGRA, 37, 37, FILTER_LINEAR, 37, 0, true,
       false},
      {"palette kernels never halve", kKernel_LUT8_BGRA, 400, 100, FILTER_SMOOTH, 100, 0, false,
       false},
      {"640 to 160 4:2:2: two passes", kKernel_YUYV_YUYV, 640, 160, FILTER_LINEAR, 640, 2, false,
       false},
      {"a source of one pixel is point sampled", kKernel_BGRA_BGRA, 1, 9, FILTER_LINEAR, 9, 0, true,
       false},
  };
  for (const Case& c : cases) {
    const Planned p(c.kernel, c.sw, 4, c.dw, 3, c.flags, Whole(c.sw, 4));
    EXPECT_EQ(p.plan.width, c.width) << c.what;
    EXPECT_EQ(p.plan.passes, c.passes) << c.what;
    EXPECT_EQ(p.plan.pointH, c.pointH) << c.what;
    EXPECT_EQ(p.plan.smooth, c.smooth) << c.what;
    // 4 rows to 3: point sampled only by the point filter.
    EXPECT_EQ(p.plan.pointV, c.flags == FILTER_POINT) << c.what;
  }
}

TEST(PassPlan, ShortcutsApplyOnlyWhereTheyGiveTheGeneralBytes) {
  const RowSink sink{[](uintptr_t, void*, const void*, int32_t) {}, 0};
  const uint32_t endAligned = FILTER_SMOOTH | TRAVEX_ALIGN_H(ALIGN_END);
  const CropRect columns12to18{12 * 256, 512, 18 * 256, 256};
  struct Case {
    const char* what;
    Planned p;
    bool inPlace, directWrites;
  } cases[] = {
      {"same size: rows read in place",
       {kKernel_BGRA_BGRA, 8, 5, 8, 5, FILTER_LINEAR, Whole(8, 5)},
       true,
       false},
      {"point enlargement into the destination layout: direct writes",
       {kKernel_BGR3_BGR3, 5, 3, 9, 7, FILTER_POINT, Whole(5, 3)},
       false,
       true},
      {"direct writes only without a sink",
       {kKernel_BGR3_BGR3, 5, 3, 9, 7, FILTER_POINT, Whole(5, 3), &sink},
       false,
       false},
      {"direct writes only where the output keeps the cached layout",
       {kKernel_GRAY_BGRA, 5, 3, 9, 7, FILTER_POINT, Whole(5, 3)},
       false,
       false},
      {"cached layout differs from the source: resampled straight into the destination",
       {kKernel_BGRA_BGR3, 8, 5, 8, 5, FILTER_LINEAR, Whole(8, 5)},
       false,
       true},
      {"4:2:2 one-to-one odd span, start aligned: chroma runs pair by pair",
       {kKernel_YUYV_YUYV, 20, 19, 7, 7, FILTER_SMOOTH, columns12to18},
       true,
       false},
      {"4:2:2 one-to-one odd span, end aligned: chroma table skips a pair",
       {kKernel_YUYV_YUYV, 20, 19, 7, 7, endAligned, columns12to18},
       false,
       false},
      {"4:2:2 span from an odd column",
       {kKernel_UYVY_UYVY, 20, 4, 6, 4, FILTER_POINT, {256, 0, 6 * 256, 768}},
       false,
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.p.plan.source == RowSource::kInPlace, c.inPlace) << c.what;
    EXPECT_EQ(c.p.plan.directWrites, c.directWrites) << c.what;
    EXPECT_TRUE(c.p.plan.singleRowFetch) << c.what;
  }
  const Planned first(kKernel_BGRA_BGRA, 16, 5, 4, 5, FILTER_POINT, {3 * 256, 0, 6 * 256, 4 * 256});
  EXPECT_EQ(first.plan.source, RowSource::kInPlace);
  EXPECT_EQ(first.plan.runOffset, 3 * 4);

  // Whole-sample linear tables are read as point tables; a run of the
  // source that is halved afterwards is copied, not resampled.
  const Planned halved(kKernel_BGRA_BGRA, 8, 3, 4, 3, FILTER_LINEAR, Whole(8, 3));
  EXPECT_FALSE(halved.plan.pointH);
  EXPECT_TRUE(halved.plan.wholeH);
  EXPECT_EQ(halved.plan.source, RowSource::kHalvedRun);
  EXPECT_EQ(halved.plan.runOffset, 0);  // samples 0 .. 7, the clamped last entry included
  // A smoothed row is never read in place: its run is copied after smoothing.
  const Planned smoothed(kKernel_BGR3_BGRA, 4, 1, 2, 1,
                         FILTER_SMOOTH | TRAVEX_ALIGN_H(ALIGN_CORNERS), {567, 0, 1134, 0});
  EXPECT_TRUE(smoothed.plan.smooth && smoothed.plan.wholeH);
  EXPECT_EQ(smoothed.plan.source, RowSource::kCopiedRun);
  const Planned blended(kKernel_BGRA_BGRA, 9, 3, 4, 3, FILTER_LINEAR, Whole(9, 3));
  EXPECT_FALSE(blended.plan.wholeH || ReadsRun(blended.plan));

  // A reduction by two down the frame, forwards or mirrored, averages each
  // pair of source rows as it builds them; other vertical tables cache.
  struct Paired {
    const char* what;
    Planned p;
    bool paired;
  } paired[] = {
      {"16x16 to 8x8", {kKernel_BGRA_BGRA, 16, 16, 8, 8, FILTER_LINEAR, Whole(16, 16)}, true},
      {"mirrored down",
       {kKernel_GRAY_GRAY, 5, 12, 5, 6, FILTER_LINEAR, {0, 11 * 256, 4 * 256, 0}},
       true},
      {"smoothed, 4:2:2", {kKernel_YUYV_YUYV, 40, 10, 10, 5, FILTER_SMOOTH, Whole(40, 10)}, true},
      {"16 rows to 7: other weights",
       {kKernel_BGRA_BGRA, 16, 16, 8, 7, FILTER_LINEAR, Whole(16, 16)},
       false},
      {"point sampled", {kKernel_BGRA_BGRA, 16, 16, 8, 8, FILTER_POINT, Whole(16, 16)}, false},
  };
  for (const Paired& c : paired) EXPECT_EQ(c.p.plan.pairLoop, c.paired) << c.what;
}

// 3-byte rows whose samples move on with the output are resampled by shift
// runs where the level has the row for them; other ratios, and the general
// path, by the plan or the table.
TEST(PassPlan, NearOneRatiosResampleByShiftRuns) {
  const struct {
    const char* what;
    int32_t sw, dw;
    bool general, runs;
  } cases[] = {
      {"720 to 352 smoothed, resampled to 704", 720, 352, false, true},
      {"704 to 720: odd weights", 704, 720, false, false},
      {"720 to 480", 720, 480, false, false},
      {"720 to 352 on the general path", 720, 352, true, false},
  };
  for (const travex::CpuLevel level : travex_test::MachineLevels()) {
    const KernelOps ops = MakeKernel(MakeScaleRows(level), kKernelShapes[kKernel_BGR3_BGRA]);
    for (const auto& c : cases) {
      Planned p(kKernel_BGR3_BGRA, c.sw, 6, c.dw, 3, FILTER_SMOOTH, Whole(c.sw, 6), nullptr,
                c.general);
      const PassPlan plan = p.Replan(ops);
      const bool runs = c.runs && ops.shiftRuns != nullptr;
      EXPECT_EQ(plan.source == RowSource::kShiftRuns, runs)
          << c.what << " at " << travex_test::LevelName(level);
      EXPECT_EQ(plan.shiftRuns != nullptr, runs) << c.what;
    }
  }
}

// Pairs of rows down the frame, each built to the working width and halved
// once: halved and averaged by one row wherever the level has one (into the
// output layout, 3 or 4 bytes), never on the general path.
TEST(PassPlan, BuiltPairsAreHalvedAndAveragedInOneRow) {
  const struct {
    const char* what;
    KernelId kernel;
    int32_t sw, sh, dw, dh;
    uint32_t flags;
    bool built;
  } cases[] = {
      {"720x576 to 352x288 smoothed: resampled (by shift runs where the level has them)",
       kKernel_BGR3_BGRA, 720, 576, 352, 288, FILTER_SMOOTH, true},
      {"2:1 both ways: a copied run", kKernel_BGR3_BGR3, 300, 10, 150, 5, FILTER_LINEAR, true},
      {"a 4-byte source in 3-byte rows, resampled", kKernel_BGRA_BGR3, 250, 6, 100, 3,
       FILTER_LINEAR, true},
      {"4:1 across: two halving passes", kKernel_BGR3_BGR3, 400, 10, 100, 5, FILTER_LINEAR, false},
      {"rows blended, not paired", kKernel_BGR3_BGRA, 720, 576, 352, 290, FILTER_LINEAR, false},
      {"no halving across", kKernel_BGR3_BGR3, 300, 10, 200, 5, FILTER_LINEAR, false},
  };
  for (const travex::CpuLevel level : travex_test::MachineLevels()) {
    const ScaleRows rows = MakeScaleRows(level);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const KernelOps ops = MakeKernel(rows, kKernelShapes[c.kernel]);
      Planned shipped(c.kernel, c.sw, c.sh, c.dw, c.dh, c.flags, Whole(c.sw, c.sh));
      Planned general(c.kernel, c.sw, c.sh, c.dw, c.dh, c.flags, Whole(c.sw, c.sh), nullptr, true);
      EXPECT_EQ(shipped.Replan(ops).builtPair, c.built ? ops.halveBuiltPair : nullptr)
          << travex_test::LevelName(level);
      EXPECT_EQ(general.Replan(ops).builtPair, nullptr);
    }
  }
}

// Pairs halved twice (a reduction by four across, two rows down) go to the
// kernel's row for them where it has one, unless rows are smoothed first,
// a sink takes them or the writes are streamed; never on the general path.
// Rows built first (resampled, smoothed or not) and then halved twice go to
// the same row from their slots, unless the writes are streamed.
TEST(PassPlan, PairsHalvedTwiceGoToTheirOwnRow) {
  KernelOps ops = travex_test::PlainKernel(kKernel_BGRA_BGRA);
  const QuarterPairRowsFn quarter = [](uint8_t*, const uint8_t*, const uint8_t*, int32_t) {};
  ops.quarterPairRows = quarter;
  ops.stream = [](uint8_t*, const uint8_t*, int32_t) {};
  ops.streamAverage = [](uint8_t*, const uint8_t*, const uint8_t*, int32_t) {};
  ops.streamBlend = [](uint8_t*, const uint8_t*, const uint8_t*, uint32_t, int32_t) {};
  const RowSink sink{[](uintptr_t, void*, const void*, int32_t) {}, 0};
  struct Case {
    const char* what;
    int32_t sw, sh, dw, dh;
    uint32_t flags;
    const RowSink* sink;
    bool general, streamed, chosen, built;
  } cases[] = {
      {"1920x1080 to 480x270 smooth", 1920, 1080, 480, 270, FILTER_SMOOTH, nullptr, false, false,
       true, false},
      {"linear", 1920, 1080, 480, 270, FILTER_LINEAR, nullptr, false, false, true, false},
      {"general path", 1920, 1080, 480, 270, FILTER_SMOOTH, nullptr, true, false, false, false},
      {"streamed", 1920, 1080, 480, 270, FILTER_SMOOTH, nullptr, false, true, false, false},
      {"to a sink", 1920, 1080, 480, 270, FILTER_LINEAR, &sink, false, false, false, false},
      {"halved once", 1920, 1080, 960, 540, FILTER_LINEAR, nullptr, false, false, false, false},
      {"halved three times", 1920, 1080, 240, 540, FILTER_LINEAR, nullptr, false, false, false,
       false},
      {"smoothed: 6:1", 1920, 1080, 320, 540, FILTER_SMOOTH, nullptr, false, false, false, true},
      {"6:1 linear, to a sink", 1920, 1080, 320, 180, FILTER_LINEAR, &sink, false, false, false,
       true},
      {"6:1 on the general path", 1920, 1080, 320, 180, FILTER_SMOOTH, nullptr, true, false, false,
       false},
      {"6:1 streamed", 1920, 1080, 320, 180, FILTER_SMOOTH, nullptr, false, true, false, false},
  };
  for (const Case& c : cases) {
    Planned p(kKernel_BGRA_BGRA, c.sw, c.sh, c.dw, c.dh, c.flags, Whole(c.sw, c.sh), c.sink,
              c.general);
    p.job.streamRowBytes = c.dw * 4;
    p.job.streamFrom = c.streamed ? 0 : INT64_MAX;
    const PassPlan plan = p.Replan(ops);
    EXPECT_EQ(plan.onePassPair == quarter, c.chosen) << c.what;
    EXPECT_EQ(plan.builtPair == quarter, c.built) << c.what;
  }
}

// Short pairs of 4-byte rows go to the level's frame row, all of them in
// one call, where the level has one: not past the short rows' length, nor
// through a sink, nor on the general path.
TEST(PassPlan, ShortPairsOfAFrameGoToTheFrameRowInOneCall) {
  const RowSink sink{[](uintptr_t, void*, const void*, int32_t) {}, 0};
  struct Case {
    const char* what;
    Planned p;
    bool frame;
  } cases[] = {
      {"16x16 to 8x8", {kKernel_BGRA_BGRA, 16, 16, 8, 8, FILTER_LINEAR, Whole(16, 16)}, true},
      {"the longest short rows, mirrored down",
       {kKernel_BGRA_BGRA, 64, 6, 32, 3, FILTER_LINEAR, {0, 5 * 256, 63 * 256, 0}},
       true},
      {"rows past the short ones",
       {kKernel_BGRA_BGRA, 66, 4, 33, 2, FILTER_LINEAR, Whole(66, 4)},
       false},
      {"through a sink",
       {kKernel_BGRA_BGRA, 16, 16, 8, 8, FILTER_LINEAR, Whole(16, 16), &sink},
       false},
      {"general path",
       {kKernel_BGRA_BGRA, 16, 16, 8, 8, FILTER_LINEAR, Whole(16, 16), nullptr, true},
       false},
  };
  for (CpuLevel level : travex_test::MachineLevels()) {
    const KernelTable table = MakeKernelTable(level);
    const KernelOps& ops = table.ops[kKernel_BGRA_BGRA];
    for (Case& c : cases) {
      const PassPlan plan = c.p.Replan(ops);
      const HalvePairFrameFn want = c.frame ? ops.halvePairFrame : nullptr;
      EXPECT_EQ(plan.pairFrame, want) << c.what << " at " << travex_test::LevelName(level);
      EXPECT_FALSE(plan.pairFrame && plan.onePassPair) << c.what;
    }
  }
}

// A reduction by two down the frame whose pairs are made straight from the
// source rows (the frame row, the one-pass pair row) is planned without a
// room, as the full plan makes it; every other pass needs the room, and so
// does every pass of the general path and every interlaced job.
TEST(PassPlan, PairsStraightFromTheSourceArePlannedWithoutARoom) {
  const RowSink sink{[](uintptr_t, void*, const void*, int32_t) {}, 0};
  enum Want { kNo, kYes, kAsFullPlan };
  struct Case {
    const char* what;
    KernelId kernel;
    Planned p;
    Want want;
  } cases[] = {
      {"16x16 to 8x8",
       kKernel_BGRA_BGRA,
       {kKernel_BGRA_BGRA, 16, 16, 8, 8, FILTER_LINEAR, Whole(16, 16)},
       kYes},
      {"the longest short rows, mirrored down",
       kKernel_BGRA_BGRA,
       {kKernel_BGRA_BGRA, 64, 6, 32, 3, FILTER_LINEAR, {0, 5 * 256, 63 * 256, 0}},
       kYes},
      {"long rows",
       kKernel_BGRA_BGRA,
       {kKernel_BGRA_BGRA, 1920, 4, 960, 2, FILTER_LINEAR, Whole(1920, 4)},
       kAsFullPlan},
      {"halved twice",
       kKernel_BGRA_BGRA,
       {kKernel_BGRA_BGRA, 64, 4, 16, 2, FILTER_LINEAR, Whole(64, 4)},
       kAsFullPlan},
      {"1-byte rows",
       kKernel_GRAY_GRAY,
       {kKernel_GRAY_GRAY, 16, 16, 8, 8, FILTER_LINEAR, Whole(16, 16)},
       kAsFullPlan},
      {"3-byte rows cached as 4-byte ones",
       kKernel_BGR3_BGRA,
       {kKernel_BGR3_BGRA, 16, 16, 8, 8, FILTER_LINEAR, Whole(16, 16)},
       kNo},
      {"smoothed first",
       kKernel_BGRA_BGRA,
       {kKernel_BGRA_BGRA, 48, 16, 8, 8, FILTER_SMOOTH, Whole(48, 16)},
       kNo},
      {"16 rows to 7",
       kKernel_BGRA_BGRA,
       {kKernel_BGRA_BGRA, 16, 16, 8, 7, FILTER_LINEAR, Whole(16, 16)},
       kNo},
      {"resampled across",
       kKernel_BGRA_BGRA,
       {kKernel_BGRA_BGRA, 15, 16, 8, 8, FILTER_LINEAR, Whole(15, 16)},
       kNo},
      {"through a sink",
       kKernel_BGRA_BGRA,
       {kKernel_BGRA_BGRA, 16, 16, 8, 8, FILTER_LINEAR, Whole(16, 16), &sink},
       kNo},
      {"interlaced",
       kKernel_BGRA_BGRA,
       {kKernel_BGRA_BGRA, 16, 16, 8, 8, FILTER_LINEAR | FLAG_INTERLACED, Whole(16, 16)},
       kNo},
      {"general path",
       kKernel_BGRA_BGRA,
       {kKernel_BGRA_BGRA, 16, 16, 8, 8, FILTER_LINEAR, Whole(16, 16), nullptr, true},
       kNo},
  };
  for (CpuLevel level : travex_test::MachineLevels()) {
    const KernelTable table = MakeKernelTable(level);
    for (Case& c : cases) {
      const KernelOps& ops = table.ops[c.kernel];
      const std::string at = std::string(c.what) + " at " + travex_test::LevelName(level);
      std::optional<PassPlan> bare(JobWorkingRow(ops, c.p.job));
      if (!PlanPassWithoutRoom(ops, c.p.job, &*bare)) bare.reset();
      const bool roomless = bare.has_value();
      if (roomless) {
        EXPECT_TRUE(MayPlanWithoutRoom(ops, c.p.job)) << at;
      }
      if (c.want != kAsFullPlan) {
        EXPECT_EQ(roomless, c.want == kYes) << at;
      }
      if (c.p.job.options.interlaced) continue;  // (no pass of its own to plan)
      const PassPlan full = c.p.Replan(ops);
      const bool fromSource = full.pairFrame != nullptr || full.onePassPair != nullptr;
      EXPECT_EQ(roomless, fromSource && !c.p.job.generalPath) << at;
      if (!roomless) continue;
      EXPECT_EQ(bare->pairFrame, full.pairFrame) << at;
      EXPECT_EQ(bare->onePassPair, full.onePassPair) << at;
      EXPECT_EQ(bare->width, full.width) << at;
      EXPECT_EQ(bare->runOffset, full.runOffset) << at;
      EXPECT_EQ(bare->pairFirst, full.pairFirst) << at;
      EXPECT_EQ(bare->pairStride, full.pairStride) << at;
      EXPECT_EQ(bare->streamWrites, full.streamWrites) << at;
    }
  }
}

// Rows go to the streamed sink where the job has one and its destination
// reaches streamFrom bytes; never on the general path.
TEST(PassPlan, StreamsWritesIntoLargeDestinationsOnly) {
  const RowSink sink{[](uintptr_t, void*, const void*, int32_t) {}, 0};
  const RowSink streamed{[](uintptr_t, void*, const void*, int32_t) {}, 1};
  struct Case {
    const char* what;
    bool hasStreamSink, general;
    int64_t streamFrom;
    bool streams;
  } cases[] = {
      {"destination of streamFrom bytes", true, false, 8 * 4 * 5, true},
      {"destination smaller than streamFrom", true, false, 8 * 4 * 5 + 1, false},
      {"no streamed sink", false, false, 0, false},
      {"general path", true, true, 0, false},
  };
  for (const Case& c : cases) {
    Planned p(kKernel_BGRA_BGRA, 8, 5, 8, 5, FILTER_LINEAR, Whole(8, 5), &sink, c.general);
    p.job.streamSink = c.hasStreamSink ? &streamed : nullptr;
    p.job.streamRowBytes = 8 * 4;
    p.job.streamFrom = c.streamFrom;
    const PassPlan plan = p.Replan(travex_test::PlainKernel(kKernel_BGRA_BGRA));
    EXPECT_EQ(plan.streamWrites, c.streams) << c.what;
  }
  // Without a sink: where the kernel has all three stream rows (the plain
  // ones have none).
  KernelOps ops = travex_test::PlainKernel(kKernel_BGRA_BGRA);
  for (int rowsHeld = 0; rowsHeld <= 3; ++rowsHeld) {
    const bool hasStreamRow = rowsHeld == 3;
    ops.stream = nullptr;
    ops.streamAverage = nullptr;
    ops.streamBlend = nullptr;
    if (rowsHeld >= 1) ops.stream = [](uint8_t*, const uint8_t*, int32_t) {};
    if (rowsHeld >= 2) ops.streamAverage = [](uint8_t*, const uint8_t*, const uint8_t*, int32_t) {};
    if (rowsHeld >= 3)
      ops.streamBlend = [](uint8_t*, const uint8_t*, const uint8_t*, uint32_t, int32_t) {};
    for (bool general : {false, true}) {
      Planned p(kKernel_BGRA_BGRA, 8, 5, 8, 5, FILTER_LINEAR, Whole(8, 5), nullptr, general);
      p.job.streamRowBytes = 8 * 4;
      p.job.streamFrom = 0;
      const PassPlan plan = p.Replan(ops);
      EXPECT_EQ(plan.streamWrites, hasStreamRow && !general);
    }
  }
}

// The general path changes no decision but the shortcuts: the same widths,
// passes, sampling, smoothing and tables, with every shortcut off.
TEST(PassPlan, GeneralPathKeepsEveryDecisionButTheShortcuts) {
  std::mt19937 rng(5);
  const KernelId kernels[] = {kKernel_BGRA_BGRA, kKernel_BGR3_BGR3, kKernel_GRAY_GRAY,
                              kKernel_YUYV_YUYV, kKernel_LUT8_BGR3};
  for (int trial = 0; trial < 400; ++trial) {
    const KernelId id = kernels[trial % 5];
    const int32_t sw = 2 + static_cast<int32_t>(rng() % 90),
                  sh = 1 + static_cast<int32_t>(rng() % 9);
    const int32_t dw = 1 + static_cast<int32_t>(rng() % 40),
                  dh = 1 + static_cast<int32_t>(rng() % 9);
    const uint32_t flags =
        static_cast<uint32_t>(rng() % 3) | TRAVEX_ALIGN_H(rng() % 4) | TRAVEX_ALIGN_V(rng() % 4);
    CropRect crop = Whole(sw, sh);
    if (trial % 2) {
      const int32_t x0 = static_cast<int32_t>(rng() % sw) * 256;
      crop = {x0, 0, x0 + (dw - 1) * 256, (sh - 1) * 256};
    }
    const Planned shipped(id, sw, sh, dw, dh, flags, crop);
    const Planned general(id, sw, sh, dw, dh, flags, crop, nullptr, true);
    const PassPlan& a = shipped.plan;
    const PassPlan& b = general.plan;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.passes, b.passes);
    ASSERT_EQ(a.pointH, b.pointH);
    ASSERT_EQ(a.pointV, b.pointV);
    ASSERT_EQ(a.smooth, b.smooth);
    ASSERT_EQ(a.chromaCount, b.chromaCount);
    // The same rows down; the pair loop names them by its progression.
    for (size_t i = 0; i < shipped.v.size(); ++i) {
      const SampleEntry g = general.v[i];
      if (a.pairLoop) {
        ASSERT_EQ(g.offset, a.pairFirst + static_cast<int32_t>(i) * a.pairStride);
        ASSERT_EQ(g.weight, 32768u);
        continue;
      }
      ASSERT_EQ(shipped.v[i].offset, g.offset);
      ASSERT_EQ(shipped.v[i].weight, g.weight);
    }
    // The same samples across; a table of whole samples may be folded into
    // the point table that names them, and a run of the source that is
    // copied is named by its offset alone.
    const int32_t bytes = travex_test::PlainKernel(id).srcBytes;
    for (int32_t i = 0; i < a.width; ++i) {
      const SampleEntry g = general.h[i];
      if (ReadsRun(a)) {
        ASSERT_EQ(g.offset + (g.weight == kWeightScale ? 1 : 0), a.runOffset / bytes + i);
        ASSERT_TRUE(a.pointH || g.weight == 0 || g.weight == kWeightScale);
      } else if (a.wholeH) {
        ASSERT_EQ(shipped.h[i].offset, g.offset + (g.weight == kWeightScale ? 1 : 0));
        ASSERT_EQ(shipped.h[i].weight, 0u);
      } else {
        ASSERT_EQ(shipped.h[i].offset, g.offset);
        ASSERT_EQ(shipped.h[i].weight, g.weight);
      }
    }
    EXPECT_FALSE(b.wholeH || b.source != RowSource::kResampled || b.directWrites ||
                 b.singleRowFetch || b.pairLoop || b.onePassPair || b.pairFrame || b.slotHalving ||
                 b.builtPair || b.streamWrites);
  }
}

// Rectangles reaching far outside the frame, up to the 32-bit limits: the
// working row is 65536 samples, nearly all copies of an edge sample, and
// only the few covered by the source are worked on. Not on the general path,
// nor for an ordinary reduction.
TEST(PassPlan, FarOutsideRectanglesWorkOnTheCoveredPartOnly) {
  struct Case {
    const char* what;
    KernelId kernel;
    int32_t sw, sh, dw, dh;
    uint32_t flags;
    CropRect crop;
  } cases[] = {
      {"a column from INT32_MIN",
       kKernel_BGRA_BGRA,
       1,
       65536,
       1,
       65536,
       FILTER_LINEAR,
       {INT32_MIN, 0, 0, 65535 * 256}},
      {"a 4:2:2 pair from INT32_MIN",
       kKernel_YUYV_YUYV,
       2,
       65536,
       2,
       65536,
       FILTER_LINEAR,
       {INT32_MIN, 0, 0, 65535 * 256}},
      {"to INT32_MAX, mirrored, corner-aligned",
       kKernel_BGR3_BGRA,
       16,
       32768,
       8,
       32768,
       FILTER_LINEAR | TRAVEX_ALIGN_H(ALIGN_CORNERS),
       {1778, 8282010, INT32_MAX, 0}},
  };
  for (const Case& c : cases) {
    const Planned p(c.kernel, c.sw, c.sh, c.dw, c.dh, c.flags, c.crop);
    EXPECT_EQ(p.plan.width, 65536) << c.what;
    ASSERT_NE(p.plan.edgeRuns, nullptr) << c.what;
    const EdgeRuns& r = *p.plan.edgeRuns;
    ASSERT_TRUE(r.use) << c.what;
    EXPECT_LE(r.units - r.lead - r.trail, c.sw + 2) << c.what;
    const Planned general(c.kernel, c.sw, c.sh, c.dw, c.dh, c.flags, c.crop, nullptr, true);
    EXPECT_EQ(general.plan.edgeRuns, nullptr) << c.what;
  }
  const Planned inside(kKernel_BGRA_BGRA, 400, 4, 50, 3, FILTER_LINEAR, Whole(400, 4));
  EXPECT_EQ(inside.plan.edgeRuns, nullptr);
}

}  // namespace
}  // namespace travex
