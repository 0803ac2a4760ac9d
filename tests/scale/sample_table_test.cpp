/*
 * Checks the tables that tell a row resampler which source sample each output reads and with what
 * weight towards the next one, in 1/65536. Span ends are in 1/256 of a pixel. Build runs the real
 * builder with a guard entry behind the table, and the tests compare its result with hand-worked
 * values, with general invariants and with ReferenceTable, a plain 64-bit restatement of the
 * arithmetic. The run and halves shortcuts are compared with built tables first, then with answers
 * read off ProgressionOf, which also covers the cases where they say no.
 */
#include "scale/sample_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "travex.h"

namespace travex {
namespace {

using Entries = std::vector<std::pair<int, uint32_t>>;

// A negative emit stands for count. A larger emit asks for entries past the span, while count
// alone still sets the step between them.
Entries Build(int32_t count, int32_t start, int32_t end, uint32_t mode, int32_t upper,
              int32_t emit = -1) {
  // One entry more than asked for is allocated and filled with a marker. It is left out of the
  // result and must still hold its offset afterwards.
  std::vector<SampleEntry> t(static_cast<size_t>(emit < 0 ? count : emit) + 1,
                             SampleEntry{0xBEEF, 0xDEADu});
  BuildSampleTableExtended(t.data(), count, emit < 0 ? count : emit, start, end, mode, 1, 0, upper);
  Entries out;
  for (size_t i = 0; i + 1 < t.size(); ++i) out.emplace_back(t[i].offset, t[i].weight);
  EXPECT_EQ(t.back().offset, 0xBEEF) << "wrote past the table";
  return out;
}

// Here upper is the index of the last sample, not the number of samples.
struct Worked {
  int32_t count, start, end;
  uint32_t mode;
  int32_t upper;
  Entries expected;
};

TEST(SampleTable, WorkedValues) {
  const uint32_t P = SAMPLE_POINT;
  // First case: the step is 32768 and the first position -16383, so the positions are -16383,
  // 16385, 49153 and 81921. The first clamps to sample 0 and the last to sample 1, which a linear
  // table writes as (0, 65536) and a point table as (1, 0). In the last case the start of 128
  // loses its half pixel and counts as pixel 0.
  const Worked cases[] = {
      {4, 0, 256, ALIGN_CENTER, 1, {{0, 0}, {0, 16385}, {0, 49153}, {0, 65536}}},
      {4, 0, 256, ALIGN_CENTER | P, 1, {{0, 0}, {0, 16385}, {0, 49153}, {1, 0}}},
      {3, 0, 256, ALIGN_CORNERS, 1, {{0, 0}, {0, 32768}, {0, 65536}}},
      {2, 0, 768, ALIGN_CENTER, 3, {{0, 32768}, {2, 32768}}},
      {2, 0, 768, ALIGN_START, 3, {{0, 0}, {2, 0}}},
      {2, 0, 768, ALIGN_END, 3, {{1, 0}, {2, 65536}}},
      {2, 0, 768, ALIGN_CORNERS, 3, {{0, 0}, {2, 65536}}},
      {4, 768, 0, ALIGN_CENTER, 3, {{2, 65536}, {2, 0}, {1, 0}, {0, 0}}},
      {3, 128, 640, ALIGN_START, 9, {{0, 0}, {1, 0}, {2, 0}}},
  };
  for (const Worked& c : cases) {
    EXPECT_EQ(Build(c.count, c.start, c.end, c.mode, c.upper), c.expected)
        << "count " << c.count << " start " << c.start << " end " << c.end << " mode " << c.mode;
  }
}

// Both ends of a span are included, so pixels 5 to 10 are 6 samples. With 6 entries the step is
// exactly one sample, and the alignments must agree.
TEST(SampleTable, IdentitySpansInEveryAlignment) {
  for (uint32_t align = 0; align < 4; ++align) {
    // Forwards from pixel 5 over 6 samples of a 20-sample axis, and backwards.
    const Entries fwd = Build(6, 5 * 256, 10 * 256, align, 19);
    // The mirrored span uses point mode and the forward one linear. The mode makes no difference
    // here, because neither reaches sample 19, where clamping would tell them apart.
    const Entries back = Build(6, 10 * 256, 5 * 256, align | SAMPLE_POINT, 19);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(fwd[i], std::make_pair(5 + i, 0u)) << "align " << align;
      EXPECT_EQ(back[i], std::make_pair(10 - i, 0u)) << "align " << align;
    }
    // Reaching the last sample: a linear table stands for it as (U-1, 65536).
    EXPECT_EQ(Build(3, 0, 512, align, 2).back(), std::make_pair(1, 65536u));
    // A point entry reads one sample and can name the last one directly. A linear entry also reads
    // offset + 1, so it has to stop one sample earlier with full weight.
    EXPECT_EQ(Build(3, 0, 512, align | SAMPLE_POINT, 2).back(), std::make_pair(2, 0u));
  }
}

TEST(SampleTable, EqualEndsRunBackwardsOverOnePixel) {
  // start = end is a one-pixel backwards span: enlarged 2:1, the positions
  // 2.25 and 1.75 mirror around pixel 2.
  EXPECT_EQ(Build(2, 512, 512, ALIGN_CENTER, 9), (Entries{{2, 16383}, {1, 49151}}));
  // Point mode keeps the fractional weights of entries inside the axis; it changes only how the
  // upper clamp is written.
  EXPECT_EQ(Build(2, 512, 512, ALIGN_CENTER | SAMPLE_POINT, 9), (Entries{{2, 16383}, {1, 49151}}));
}

TEST(SampleTable, SmallCountsAreDefined) {
  // No entries: nothing is written.
  EXPECT_TRUE(Build(0, 0, 256, ALIGN_CENTER, 1).empty());
  // One corner-aligned entry sits at the start coordinate, forwards and mirrored.
  EXPECT_EQ(Build(1, 3 * 256, 9 * 256, ALIGN_CORNERS, 20), (Entries{{3, 0}}));
  // A single corner-aligned entry has no second corner to step towards, so the other end only sets
  // the direction.
  EXPECT_EQ(Build(1, 9 * 256, 3 * 256, ALIGN_CORNERS, 20), (Entries{{9, 0}}));
  // Pixel 30 lies past the last sample, 20, so it becomes 19 with full weight.
  EXPECT_EQ(Build(1, 30 * 256, 3 * 256, ALIGN_CORNERS, 20), (Entries{{19, 65536}}));
  // One centred entry lies in the middle of the span.
  EXPECT_EQ(Build(1, 0, 2 * 256, ALIGN_CENTER, 2), (Entries{{1, 0}}));
}

TEST(SampleTable, ExtendedEntriesContinueTheProgression) {
  const Entries base = Build(5, 0, 10 * 256, ALIGN_CENTER, 10);
  // Five entries still set the step and the start; only the number written grows to six. The first
  // five must therefore equal the plain table.
  const Entries more = Build(5, 0, 10 * 256, ALIGN_CENTER, 10, 6);
  ASSERT_EQ(more.size(), 6u);
  EXPECT_EQ(Entries(more.begin(), more.begin() + 5), base);
  // Step of 2.2 samples: the sixth entry is one step past the fifth.
  EXPECT_EQ(more[5].first, 10 - 1);
  // The positions start at about 0.6, so the sixth is about 11.6. It clamps to sample 10, written
  // as 9 with full weight.
  EXPECT_EQ(more[5].second, 65536u);
}

TEST(SampleTable, FarCoordinatesClampToTheEdges) {
  // Coordinates far outside the frame (the 32-bit form of the arithmetic
  // would overflow) clamp every entry to the first or last sample.
  struct Far {
    int32_t start, end;
  } cases[] = {{INT32_MIN, INT32_MAX},
               {INT32_MAX, INT32_MIN},
               {INT32_MIN, INT32_MIN + 1},
               {INT32_MAX - 1, INT32_MAX},
               {-(1 << 30), 1 << 30}};
  for (const Far& f : cases) {
    for (uint32_t mode : {0u, 1u, 2u, 3u, SAMPLE_POINT, 3u | SAMPLE_POINT}) {
      for (const auto& e : Build(40000, f.start, f.end, mode, 65535)) {
        // The linear limit is one lower because the sample after the offset is read too.
        ASSERT_LE(e.first, (mode & SAMPLE_POINT) ? 65535 : 65534);
        ASSERT_LE(e.second, 65536u);
      }
    }
  }
  // A span of 65536 pixels reaches source index 65535.
  const Entries wide = Build(65536, 0, 65535 * 256, ALIGN_START | SAMPLE_POINT, 65535);
  EXPECT_EQ(wide.back(), std::make_pair(65535, 0u));
  // Position 40000 * 65536 is above the signed 32-bit range, and offset 40000 above the signed
  // 16-bit one, so this entry shows whether either is held too narrowly.
  EXPECT_EQ(wide[40000], std::make_pair(40000, 0u));
}

// Spans start and end between about 78 pixels before the axis and 312 after its first sample, so
// many tables clamp at one edge or both.
TEST(SampleTable, InvariantsOverRandomSpans) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 3000; ++trial) {
    const int32_t upper = 1 + static_cast<int32_t>(rng() % 300);
    const int32_t count = 2 + static_cast<int32_t>(rng() % 400);
    const int32_t start = static_cast<int32_t>(rng() % 100000) - 20000;
    const int32_t end = static_cast<int32_t>(rng() % 100000) - 20000;
    const uint32_t mode = (rng() % 4) | ((rng() & 1) ? SAMPLE_POINT : 0);
    const bool point = (mode & SAMPLE_POINT) != 0;
    int64_t previous = start < end ? INT64_MIN : INT64_MAX;
    for (const auto& [offset, weight] : Build(count, start, end, mode, upper)) {
      ASSERT_GE(offset, 0);
      ASSERT_LE(offset, point ? upper : upper - 1);
      ASSERT_LE(weight, 65536u);
      // Offset upper is allowed only with weight 0, since any other weight would need the sample
      // after the last one.
      ASSERT_TRUE(offset < upper || weight == 0);
      // Positions never run against the direction of the axis.
      const int64_t pos = int64_t{offset} * 65536 + weight;
      // Equal neighbours are allowed, as clamped entries repeat. The forms (upper - 1, 65536) and
      // (upper, 0) give the same position, so the clamp cannot look like a step back.
      ASSERT_TRUE(start < end ? pos >= previous : pos <= previous);
      previous = pos;
    }
  }
}

