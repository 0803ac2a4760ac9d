// The plan of linear resampling against a build that takes it one output
// byte at a time, straight from what a chunk means: the same answer, and
// where there is a plan, the same bytes in every chunk, factor and base and
// the same flags and steady run. The vector rows read the plan; what they
// make of it is checked beside them.
#include "scale/resample_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "scale/sample_table.h"

namespace travex {
namespace {

// Every output byte on its own: its entry and channel by division, its
// run's window from the samples of the run.
bool ReferencePlan(const SampleEntry* table, int32_t count, int32_t srcBytes, int32_t midBytes,
                   int32_t srcWidth, ResampleChunk* room, ResamplePlan* plan) {
  const int64_t bytes = int64_t{count} * midBytes;
  const int64_t rowBytes = int64_t{srcWidth} * srcBytes;
  const int32_t chunks = static_cast<int32_t>((bytes + kChunkBytes - 1) / kChunkBytes);
  const bool windowsInRow = rowBytes >= 16;
  int8_t* factors = reinterpret_cast<int8_t*>(room + chunks);
  int32_t* bases = reinterpret_cast<int32_t*>(factors + 64 * static_cast<size_t>(chunks));
  bool unitFactors = true, evenWeights = true;
  // The last source byte each chunk's samples take.
  std::vector<int64_t> last(static_cast<size_t>(chunks), 0);
  for (int32_t k = 0; k < chunks; ++k) {
    ResampleChunk& c = room[k];
    c = ResampleChunk{};
    int8_t* factor = factors + 64 * static_cast<size_t>(k);
    std::fill(factor, factor + 64, int8_t{0});
    int32_t* base = bases + 4 * static_cast<size_t>(k);
    std::fill(base, base + 4, 0);
    for (int32_t run = 0; run < 4; ++run) {
      const int64_t first = int64_t{k} * kChunkBytes + run * 8;
      int64_t at[8];
      uint32_t weight[8];
      int32_t n = 0;
      int64_t lo = INT64_MAX, hi = INT64_MIN;
      for (int64_t o = first; o < bytes && n < 8; ++o, ++n) {
        const SampleEntry& e = table[o / midBytes];
        at[n] = int64_t{e.offset} * srcBytes + o % midBytes;
        weight[n] = e.weight;
        lo = std::min(lo, at[n]);
        hi = std::max(hi, at[n]);
      }
      if (n == 0) continue;
      if (hi + srcBytes - lo > 15) return false;
      last[k] = std::max(last[k], hi + srcBytes);
      const int64_t start = windowsInRow ? std::min(lo, rowBytes - 16) : lo;
      base[run] = static_cast<int32_t>(start);
      for (int32_t j = 0; j < n; ++j) {
        const int32_t lane = RunSlot(run) * 8 + j;
        const uint8_t a = static_cast<uint8_t>(at[j] - start);
        const uint8_t b = static_cast<uint8_t>(a + srcBytes);
        const uint32_t w = weight[j];
        const bool flip = w > 32768;
        c.take[2 * lane] = flip ? b : a;
        c.take[2 * lane + 1] = flip ? a : b;
        c.weight[lane] = static_cast<int16_t>(w == 32768 ? 16384
                                              : flip     ? 65536 - std::min<uint32_t>(w, 65536)
                                                         : w);
        evenWeights = evenWeights && (c.weight[lane] & 1) == 0;
        const int8_t f = w == 32768 ? 2 : 1;
        factor[2 * lane] = static_cast<int8_t>(-f);
        factor[2 * lane + 1] = f;
        unitFactors = unitFactors && f == 1;
      }
    }
  }
  plan->chunks = room;
  plan->factors = factors;
  plan->bases = bases;
  plan->bytes = static_cast<int32_t>(bytes);
  plan->windowsInRow = windowsInRow;
  plan->unitFactors = unitFactors;
  plan->evenWeights = evenWeights;
  // Whole chunks whose samples fit the window of their lowest base read
  // that one window, up to the first whose samples do not.
  const int32_t whole = static_cast<int32_t>(bytes / kChunkBytes);
  int32_t shared = 0;
  for (; shared < whole; ++shared) {
    int32_t* base = bases + 4 * static_cast<size_t>(shared);
    const int32_t lo = *std::min_element(base, base + 4);
    if (last[shared] - lo > 15) break;
    for (int32_t run = 0; run < 4; ++run) {
      for (int32_t j = 0; j < 16; ++j) room[shared].take[16 * RunSlot(run) + j] += base[run] - lo;
      base[run] = lo;
    }
  }
  plan->oneWindow = whole > 0 && shared == whole;
  // The steady run: the longest run of chunks equal to chunk 0 or 1 whose
  // windows each move by the same stride.
  plan->steadyFirst = plan->steadyEnd = plan->steadyStride = 0;
  auto same = [&](int32_t a, int32_t b) {
    return std::memcmp(&room[a], &room[b], sizeof(ResampleChunk)) == 0 &&
           std::memcmp(factors + 64 * size_t(a), factors + 64 * size_t(b), 64) == 0;
  };
  for (int32_t first = 0; first < 2 && first + 1 < chunks; ++first) {
    const int32_t stride = bases[4 * first + 4] - bases[4 * first];
    int32_t end = first + 1;
    while (end < chunks && same(first, end)) {
      bool advances = true;
      for (int32_t r = 0; r < 4; ++r)
        advances &= bases[4 * end + r] - bases[4 * end + r - 4] == stride;
      if (!advances) break;
      ++end;
    }
    if (end - first > plan->steadyEnd - plan->steadyFirst) {
      plan->steadyFirst = first;
      plan->steadyEnd = end;
      plan->steadyStride = stride;
    }
  }
  return true;
}

struct Pixels {
  int32_t srcBytes, midBytes;
};

// The kernels' pixel shapes, and one no kernel plans, so that the build
// for any other width of cached pixel is covered too.
constexpr Pixels kPixels[] = {{1, 1}, {3, 3}, {4, 4}, {4, 3}, {2, 2}};

// Builds both plans of a table and compares them; counts the plans and the
// plans with a long steady run.
struct Compare {
  int planned = 0, steady = 0, oneWindow = 0;

