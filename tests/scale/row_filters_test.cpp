#include "scale/row_filters.h"

#include "scale/halve_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace travex {
namespace {

using Row = std::vector<uint8_t>;

// Plain out-of-place halving of one channel of n samples into h outputs,
// straight from the filter's formulas; inputs past the end read as the last.
Row ReferenceHalve(const Row& s, int h) {
  const int n = static_cast<int>(s.size());
  auto at = [&](int i) { return static_cast<int>(s[std::min(i, n - 1)]); };
  Row out(h);
  for (int j = 0; j < h; ++j) {
    int v;
    if (j == 0) {
      v = (3 * at(0) + at(1) + 2) >> 2;
    } else if (j == 1 || j == h - 1) {
      v = (at(2 * j - 1) + 2 * at(2 * j) + at(2 * j + 1) + 2) >> 2;
    } else {
      v = (16 * at(2 * j) + 9 * (at(2 * j - 1) + at(2 * j + 1)) - at(2 * j - 3) - at(2 * j + 3) +
           15) >>
          5;
      v = std::clamp(v, 0, 255);
    }
    out[j] = static_cast<uint8_t>(v);
  }
  return out;
}

Row ReferenceSmooth(const Row& s) {
  const int n = static_cast<int>(s.size());
  Row out(n);
  for (int i = 0; i < n; ++i) {
    const int left = s[std::max(i - 1, 0)], right = s[std::min(i + 1, n - 1)];
    out[i] = static_cast<uint8_t>((left + 2 * s[i] + right + 2) >> 2);
  }
  return out;
}

Row Channel(const Row& row, int k, int c) {
  Row out;
  for (size_t i = c; i < row.size(); i += k) out.push_back(row[i]);
  return out;
}

Row RandomRow(std::mt19937& rng, size_t bytes, bool extremes) {
  Row r(bytes);
  for (auto& b : r) b = extremes ? ((rng() & 1) ? 255 : 0) : static_cast<uint8_t>(rng());
  return r;
}

using HalveFn = void (*)(uint8_t*, int32_t);
using SmoothFn = void (*)(uint8_t*, const uint8_t*, int32_t);
struct Member {
  int k;
  HalveFn halve;
  SmoothFn smooth;
};
const Member kMembers[] = {
    {1, HalveRow1, SmoothRow1}, {3, HalveRow3, SmoothRow3}, {4, HalveRow4, SmoothRow4}};

TEST(RowFilters, HalveMatchesPlainFormulasInPlace) {
  // Random rows and rows of hard 0/255 edges (whose negative taps overshoot),
  // every length up to 70: each channel halves, the rest of the row stays.
  std::mt19937 rng(1);
  for (const Member& m : kMembers) {
    for (int length = 0; length <= 70; ++length) {
      for (bool extremes : {false, true}) {
        const Row before = RandomRow(rng, static_cast<size_t>(length) * m.k + 8, extremes);
        Row row = before;
        m.halve(row.data(), length);
        const int h = length >= 2 ? length >> 1 : 0;
        for (int c = 0; c < m.k; ++c) {
          const Row in = Channel(Row(before.begin(), before.begin() + length * m.k), m.k, c);
          const Row expected = h ? ReferenceHalve(in, h) : Row{};
          const Row got = Channel(row, m.k, c);
          ASSERT_EQ(Row(got.begin(), got.begin() + h), expected)
              << "k " << m.k << " length " << length << " channel " << c;
        }
        ASSERT_TRUE(std::equal(row.begin() + h * m.k, row.end(), before.begin() + h * m.k))
            << "k " << m.k << " length " << length;
      }
    }
  }
}

TEST(RowFilters, HalveStatedValues) {
  // Length 6: three outputs from the edge formulas only.
  Row r = {10, 20, 30, 40, 50, 60, 99};
  HalveRow1(r.data(), 6);
  EXPECT_EQ(r, (Row{(30 + 20 + 2) >> 2, (20 + 60 + 40 + 2) >> 2, (40 + 100 + 60 + 2) >> 2, 40, 50,
                    60, 99}));
  // A sharp edge overshoots both ways; the results are clamped to 0 and 255.
  Row down = {0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255};
  HalveRow1(down.data(), 12);
  EXPECT_EQ(down[2], 0);   // (-255 + 15) >> 5 is below 0
  EXPECT_EQ(down[3], 64);  // (9 * 255 - 255 + 15) >> 5
  Row up = {255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0};
  HalveRow1(up.data(), 12);
  EXPECT_EQ(up[2], 255);  // (16 * 255 + 9 * 510 - 255 + 15) >> 5 is above 255
  // Short rows halve too: two samples give one, four give two; one sample stays.
  Row two = {100, 0};
  HalveRow1(two.data(), 2);
  EXPECT_EQ(two[0], 75);
  Row four = {0, 40, 80, 120};
  HalveRow1(four.data(), 4);
  EXPECT_EQ(four, (Row{10, 80, 80, 120}));
  Row one = {42};
  HalveRow1(one.data(), 1);
  EXPECT_EQ(one[0], 42);
}

TEST(RowFilters, SmoothMatchesPlainFormulas) {
  std::mt19937 rng(2);
  for (const Member& m : kMembers) {
    for (int length = 0; length <= 40; ++length) {
      const Row in = RandomRow(rng, static_cast<size_t>(length) * m.k, false);
      Row out(static_cast<size_t>(length) * m.k + 4, 0x5A);
      m.smooth(out.data(), in.data(), length);
      for (int c = 0; c < m.k; ++c) {
        const Row expected = length > 2 ? ReferenceSmooth(Channel(in, m.k, c))
                                        : Row(static_cast<size_t>(length), 0x5A);
        Row got = Channel(Row(out.begin(), out.begin() + length * m.k), m.k, c);
        ASSERT_EQ(got, expected) << "k " << m.k << " length " << length;
      }
      ASSERT_TRUE(std::all_of(out.end() - 4, out.end(), [](uint8_t b) { return b == 0x5A; }));
    }
  }
  const Row three = {0, 100, 255};
  Row out(3);
  SmoothRow1(out.data(), three.data(), 3);
  EXPECT_EQ(out, (Row{25, (0 + 200 + 255 + 2) >> 2, (100 + 765 + 2) >> 2}));
}

TEST(RowFilters, ChannelHalvingWithAnOddInputCount) {
  // Three inputs into two outputs: the last output takes the edge formula
  // with the missing neighbour replaced by the last sample.
  Row r = {10, 0, 50, 0, 200, 0};
  HalveChannel<2>(r.data(), 3, 2);
  EXPECT_EQ(r, (Row{(30 + 50 + 2) >> 2, 0, (50 + 600 + 2) >> 2, 0, 200, 0}));
  // A single input gives itself.
  Row single = {77, 1};
  HalveChannel<2>(single.data(), 1, 1);
  EXPECT_EQ(single[0], 77);
  // Against the plain formulas for every odd count.
  std::mt19937 rng(3);
  for (int in = 1; in < 40; in += 2) {
    const Row before = RandomRow(rng, static_cast<size_t>(in) * 4, false);
    Row row = before;
    const int out = (in + 1) / 2;
    HalveChannel<4>(row.data(), in, out);
    ASSERT_EQ(Channel(Row(row.begin(), row.begin() + out * 4), 4, 0),
              ReferenceHalve(Channel(before, 4, 0), out))
        << "in " << in;
  }
}

}  // namespace
}  // namespace travex