// The table as its definition reads, entry by entry: position i is
// s0 + i * step (in 1/65536, from the start pixel), clamped to the axis.
Entries ReferenceTable(int32_t count, int32_t emit, int32_t start, int32_t end, uint32_t mode,
                       int32_t upper) {
  // Equal ends count as backwards, which matters for the rounding of index and weight below.
  const bool forwards = start < end;
  const int64_t d = forwards ? int64_t{end} - start : int64_t{start} - end;
  // The shift drops the fraction of the start and rounds down, so -128 belongs to pixel -1. Only
  // the length d keeps the fractions of the ends.
  const int64_t g = int64_t{start} >> 8, n = count;
  int64_t step = 0, s = 0;
  if ((mode & 3) == ALIGN_CORNERS) {
    // Rounded up, so the last entry does not fall short of the end: 4 entries over one pixel step
    // by 21846, and three steps make 65538.
    step = count > 1 ? (d * 256 + n - 2) / (n - 1) : 0;
  } else {
    // The span here counts the end pixel as well, d * 256 + 65536 in all, divided by n and rounded
    // up. Five entries over 10 * 256 give 720896 / 5, so 144180.
    step = (n + d * 256 + 65535) / n;
    // What the span has beyond n whole pixels, plus n / 2 for rounding. Centring shifts by half of
    // each entry's share and end alignment by all of it. Two entries over 768 give 131073, so
    // shifts of 32768 and 65536. When enlarging it is negative, and the division then rounds
    // towards zero.
    const int64_t n0 = (n >> 1) + 65536 + (d - n * 256) * 256;
    if ((mode & 3) == ALIGN_CENTER) s = n0 / (2 * n);
    if ((mode & 3) == ALIGN_END) s = n0 / n;
  }
  Entries out;
  for (int32_t i = 0; i < emit; ++i, s += step) {
    // Backwards, the distance is rounded up so that the index is the lower neighbour and the
    // weight still counts upwards from it. From pixel 2 with s = 16385 this gives index 1 and
    // weight 49151, about 1.75.
    int64_t index = forwards ? g + (s >> 16) : g - ((s + 65535) >> 16);
    uint32_t weight = static_cast<uint32_t>(forwards ? s & 0xFFFF : 65535 - ((s + 65535) & 0xFFFF));
    if (index < 0) index = 0, weight = 0;
    // An index equal to upper is rewritten too, so a linear entry lying exactly on the last sample
    // also takes the (upper - 1, 65536) form.
    if (index >= upper) {
      const bool point = (mode & SAMPLE_POINT) != 0;
      index = point ? upper : upper - 1;
      weight = point ? 0 : 65536;
    }
    // With upper 0 a linear index becomes -1, which the 16-bit cast turns into 65535. The random
    // test below does draw upper 0.
    out.emplace_back(static_cast<uint16_t>(index), weight);
  }
  return out;
}

