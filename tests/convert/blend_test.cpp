// The compositing rows: known pixels, the exact ends of the alpha range, and
// a per-channel restatement of the rule over rows of every length that
// matters, at odd start addresses.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "convert/converters.h"
#include "convert/row_buffers.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Pixel = std::array<uint8_t, 4>;

using travex_test::DestRow;
using travex_test::SourceRow;

// The upper pixel over the lower one, channel by channel.
Pixel Composite(const uint8_t* upper, const uint8_t* lower) {
  // The sum is divided by 256, not 255, and the added 255 rounds the quotient up. With alpha 255
  // this returns the upper value exactly and with alpha 0 the lower one. For 200 at alpha 128 over
  // 0: (25600 + 255) / 256 = 100. The largest sum is 65280, which gives 255, so the cast cannot
  // wrap.
  const int a = upper[3];
  Pixel out{};
  for (int c = 0; c < 3; ++c) out[c] = uint8_t((lower[c] * (255 - a) + upper[c] * a + 255) / 256);
  // Alpha follows the colour rule with 255 in place of the upper channel. Alpha 64 over alpha 128:
  // (128 * 191 + 255 * 64 + 255) / 256 = 160.
  out[3] = uint8_t((lower[3] * (255 - a) + 255 * a + 255) / 256);
  return out;
}

// Runs a compositing row on one pixel pair; `over` picks which row is upper.
Pixel BlendOne(bool over, const Pixel& upper, const Pixel& lower) {
  // The row composites in place, so the destination starts as the lower pixel for Blend_Over and
  // as the upper one for Blend_Under.
  Pixel dst = over ? lower : upper;
  const Pixel src = over ? upper : lower;
  (over ? travex::Blend_Over : travex::Blend_Under)(0, dst.data(), src.data(), 1);
  return dst;
}

// One expected result serves both directions, since only the roles of source and destination
// change.
struct KnownCase {
  Pixel upper, lower, result;
};

TEST(Blend, KnownPixels) {
  const KnownCase kCases[] = {
      {{200, 100, 50, 128}, {0, 0, 0, 0}, {100, 50, 25, 128}},
      {{200, 100, 50, 128}, {255, 255, 255, 255}, {227, 177, 152, 255}},
      {{255, 255, 255, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}},
      {{0, 0, 0, 254}, {255, 255, 255, 255}, {1, 1, 1, 255}},
      {{100, 100, 100, 64}, {200, 200, 200, 128}, {175, 175, 175, 160}},
  };
  for (const KnownCase& c : kCases) {
    EXPECT_EQ(BlendOne(true, c.upper, c.lower), c.result) << "over";
    EXPECT_EQ(BlendOne(false, c.upper, c.lower), c.result) << "under";
  }
}

TEST(Blend, OpaqueUpperWinsAndTransparentUpperVanishesExactly) {
  // Every channel value, against lower pixels that differ from it.
  for (int v = 0; v < 256; ++v) {
    const uint8_t x = uint8_t(v);
    // x + y is 255, an odd number, so the two can never be equal and a result taken from the wrong
    // pixel always shows.
    const uint8_t y = uint8_t(255 - v);
    for (bool over : {true, false}) {
      EXPECT_EQ(BlendOne(over, {x, y, x, 255}, {y, x, y, x}), (Pixel{x, y, x, 255})) << v;
      EXPECT_EQ(BlendOne(over, {y, x, y, 0}, {x, y, x, y}), (Pixel{x, y, x, y})) << v;
    }
  }
}

TEST(Blend, RowsMatchPerChannelRuleAtAnyLengthAndOffset) {
  for (bool over : {true, false}) {
    const RowSinkFn fn = over ? travex::Blend_Over : travex::Blend_Under;
    for (int32_t n : travex_test::RowLengths()) {
      const size_t bytes = 4 * static_cast<size_t>(n);
      const Bytes src_bytes = travex_test::RandomBytes(bytes, 100 + static_cast<uint32_t>(n));
      const Bytes dst_bytes = travex_test::RandomBytes(bytes, 200 + static_cast<uint32_t>(n));
      Bytes want;
      for (int32_t i = 0; i < n; ++i) {
        const uint8_t* s = &src_bytes[4 * i];
        const uint8_t* d = &dst_bytes[4 * i];
        const Pixel p = over ? Composite(s, d) : Composite(d, s);
        want.insert(want.end(), p.begin(), p.end());
      }
      for (const travex_test::Offsets& off : travex_test::kOffsets) {
        const SourceRow src(src_bytes, off.src);
        DestRow dst(dst_bytes, off.dst);
        // All ones are passed here where the other tests pass 0; the expected bytes do not depend
        // on this argument. The destination is rebuilt for each offset pair because the call
        // overwrites it, while want comes from the untouched byte vectors.
        fn(~uintptr_t{0}, dst.data(), src.data(), n);
        EXPECT_EQ(dst.Row(), want) << (over ? "over" : "under") << ", n " << n;
        EXPECT_TRUE(dst.GuardsIntact()) << (over ? "over" : "under") << ", n " << n;
      }
    }
  }
}

TEST(Blend, NonPositiveCountReadsAndWritesNothing) {
  for (RowSinkFn fn : {travex::Blend_Over, travex::Blend_Under}) {
    for (int32_t n : {0, -1, INT32_MIN}) {
      DestRow dst(64, 1, 0x3C);
      // With a null source, reading even one pixel would fault. INT32_MIN is included because
      // negating it or multiplying it by 4 overflows 32 bits.
      fn(0, dst.data(), nullptr, n);
      EXPECT_EQ(dst.Row(), Bytes(64, 0x3C)) << "n " << n;
      EXPECT_TRUE(dst.GuardsIntact()) << "n " << n;
    }
  }
}

}  // namespace
