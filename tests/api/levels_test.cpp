// The row records of each processor level: the entries run the detected
// level's, and every level really installs its vector rows. (That the
// vector rows give the plain rows' bytes is the equivalence tests' work.)
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "api/engine.h"
#include "scale/row_records.h"
#include "support/levels.h"

namespace {

using travex::CpuLevel;
using travex_test::Slot;
using travex_test::SlotsOf;

// The slots each level fills with its own vector rows, over the rows of
// the level it builds on; every other slot keeps that level's row.
bool Installs(CpuLevel level, const std::string& slot) {
  static const std::set<std::string> kAvx2 = {"linear[Bgr][Bgr]",
                                              "linear[Bgra][Bgra]",
                                              "linear[Bgra][Bgr]",
                                              "linear[Lut8][Bgra]",
                                              "linear[Lut8][Bgr]",
                                              "planned[Gray][Gray]",
                                              "planned[Bgr][Bgr]",
                                              "planned[Bgra][Bgra]",
                                              "planned[Bgra][Bgr]",
                                              "smooth[Gray]",
                                              "smooth[Bgr]",
                                              "smooth[Bgra]",
                                              "halve[Gray]",
                                              "halve[Bgra]",
                                              "halve[Bgr]",
                                              "halveFrom[Bgra]",
                                              "halvePairFrom[Bgra]",
                                              "halvePairRows[Bgra]",
                                              "streamHalvePairRows[Bgra]",
                                              "blend[1][1]",
                                              "blend[2][2]",
                                              "blend[3][3]",
                                              "blend[4][4]",
                                              "blend[3][4]",
                                              "average[3][4]",
                                              "average[1][1]",
                                              "average[2][2]",
                                              "average[3][3]",
                                              "average[4][4]",
                                              "widen[1][1]",
                                              "widen[2][2]",
                                              "widen[3][3]",
                                              "widen[4][4]",
                                              "stream",
                                              "streamAverage",
                                              "streamBlend"};
  // Streamed converters: those whose vector rows store whole vectors only
  // (not the 3-byte rows, nor the compositing rows, which read the
  // destination).
  const bool streamed = slot.rfind("stream ", 0) == 0 &&
                        slot != "stream " + std::to_string(travex::kConvert_VUYA_BGR3) &&
                        slot != "stream " + std::to_string(travex::kBlend_Over) &&
                        slot != "stream " + std::to_string(travex::kBlend_Under);
  const bool store = slot.rfind("stream ", 0) == 0 || slot == "fence";
  // Planned resampling and the pairs of long rows in one pass: shortcuts of
  // AVX2 and NEON, none of SSE2.
  const bool pairRows =
      slot.rfind("halvePairRows", 0) == 0 || slot.rfind("streamHalvePairRows", 0) == 0;
  const bool shortcut = slot.rfind("planned", 0) == 0 || pairRows;
  switch (level) {
    case travex::kCpuSse2:
      // Every row but the shortcuts; the fence of the streamed rows.
      return store ? streamed || slot == "fence" : !shortcut;
    case travex::kCpuAvx2:
      return kAvx2.count(slot) > 0 || slot.rfind("converter", 0) == 0 || streamed;
    case travex::kCpuNeon:
      // Every row, and planned resampling and the long pairs where the AVX2
      // level has them; no streamed rows.
      return !store && slot.rfind("stream", 0) != 0 && (!shortcut || kAvx2.count(slot) > 0);
    default:
      return false;
  }
}

void ExpectInstalled(CpuLevel level, const std::vector<Slot>& rows, const std::vector<Slot>& below,
                     const std::vector<Slot>& plain) {
  ASSERT_EQ(rows.size(), below.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& name = rows[i].name;
    // Planned resampling, the long halved pairs and the streamed rows are
    // vector shortcuts only, empty at the plain level.
    const bool vectorOnly = name.rfind("planned", 0) == 0 || name.rfind("stream", 0) == 0 ||
                            name.rfind("halvePairRows", 0) == 0;
    if (plain[i].fn == 0 && !vectorOnly) {
      EXPECT_EQ(rows[i].fn, 0u) << name << ": a vector row without a plain one";
    } else if (Installs(level, name)) {
      EXPECT_NE(rows[i].fn, below[i].fn) << name << " is not installed";
      EXPECT_NE(rows[i].fn, plain[i].fn) << name << " is the plain row";
    } else {
      EXPECT_EQ(rows[i].fn, below[i].fn) << name << " changed unexpectedly";
    }
  }
}

TEST(Levels, EachLevelInstallsItsVectorRowsOverTheLevelBelow) {
  const travex::ScaleRows plainRows = travex::MakeScaleRows(travex::kCpuScalar);
  const travex::ConverterTable plainConverters = travex::MakeConverterTable(travex::kCpuScalar);
  // Every slot of the records takes part: a family added to a record must
  // be added to SlotsOf as well.
  ASSERT_EQ(SlotsOf(plainRows).size() * sizeof(travex::ResampleRowFn), sizeof(travex::ScaleRows));
  ASSERT_EQ(SlotsOf(plainConverters).size() * sizeof(RowSinkFn), sizeof(travex::ConverterTable));
  for (CpuLevel level : travex_test::MachineLevels()) {
    if (level == travex::kCpuScalar) continue;
    SCOPED_TRACE(travex_test::LevelName(level));
    const CpuLevel base = travex::BaseLevel(level);
    ExpectInstalled(level, SlotsOf(travex::MakeScaleRows(level)),
                    SlotsOf(travex::MakeScaleRows(base)), SlotsOf(plainRows));
    ExpectInstalled(level, SlotsOf(travex::MakeConverterTable(level)),
                    SlotsOf(travex::MakeConverterTable(base)), SlotsOf(plainConverters));
  }
}

bool SameOps(const travex::KernelOps& a, const travex::KernelOps& b) {
  return a.srcBytes == b.srcBytes && a.midBytes == b.midBytes && a.outBytes == b.outBytes &&
         a.chroma422 == b.chroma422 && a.linear == b.linear && a.nearest == b.nearest &&
         a.planned == b.planned && a.smooth == b.smooth && a.halve == b.halve &&
         a.halveFrom == b.halveFrom && a.halvePairFrom == b.halvePairFrom &&
         a.halvePairRows == b.halvePairRows && a.streamHalvePairRows == b.streamHalvePairRows &&
         a.blend == b.blend && a.average == b.average && a.widen == b.widen &&
         a.stream == b.stream && a.streamAverage == b.streamAverage &&
         a.streamBlend == b.streamBlend;
}

TEST(Levels, EntriesRunTheDetectedLevelsTables) {
  const travex::Engine& active = travex::ActiveEngine();
  const travex::Engine detected = travex::MakeEngine(travex::DetectCpuLevel());
  for (int k = 0; k < travex::kKernelCount; ++k) {
    EXPECT_TRUE(SameOps(active.kernels.ops[k], detected.kernels.ops[k])) << "kernel " << k;
  }
  const std::vector<Slot> a = SlotsOf(active.converters), d = SlotsOf(detected.converters);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].fn, d[i].fn) << a[i].name;
  EXPECT_FALSE(active.generalPath);
}

}  // namespace