TEST(SampleTable, MatchesTheDefinitionEntryByEntry) {
  // Spans inside, across and far outside the axis, both ways, with the
  // extended entries too.
  std::mt19937 rng(3);
  for (int trial = 0; trial < 4000; ++trial) {
    const int32_t upper = static_cast<int32_t>(rng() % 70);
    // The count starts at 1 because ReferenceTable divides by it.
    const int32_t count = 1 + static_cast<int32_t>(rng() % 90);
    const int32_t emit = count + static_cast<int32_t>(rng() % 2);
    // One trial in four uses coordinates up to millions of pixels away; the others stay between 30
    // pixels before the first sample and 90 after it.
    const int32_t reach = trial % 4 == 0 ? INT32_MAX / 2 : 120 * 256;
    const int32_t start = static_cast<int32_t>(rng() % reach) - reach / 4;
    const int32_t end = static_cast<int32_t>(rng() % reach) - reach / 4;
    const uint32_t mode = (rng() % 4) | ((rng() & 1) ? SAMPLE_POINT : 0);
    ASSERT_EQ(Build(count, start, end, mode, upper, emit),
              ReferenceTable(count, emit, start, end, mode, upper))
        << "count " << count << " start " << start << " end " << end << " mode " << mode
        << " upper " << upper;
  }
}

