// Resampling of 3-byte rows by shift runs: which tables take them, and the
// plain row's bytes against the table row's, for spans across the frame,
// past its edges, mirrored and cropped. (The vector row is checked against
// the table row by the level harness.)
#include "scale/shift_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "scale/resample_packed.h"
#include "scale/resample_plan.h"
#include "scale/sample_table.h"
#include "scale/units.h"
#include "travex.h"

namespace travex {
namespace {

// The runs of a span of srcWidth pixels into count, or none.
struct Built {
  std::vector<SampleEntry> table;
  std::vector<uint32_t> room;
  ShiftRuns runs{};
  bool built;
  Built(int32_t count, int32_t srcWidth, int32_t from, int32_t to, uint32_t mode)
      : table(count), room(ShiftRunsRoom(count) / 4 + 1) {
    BuildSampleTable(table.data(), count, from, to, mode, 1, 0, srcWidth - 1);
    built = BuildShiftRuns(table.data(), count, srcWidth, room.data(), &runs);
  }
};

TEST(ShiftRuns, TakeTablesWhoseSamplesMoveOnWithTheOutput) {
  const int32_t kWhole = 719 * kCoordUnit;
  const struct {
    const char* what;
    int32_t count, srcWidth, from, to;
    uint32_t mode;
    bool built;
  } cases[] = {
      {"720 to 704, centred", 704, 720, 0, kWhole, ALIGN_CENTER, true},
      {"720 to 704, from the corners", 704, 720, 0, kWhole, ALIGN_CORNERS, true},
      {"704 to 720: odd weights", 720, 704, 0, 703 * kCoordUnit, ALIGN_CENTER, false},
      {"past both edges: a run for each pixel there", 704, 720, -9 * kCoordUnit,
       kWhole + 9 * kCoordUnit, ALIGN_CENTER, false},
      {"a pixel past each edge", 704, 720, -kCoordUnit, kWhole + kCoordUnit, ALIGN_CENTER, true},
      {"one to one, half a pixel on", 500, 720, 128, 499 * kCoordUnit + 128, ALIGN_START, true},
      {"mirrored: the samples move back", 704, 720, kWhole, 0, ALIGN_CENTER, false},
      {"720 to 480: a run every other pixel", 480, 720, 0, kWhole, ALIGN_CENTER, false},
  };
  std::mt19937 rng(7);
  for (const auto& c : cases) {
    const Built b(c.count, c.srcWidth, c.from, c.to, c.mode);
    EXPECT_EQ(b.built, c.built) << c.what;
    if (!b.built) continue;
    EXPECT_LE(b.runs.count, c.count / kShiftRunsMinPixels + 1) << c.what;
    std::vector<uint8_t> src(3 * static_cast<size_t>(c.srcWidth));
    for (auto& x : src) x = static_cast<uint8_t>(rng());
    std::vector<uint8_t> want(3 * static_cast<size_t>(c.count)), got(want.size());
    ResampleLinearPacked<3, 3>(b.table.data(), nullptr, c.count, src.data(), want.data(), nullptr);
    ResampleShiftRuns(b.runs, src.data(), got.data(), nullptr, nullptr);
    EXPECT_EQ(got, want) << c.what;
    // Two rows at once, the first again and a second.
    std::vector<uint8_t> src2(src.size());
    for (auto& x : src2) x = static_cast<uint8_t>(rng());
    std::vector<uint8_t> want2(want.size()), first(want.size()), second(want.size());
    ResampleLinearPacked<3, 3>(b.table.data(), nullptr, c.count, src2.data(), want2.data(),
                               nullptr);
    ResampleShiftRuns(b.runs, src.data(), first.data(), src2.data(), second.data());
    EXPECT_EQ(first, want) << c.what;
    EXPECT_EQ(second, want2) << c.what;
  }
}

TEST(ShiftRuns, FitTheRoomOfThePlanOfTheSameTable) {
  for (int32_t count = 1; count <= 70000; count += count < 300 ? 1 : 997) {
    EXPECT_LE(ShiftRunsRoom(count), ResampleChunkCount(count, 3) * sizeof(ResampleChunk)) << count;
  }
}

}  // namespace
}  // namespace travex
