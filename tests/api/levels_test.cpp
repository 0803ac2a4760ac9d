// The row records of each processor level: every row a level's list
// declares is installed at that level, every slot that differs from the
// level below gives the plain rows' bytes (the harness in
// support/slot_checks.h), engines hold the records of their level, and the
// entries run the detected level's.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "api/engine.h"
#include "scale/row_records.h"
#include "support/declared_rows.h"
#include "support/levels.h"
#include "support/slot_checks.h"

namespace {

using travex::CpuLevel;
using travex_test::DeclaredRow;
using travex_test::Slot;
using travex_test::SlotsOf;

// Every level of this build's family, whether the processor runs it or not:
// installing takes addresses only.
std::vector<CpuLevel> BuiltLevels() {
  std::vector<CpuLevel> levels;
  for (CpuLevel level : travex_test::VectorLevels()) {
    if (!travex_test::DeclaredScaleRows(level).empty()) levels.push_back(level);
  }
  return levels;
}

void ExpectInstalled(const std::vector<DeclaredRow>& declared, const std::vector<Slot>& slots,
                     const std::vector<Slot>& below) {
  std::set<uintptr_t> installed, kept;
  for (const Slot& s : slots) installed.insert(s.fn);
  for (const Slot& s : below) kept.insert(s.fn);
  for (const DeclaredRow& row : declared) {
    EXPECT_EQ(installed.count(row.fn), 1u) << row.name << " is declared but not installed";
    EXPECT_EQ(kept.count(row.fn), 0u) << row.name << " is a row of a lower level";
  }
}

TEST(Levels, EveryDeclaredRowIsInstalledAtItsLevel) {
  const std::vector<CpuLevel> levels = BuiltLevels();
#if TRAVEX_X86 || TRAVEX_NEON
  EXPECT_FALSE(levels.empty()) << "a build with vector rows declares them";
#endif
  for (CpuLevel level : levels) {
    SCOPED_TRACE(travex_test::LevelName(level));
    const CpuLevel base = travex::BaseLevel(level);
    ExpectInstalled(travex_test::DeclaredScaleRows(level), SlotsOf(travex::MakeScaleRows(level)),
                    SlotsOf(travex::MakeScaleRows(base)));
    ExpectInstalled(travex_test::DeclaredConverterRows(level),
                    SlotsOf(travex::MakeConverterTable(level)),
                    SlotsOf(travex::MakeConverterTable(base)));
  }
}

TEST(Levels, EveryChangedSlotMatchesThePlainRows) {
  const size_t slots = SlotsOf(travex::MakeScaleRows(travex::kCpuScalar)).size() +
                       SlotsOf(travex::MakeConverterTable(travex::kCpuScalar)).size();
  // Every slot of the records is walked: a family added to a record must be
  // added to SlotsOf and to the harness as well.
  ASSERT_EQ(
      SlotsOf(travex::MakeScaleRows(travex::kCpuScalar)).size() * sizeof(travex::ResampleRowFn),
      sizeof(travex::ScaleRows));
  ASSERT_EQ(SlotsOf(travex::MakeConverterTable(travex::kCpuScalar)).size() * sizeof(RowSinkFn),
            sizeof(travex::ConverterTable));
  for (CpuLevel level : travex_test::MachineLevels()) {
    if (level == travex::kCpuScalar) continue;
    SCOPED_TRACE(travex_test::LevelName(level));
    EXPECT_EQ(travex_test::CheckChangedSlots(level), slots);
  }
}

// The plain frame row, the reference the levels' frame rows are held to
// through the plain pair row: that row once for every pair.
TEST(Levels, ThePlainFrameRowIsThePlainPairRowOncePerPair) {
  const travex::FilterRows f = travex::MakeScaleRows(travex::kCpuScalar).filters;
  travex_test::SlotChecker check(travex::MakeConverterTable(travex::kCpuScalar).fence);
  for (int l = 0; l < travex::kRowLayoutCount; ++l) {
    SCOPED_TRACE(travex_test::LayoutName(l));
    EXPECT_EQ(f.halvePairFrame[l] == nullptr, f.halvePairFrom[l] == nullptr);
    if (f.halvePairFrame[l] != nullptr) {
      check.HalvePairFrame(f.halvePairFrom[l], f.halvePairFrame[l], travex::kRowBytes[l]);
    }
  }
}

bool SameOps(const travex::KernelOps& a, const travex::KernelOps& b) {
  return a.srcBytes == b.srcBytes && a.midBytes == b.midBytes && a.outBytes == b.outBytes &&
         a.chroma422 == b.chroma422 && a.linear == b.linear && a.nearest == b.nearest &&
         a.planned == b.planned && a.shiftRuns == b.shiftRuns && a.smooth == b.smooth &&
         a.halve == b.halve && a.halveFrom == b.halveFrom && a.halvePairFrom == b.halvePairFrom &&
         a.halvePairFrame == b.halvePairFrame && a.halvePairRows == b.halvePairRows &&
         a.streamHalvePairRows == b.streamHalvePairRows && a.quarterPairRows == b.quarterPairRows &&
         a.halveBuiltPair == b.halveBuiltPair && a.blend == b.blend && a.average == b.average &&
         a.widen == b.widen && a.stream == b.stream && a.streamAverage == b.streamAverage &&
         a.streamBlend == b.streamBlend;
}

void ExpectEngineOf(const travex::Engine& engine, CpuLevel level) {
  const travex::ScaleRows rows = travex::MakeScaleRows(level);
  for (int k = 0; k < travex::kKernelCount; ++k) {
    EXPECT_TRUE(SameOps(engine.kernels.ops[k], travex::MakeKernel(rows, travex::kKernelShapes[k])))
        << "kernel " << k;
  }
  const std::vector<Slot> a = SlotsOf(engine.converters),
                          d = SlotsOf(travex::MakeConverterTable(level));
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].fn, d[i].fn) << a[i].name;
}

TEST(Levels, EnginesHoldTheRowsOfTheirLevel) {
  for (CpuLevel level : travex_test::MachineLevels()) {
    SCOPED_TRACE(travex_test::LevelName(level));
    ExpectEngineOf(travex::MakeEngine(level), level);
  }
}

TEST(Levels, EntriesRunTheDetectedLevelsRows) {
  const travex::Engine& active = travex::ActiveEngine();
  ExpectEngineOf(active, travex::DetectCpuLevel());
  EXPECT_FALSE(active.generalPath);
}

}  // namespace