TEST(SampleTable, RunsKnownFromTheProgressionAreTheBuiltRuns) {
  // Spans of about one sample per entry, from whole or fractional starts,
  // inside the axis or across its ends, in every alignment, both ways:
  // where the progression tells a run, the built table is that run.
  int known = 0;
  for (int32_t upper = 0; upper <= 12; ++upper) {
    for (int32_t count = 1; count <= 16; ++count) {
      for (int32_t start = -3 * 256; start <= (upper + 3) * 256; start += 64) {
        for (int32_t length = count - 2; length <= count + 1; ++length) {
          for (uint32_t mode = 0; mode < 8; ++mode) {
            const uint32_t m = (mode & 3) | ((mode & 4) ? SAMPLE_POINT : 0);
            const int32_t end = start + length * 256;
            int32_t first = -1;
            // Only a yes is checked here. RunAndHalvesChecksAgreeWithTheProgression also checks
            // that a no is right.
            if (!SampleTableIsRun(count, start, end, m, 0, upper, &first)) continue;
            ++known;
            const Entries e = Build(count, start, end, m, upper);
            for (int32_t i = 0; i < count; ++i) {
              // Full weight means the sample after the offset, so one is added before comparing
              // with the run.
              const bool last = e[i].second == 65536;
              ASSERT_EQ(e[i].first + (last ? 1 : 0), first + i)
                  << "count " << count << " start " << start << " end " << end << " mode " << m;
              ASSERT_TRUE(e[i].second == 0 || (last && !(m & SAMPLE_POINT) && first + i == upper));
            }
          }
        }
      }
    }
  }
  // Guards against a check that always says no, with which the loops would pass without comparing
  // anything.
  EXPECT_GT(known, 1000);
}

