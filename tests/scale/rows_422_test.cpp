// Row operations of the packed 4:2:2 kernels, each run on both layouts and
// checked channel by channel, so both members must give the same samples.
#include "scale/rows_422.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "packed422.h"
#include "scale/kernel_ops.h"

namespace travex {
namespace {

using travex_test::Channels422;
using travex_test::Layout422;
using travex_test::Pack422;
using travex_test::RandomChannels;
using travex_test::Unpack422;

struct Ops422 {
  Layout422 layout;
  ResampleRowFn linear;
  ResampleRowFn nearest;
  SmoothRowFn smooth;
  HalveRowFn halve;
};

const Ops422 kYUYV{travex_test::kLayoutYUYV, ResampleLinearYUYV, ResampleNearestYUYV, SmoothRowYUYV,
                   HalveRowYUYV};
const Ops422 kUYVY{travex_test::kLayoutUYVY, ResampleLinearUYVY, ResampleNearestUYVY, SmoothRowUYVY,
                   HalveRowUYVY};

uint8_t Lerp(int a, int b, uint32_t w) {
  return static_cast<uint8_t>(a + (((b - a) * static_cast<int>(w) + 32768) >> 16));
}

// One channel halved by the 2:1 filter: output j centred on input 2j,
// inputs past the end read as the last one.
std::vector<uint8_t> HalveChannel(const std::vector<uint8_t>& s, int outCount) {
  const int n = static_cast<int>(s.size());
  auto at = [&](int i) { return static_cast<int>(s[i < n ? i : n - 1]); };
  std::vector<uint8_t> out(outCount);
  for (int j = 0; j < outCount; ++j) {
    int v;
    if (j == 0) {
      v = (3 * at(0) + at(1) + 2) >> 2;
    } else if (j == 1 || j == outCount - 1) {
      v = (at(2 * j - 1) + 2 * at(2 * j) + at(2 * j + 1) + 2) >> 2;
    } else {
      const int t =
          16 * at(2 * j) + 9 * (at(2 * j - 1) + at(2 * j + 1)) - at(2 * j - 3) - at(2 * j + 3);
      v = std::min(255, std::max(0, (t + 15) >> 5));
    }
    out[j] = static_cast<uint8_t>(v);
  }
  return out;
}

std::vector<uint8_t> Head(const std::vector<uint8_t>& v, size_t n) {
  return std::vector<uint8_t>(v.begin(), v.begin() + static_cast<ptrdiff_t>(n));
}

void PrintTo(const Ops422& ops, std::ostream* os) { *os << ops.layout.name; }

class Rows422Test : public ::testing::TestWithParam<Ops422> {};

INSTANTIATE_TEST_SUITE_P(Layouts, Rows422Test, ::testing::Values(kYUYV, kUYVY),
                         [](const auto& info) { return std::string(info.param.layout.name); });

TEST_P(Rows422Test, ResamplesLumaAndChromaThroughTheirOwnTables) {
  const Ops422& ops = GetParam();
  const Channels422 in = RandomChannels(8, 7);
  const std::vector<uint8_t> src = Pack422(ops.layout, in);
  const SampleEntry luma[6] = {{0, 0}, {0, 32768}, {2, 16384}, {6, 65536}, {3, 40000}, {5, 1}};
  const SampleEntry chroma[3] = {{0, 0}, {1, 32768}, {2, 65536}};

  std::vector<uint8_t> out(12);
  ops.linear(luma, chroma, 6, src.data(), out.data(), nullptr);
  Channels422 want;
  for (const SampleEntry& e : luma)
    want.y.push_back(Lerp(in.y[e.offset], in.y[e.offset + 1], e.weight));
  for (const SampleEntry& e : chroma) {
    want.u.push_back(Lerp(in.u[e.offset], in.u[e.offset + 1], e.weight));
    want.v.push_back(Lerp(in.v[e.offset], in.v[e.offset + 1], e.weight));
  }
  EXPECT_EQ(Unpack422(ops.layout, out.data(), 6), want);

  ops.nearest(luma, chroma, 6, src.data(), out.data(), nullptr);
  want = {};
  for (const SampleEntry& e : luma) want.y.push_back(in.y[e.offset]);
  for (const SampleEntry& e : chroma) {
    want.u.push_back(in.u[e.offset]);
    want.v.push_back(in.v[e.offset]);
  }
  EXPECT_EQ(Unpack422(ops.layout, out.data(), 6), want);
}

// An odd count ends in a half pair: its luma and U are computed like those
// of a whole pair, and nothing past the count's bytes is touched.
TEST_P(Rows422Test, OddCountWritesTheHalfPairAndNoMore) {
  const Ops422& ops = GetParam();
  const Channels422 in = RandomChannels(8, 3);
  const std::vector<uint8_t> src = Pack422(ops.layout, in);
  const SampleEntry luma[5] = {{0, 0}, {1, 0}, {3, 20000}, {5, 0}, {6, 50000}};
  const SampleEntry chroma[3] = {{0, 0}, {1, 30000}, {2, 45000}};

  for (ResampleRowFn fn : {ops.linear, ops.nearest}) {
    const bool linear = fn == ops.linear;
    std::vector<uint8_t> first(16, 0x00), second(16, 0xFF);
    fn(luma, chroma, 5, src.data(), first.data(), nullptr);
    fn(luma, chroma, 5, src.data(), second.data(), nullptr);
    EXPECT_EQ(Head(first, 10), Head(second, 10)) << "a byte of the 5 pixels was not written";
    EXPECT_EQ(std::vector<uint8_t>(first.begin() + 10, first.end()), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(std::vector<uint8_t>(second.begin() + 10, second.end()),
              std::vector<uint8_t>(6, 0xFF));

    const Channels422 got = Unpack422(ops.layout, first.data(), 5);
    const uint8_t wantY = linear ? Lerp(in.y[6], in.y[7], 50000) : in.y[6];
    const uint8_t wantU = linear ? Lerp(in.u[2], in.u[3], 45000) : in.u[2];
    EXPECT_EQ(got.y[4], wantY);
    EXPECT_EQ(got.u[2], wantU);
  }
}

// A source of 3 pixels has one chroma pair; its point chroma table is used
// beside a linear luma table, and the linear member must not read a second
// pair (the source vector is exactly 6 bytes, so the sanitizer sees it).
TEST_P(Rows422Test, LinearReadsNoChromaPairPastAPointEntry) {
  const Ops422& ops = GetParam();
  const Channels422 in{{10, 20, 30}, {100, 0}, {200}};
  const std::vector<uint8_t> src = Pack422(ops.layout, in);
  ASSERT_EQ(src.size(), 6u);
  const SampleEntry luma[4] = {{0, 0}, {0, 32768}, {1, 32768}, {1, 65536}};
  const SampleEntry chroma[2] = {{0, 0}, {0, 0}};
  std::vector<uint8_t> out(8);
  ops.linear(luma, chroma, 4, src.data(), out.data(), nullptr);
  EXPECT_EQ(Unpack422(ops.layout, out.data(), 4),
            (Channels422{{10, 15, 25, 30}, {100, 100}, {200, 200}}));
}

TEST_P(Rows422Test, SmoothingCopiesEveryChannelsEdges) {
  const Ops422& ops = GetParam();
  struct Case {
    Channels422 in, want;
  };
  const Case cases[] = {
      // Seven pixels: luma 7 samples, chroma 3 pairs (the half pair's U is
      // not part of any channel's smoothing).
      {{{0, 40, 80, 0, 255, 1, 9}, {0, 100, 255, 0}, {50, 60, 90}},
       {{0, 40, 50, 84, 128, 67, 9}, {0, 114, 255, 0}, {50, 65, 90}}},
      // Four pixels: two chroma samples, both edges.
      {{{8, 0, 0, 8}, {1, 200}, {2, 100}}, {{8, 2, 2, 8}, {1, 200}, {2, 100}}},
      // Three pixels: one chroma sample, copied.
      {{{0, 4, 8}, {77, 0}, {66}}, {{0, 4, 8}, {77, 0}, {66}}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.in.y.size());
    const std::vector<uint8_t> in = Pack422(ops.layout, c.in);
    std::vector<uint8_t> out(in.size(), 0xAA);
    ops.smooth(out.data(), in.data(), n);
    Channels422 got = Unpack422(ops.layout, out.data(), n);
    Channels422 want = c.want;
    if (n & 1) got.u.pop_back(), want.u.pop_back();
    EXPECT_EQ(got, want) << "n = " << n;
  }
}

TEST_P(Rows422Test, SmoothingLeavesRowsOfTwoPixelsUnwritten) {
  const Ops422& ops = GetParam();
  const std::vector<uint8_t> in = {1, 2, 3, 4};
  std::vector<uint8_t> out(4, 0xAA);
  ops.smooth(out.data(), in.data(), 2);
  EXPECT_EQ(out, std::vector<uint8_t>(4, 0xAA));
}

// Luma is halved to n >> 1 samples; each chroma channel to the chroma of
// the ((n >> 1) + 1) >> 1 pairs of the halved row, the last one a half pair
// when n >> 1 is odd. Short rows halve too.
TEST_P(Rows422Test, HalvingFiltersEachChannel) {
  const Ops422& ops = GetParam();
  for (int n : {2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 20, 26, 30}) {
    const Channels422 in = RandomChannels(n, static_cast<uint32_t>(n));
    std::vector<uint8_t> row = Pack422(ops.layout, in);
    ops.halve(row.data(), n);
    const int h = n >> 1;
    // Each chroma channel: n >> 2 outputs from its first 2 (n >> 2) samples,
    // the last one by the edge formula; then, for an odd halved width, the
    // half pair's U centred on the last U sample.
    const int pairs = n >> 2;
    std::vector<uint8_t> wantU = HalveChannel(Head(in.u, 2 * pairs), pairs);
    if (h & 1) {
      wantU.push_back(
          pairs == 0 ? in.u[0]
                     : static_cast<uint8_t>((in.u[2 * pairs - 1] + 3 * in.u[2 * pairs] + 2) >> 2));
    }
    const Channels422 got = Unpack422(ops.layout, row.data(), h);
    EXPECT_EQ(got.y, HalveChannel(in.y, h)) << "n = " << n;
    EXPECT_EQ(got.u, wantU) << "n = " << n;
    EXPECT_EQ(got.v, HalveChannel(Head(in.v, 2 * pairs), pairs)) << "n = " << n;
  }
}

TEST_P(Rows422Test, HalvingOfTwelvePixelsUsesEdgeFormulasForChroma) {
  const Ops422& ops = GetParam();
  const Channels422 in{{0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255},
                       {0, 4, 8, 12, 16, 20},
                       {100, 100, 100, 0, 0, 0}};
  std::vector<uint8_t> row = Pack422(ops.layout, in);
  ops.halve(row.data(), 12);
  // Luma: edge formulas at 0, 1 and 5, the clamped 7-tap one at 2 to 4.
  // Chroma: three outputs, (3 c0 + c1 + 2) >> 2 and [1 2 1] at 1 and 2.
  EXPECT_EQ(Unpack422(ops.layout, row.data(), 6),
            (Channels422{{0, 0, 0, 191, 255, 255}, {1, 8, 16}, {100, 75, 0}}));
}

TEST_P(Rows422Test, HalvingLeavesRowsOfOnePixelUnchanged) {
  const Ops422& ops = GetParam();
  std::vector<uint8_t> row = {9, 8};
  ops.halve(row.data(), 1);
  EXPECT_EQ(row, (std::vector<uint8_t>{9, 8}));
}

}  // namespace
}  // namespace travex