  void Check(const std::vector<SampleEntry>& table, Pixels px, int32_t srcWidth, const char* what) {
    const int32_t count = static_cast<int32_t>(table.size());
    const size_t records = ResampleChunkCount(count, px.midBytes);
    // Rooms of different bytes, so that a byte one build leaves unwritten
    // shows.
    std::vector<ResampleChunk> a(records), b(records);
    std::memset(a.data(), 0xA5, records * sizeof(ResampleChunk));
    std::memset(b.data(), 0x5A, records * sizeof(ResampleChunk));
    ResamplePlan pa{}, pb{};
    const bool ra =
        ReferencePlan(table.data(), count, px.srcBytes, px.midBytes, srcWidth, a.data(), &pa);
    const bool rb =
        BuildResamplePlan(table.data(), count, px.srcBytes, px.midBytes, srcWidth, b.data(), &pb);
    const auto where = [&] {
      return ::testing::Message() << what << ", " << count << " entries of " << px.srcBytes
                                  << " -> " << px.midBytes << " bytes from " << srcWidth;
    };
    ASSERT_EQ(ra, rb) << where();
    if (!ra) return;
    ++planned;
    if (pa.steadyEnd - pa.steadyFirst >= 8) ++steady;
    if (pa.oneWindow) ++oneWindow;
    const int32_t chunks = (pa.bytes + kChunkBytes - 1) / kChunkBytes;
    for (int32_t k = 0; k < chunks; ++k) {
      ASSERT_EQ(std::memcmp(&pa.chunks[k], &pb.chunks[k], sizeof(ResampleChunk)), 0)
          << where() << ": chunk " << k;
      ASSERT_EQ(std::memcmp(pa.factors + 64 * k, pb.factors + 64 * k, 64), 0)
          << where() << ": factors of chunk " << k;
      ASSERT_EQ(std::memcmp(pa.bases + 4 * k, pb.bases + 4 * k, 16), 0)
          << where() << ": bases of chunk " << k;
    }
    EXPECT_EQ(pb.chunks, b.data());
    EXPECT_EQ(pa.bytes, pb.bytes) << where();
    EXPECT_EQ(pa.windowsInRow, pb.windowsInRow) << where();
    EXPECT_EQ(pa.unitFactors, pb.unitFactors) << where();
    EXPECT_EQ(pa.evenWeights, pb.evenWeights) << where();
    EXPECT_EQ(pa.oneWindow, pb.oneWindow) << where();
    EXPECT_EQ(pa.steadyFirst, pb.steadyFirst) << where();
    EXPECT_EQ(pa.steadyEnd, pb.steadyEnd) << where();
    EXPECT_EQ(pa.steadyStride, pb.steadyStride) << where();
  }
};

std::vector<int32_t> Counts() {
  std::vector<int32_t> counts;
  for (int32_t n = 1; n <= 300; ++n) counts.push_back(n);
  for (int32_t n : {1000, 1280, 1920, 4000}) counts.push_back(n);
  return counts;
}

// Tables of real spans: reductions and enlargements by many ratios, the
// repeating 3:2 and 1:2, mirrored, cropped past either edge (clamped
// entries), at every alignment, and sources too short for a window.
TEST(ResamplePlan, SpansGiveTheSamePlan) {
  Compare cmp;
  for (const Pixels px : kPixels) {
    for (int32_t count : Counts()) {
      for (int shape = 0; shape < 10; ++shape) {
        const int32_t srcWidth =
            std::max<int32_t>(2, shape == 0   ? count * 3 / 2
                                 : shape == 1 ? (count + 1) / 2
                                 : shape == 2 ? 3 + count % 5
                                              : count * (shape + 1) / 6 + shape);
        const int32_t span = (srcWidth - 1) * 256;
        int32_t from = 0, to = span;
        if (shape == 4) std::swap(from, to);         // mirrored
        if (shape == 5) from = -3 * 256 - 77;        // past the left edge
        if (shape == 6) to = span + 5 * 256 + 13;    // past the right edge
        if (shape == 7) from = 128, to = span - 64;  // a fractional crop
        const uint32_t align = static_cast<uint32_t>(shape + count) % 4;
        std::vector<SampleEntry> table(count);
        BuildSampleTable(table.data(), count, from, to, align, 1, 0, srcWidth - 1);
        cmp.Check(table, px, srcWidth, "span");
      }
    }
  }
  // Most tables fit a plan, the repeating ones keep their chunks, and
  // enlargements read one window a chunk.
  EXPECT_GT(cmp.planned, 5000);
  EXPECT_GT(cmp.steady, 100);
  EXPECT_GT(cmp.oneWindow, 100);
}

// Tables that repeat, with single entries spoiled: a copy of an earlier
// chunk must be taken only where every entry it covers repeats. And random
// walks of offsets with every kind of weight.
TEST(ResamplePlan, SpoiledAndRandomTablesGiveTheSamePlan) {
  std::mt19937 rng(7);
  std::vector<uint32_t> weights;
  for (uint32_t x = 0; x <= 129; ++x) weights.push_back(x);
  for (uint32_t x : {16384u, 32767u, 32768u, 32769u, 49152u}) weights.push_back(x);
  for (uint32_t x = 65407; x <= 65536; ++x) weights.push_back(x);
  Compare cmp;
  for (const Pixels px : kPixels) {
    for (int32_t count : Counts()) {
      for (int trial = 0; trial < 6; ++trial) {
        std::vector<SampleEntry> table(count);
        int32_t srcWidth;
        if (trial < 4) {
          // 3:2 or 1:2, then one offset or weight changed (or an offset
          // moved to the row's last sample, whose window is held back).
          srcWidth = std::max<int32_t>(2, trial % 2 ? (count + 1) / 2 : count * 3 / 2);
          BuildSampleTable(table.data(), count, 0, (srcWidth - 1) * 256, 0, 1, 0, srcWidth - 1);
          SampleEntry& e = table[rng() % count];
          if (trial == 0) e.weight = weights[rng() % weights.size()];
          if (trial == 1) e.offset = static_cast<uint16_t>(std::max(0, e.offset - 1));
          if (trial >= 2) e.offset = static_cast<uint16_t>(std::max(0, srcWidth - 2));
        } else {
          srcWidth = 2 + count / (trial == 4 ? 1 : 3) + static_cast<int32_t>(rng() % 4);
          int32_t o = static_cast<int32_t>(rng() % 3);
          for (auto& e : table) {
            o = std::min(o + static_cast<int32_t>(rng() % 3), srcWidth - 2);
            e.offset = static_cast<uint16_t>(o);
            e.weight = weights[rng() % weights.size()];
            if (trial == 5) e.weight &= ~1u;
          }
        }
        cmp.Check(table, px, srcWidth, trial < 4 ? "spoiled" : "random");
      }
    }
  }
  EXPECT_GT(cmp.planned, 2000);
}

}  // namespace
}  // namespace travex