TEST(SampleTable, HalvesKnownFromTheProgressionAreTheBuiltHalves) {
  // Spans of about two samples per entry, forwards and mirrored: where the
  // progression tells pairs of samples averaged, the built table holds them.
  int known = 0;
  for (int32_t upper = 0; upper <= 24; ++upper) {
    for (int32_t count = 1; count <= 12; ++count) {
      for (int32_t start = -3 * 256; start <= (upper + 3) * 256; start += 64) {
        for (int32_t length = 2 * count - 3; length <= 2 * count; ++length) {
          for (uint32_t align = 0; align < 4; ++align) {
            // Three centred entries from 0 to 5 * 256 give offsets 0, 2, 4 at weight 32768.
            // Mirrored, they give 4, 2, 0, so first is 4 and stride is -2.
            for (const int32_t end : {start + length * 256, start - length * 256}) {
              int32_t first = -1, stride = 0;
              if (!SampleTableIsHalves(count, start, end, align, 0, upper, &first, &stride)) {
                continue;
              }
              ++known;
              const Entries e = Build(count, start, end, align, upper);
              for (int32_t i = 0; i < count; ++i) {
                ASSERT_EQ(e[i], std::make_pair(first + i * stride, 32768u))
                    << "count " << count << " start " << start << " end " << end << " align "
                    << align;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(known, 1000);
}

// The run and halves checks as read off the progression itself.
bool RunFromProgression(int32_t count, int32_t start, int32_t end, uint32_t mode, int32_t upper,
                        int32_t* first) {
  const Progression p = ProgressionOf(count, start, end, mode);
  // A run needs a step of exactly one sample and a start on a whole one; any fraction would blend
  // two samples.
  if (!p.forwards || p.step != 65536 || (p.position & 0xFFFF) != 0) return false;
  const int64_t i0 = p.first + (p.position >> 16);
  // The last entry may be sample upper itself, since a run reads no neighbour.
  if (i0 < 0 || i0 + count - 1 > upper) return false;
  *first = static_cast<int32_t>(i0);
  return true;
}

bool HalvesFromProgression(int32_t count, int32_t start, int32_t end, uint32_t mode, int32_t upper,
                           int32_t* first, int32_t* stride) {
  const Progression p = ProgressionOf(count, start, end, mode);
  // A fraction of one half is the same seen from either side, so one test serves both directions.
  if (p.step != 131072 || (p.position & 0xFFFF) != 32768) return false;
  const int64_t span = 2 * (int64_t{count} - 1);
  const int64_t i0 =
      p.forwards ? p.first + (p.position >> 16) : p.first - ((p.position + 65535) >> 16);
  const int64_t low = p.forwards ? i0 : i0 - span, high = p.forwards ? i0 + span : i0;
  // Unlike a run, each entry reads a pair, so the highest offset must stay below upper. Mirrored,
  // the highest is the first entry.
  if (low < 0 || high >= upper) return false;
  *first = static_cast<int32_t>(i0);
  *stride = p.forwards ? 2 : -2;
  return true;
}

TEST(SampleTable, RunAndHalvesChecksAgreeWithTheProgression) {
  // Spans near one and two samples per entry (where the answers change),
  // from every start fraction, then random spans of any length and far
  // coordinates: both checks give what the progression gives.
  std::mt19937 rng(11);
  // A failed ASSERT leaves only this lambda, so the loops below test HasFatalFailure themselves to
  // stop.
  auto check = [](int32_t count, int32_t start, int32_t end, uint32_t mode, int32_t upper) {
    int32_t a = -1, b = -1, sa = 0, sb = 0;
    const bool run = SampleTableIsRun(count, start, end, mode, 0, upper, &a);
    ASSERT_EQ(run, RunFromProgression(count, start, end, mode, upper, &b))
        << "run count " << count << " start " << start << " end " << end << " mode " << mode;
    // The outputs are compared only on a yes, as the reference leaves them unset on a no.
    if (run) {
      ASSERT_EQ(a, b);
    }
    const bool halves = SampleTableIsHalves(count, start, end, mode, 0, upper, &a, &sa);
    ASSERT_EQ(halves, HalvesFromProgression(count, start, end, mode, upper, &b, &sb))
        << "halves count " << count << " start " << start << " end " << end << " mode " << mode;
    if (halves) {
      ASSERT_EQ(std::make_pair(a, sa), std::make_pair(b, sb));
    }
  };
  std::vector<int32_t> counts;
  for (int32_t c = 1; c <= 40; ++c) counts.push_back(c);
  for (const int32_t c : {255, 256, 257, 510, 511, 512, 1022, 1023, 4095, 65534, 65535, 65536}) {
    counts.push_back(c);
  }
  for (const int32_t count : counts) {
    for (int32_t perEntry = 1; perEntry <= 2; ++perEntry) {
      // The steps change within (count >> 8) + 257 of perEntry samples.
      const int32_t reach = (count >> 8) + 260;
      for (int32_t slack = -reach; slack <= 260; ++slack) {
        const int32_t length = perEntry * count * 256 + slack;
        for (uint32_t mode = 0; mode < 8; ++mode) {
          const uint32_t m = (mode & 3) | ((mode & 4) ? SAMPLE_POINT : 0);
          // The start fraction moves with slack, so 256 successive slacks meet every fraction. The
          // two starts lie in pixel -1 and pixel 1, which brings in the lower bound of the axis.
          for (const int32_t start : {(slack & 255) - 256, (slack & 255) + 256}) {
            check(count, start, start + length, m, 3 * count + 2);
            check(count, start + length, start, m, 3 * count + 2);
          }
          if (::testing::Test::HasFatalFailure()) return;
        }
      }
    }
  }
  for (int trial = 0; trial < 200000; ++trial) {
    const int32_t count = 1 + static_cast<int32_t>(rng() % (trial % 8 == 0 ? 65536 : 300));
    const int32_t reach = trial % 4 == 0 ? INT32_MAX / 2 : 1200 * 256;
    const int32_t start = static_cast<int32_t>(rng() % reach) - reach / 4;
    // Within one pixel of exactly one or two samples per entry, where a yes is likely; purely
    // random lengths would seldom come close.
    const int32_t near = (1 + static_cast<int32_t>(rng() % 2)) * 256 * count +
                         static_cast<int32_t>(rng() % (2 * 256 + 1)) - 256;
    const int32_t length = trial % 3 == 0   ? static_cast<int32_t>(rng() % reach)
                           : trial % 3 == 1 ? static_cast<int32_t>(rng() % (3 * 256 * count + 1))
                                            : near;
    const int32_t end = static_cast<int32_t>(std::max<int64_t>(
        INT32_MIN, std::min<int64_t>(INT32_MAX, int64_t{start} + (rng() & 1 ? length : -length))));
    const int32_t upper = static_cast<int32_t>(rng() % 70000);
    check(count, start, end, rng() % 4, upper);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace travex
