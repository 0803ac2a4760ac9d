// The chroma of the last whole pair of 4:2:2 rows at odd destination widths:
// after a halving pass, and on one-to-one spans that end or corner
// alignment does not map pair by pair.
#include <gtest/gtest.h>

#include <vector>

#include "scale/packed422.h"
#include "scale/sample_table.h"
#include "support/engines.h"
#include "support/frame.h"
#include "travex.h"

namespace {

using travex::BuildSampleTableExtended;
using travex::SampleEntry;
using travex_test::Frame;
using travex_test::Layout422;

struct Layout {
  FourCC code;
  Layout422 bytes;
};
const Layout kLayouts[] = {{FOURCC_YUYV, travex_test::kLayoutYUYV},
                           {FOURCC_UYVY, travex_test::kLayoutUYVY}};

// 25 pixels to 7 point-sampled: a working width of 14 and one pass, whose
// halved row of 7 pixels has 3 whole pairs. Pair 2's chroma takes the last
// formula of the halving, (c3 + 2 c4 + c5 + 2) >> 2, over the 7 resampled
// chroma samples of each kind.
class Chroma422 : public travex_test::AtEachLevel {};

TEST_P(Chroma422, LastWholePairAfterHalvingTakesTheEdgeFormula) {
  for (const Layout& l : kLayouts) {
    Frame src(25 * 2, 16), dst(7 * 2, 16);
    src.FillRandom(8);
    ASSERT_EQ(Run(0, l.code, src.data(), src.pitch(), 25, 16, l.code, dst.data(), dst.pitch(), 7,
                  16, nullptr, FILTER_POINT, nullptr, nullptr),
              1);
    SampleEntry chroma[7];
    BuildSampleTableExtended(chroma, 7, 7, 0, (24 * 256 + 1) >> 1, travex::SAMPLE_POINT, 1, 0, 11);
    for (int32_t y = 0; y < 16; ++y) {
      for (int channel : {l.bytes.u, l.bytes.v}) {
        auto c = [&](int k) { return src.row(y)[4 * chroma[k].offset + channel]; };
        EXPECT_EQ(dst.row(y)[4 * 2 + channel], (c(3) + 2 * c(4) + c(5) + 2) >> 2)
            << l.bytes.name << " row " << y << " byte " << channel;
      }
    }
  }
}

// One-to-one crops of 7 columns: luma copies the columns, chroma follows
// the point chroma table, which end and corner alignment place on a later
// pair for the last whole pair. Every source row is the same, so the
// vertical stage changes nothing.
TEST_P(Chroma422, OneToOneOddSpansFollowTheChromaTable) {
  struct Case {
    int32_t srcWidth, firstColumn;
    uint32_t align;
    int lastPair;  // source pair of output pair 2
  } cases[] = {{20, 12, ALIGN_END, 9}, {64, 54, ALIGN_CORNERS, 30}, {20, 12, ALIGN_START, 8}};
  for (const Layout& l : kLayouts) {
    for (const Case& c : cases) {
      Frame src(c.srcWidth * 2, 19), dst(7 * 2, 7);
      src.FillRandom(c.srcWidth);
      for (int32_t y = 1; y < 19; ++y)
        std::copy(src.row(0), src.row(0) + 2 * c.srcWidth, src.row(y));
      const CropRect rect{c.firstColumn * 256, 512, (c.firstColumn + 6) * 256, 256};
      ASSERT_EQ(Run(MODE_CROP, l.code, src.data(), src.pitch(), c.srcWidth, 19, l.code, dst.data(),
                    dst.pitch(), 7, 7, nullptr,
                    FILTER_SMOOTH | TRAVEX_ALIGN_H(c.align) | TRAVEX_ALIGN_V(ALIGN_START), &rect,
                    nullptr),
                1);
      SampleEntry chroma[4];
      BuildSampleTableExtended(chroma, 3, 4, (rect.x0 + 1) >> 1, (rect.x1 + 1) >> 1,
                               travex::SAMPLE_POINT | c.align, 1, 0, c.srcWidth / 2 - 1);
      ASSERT_EQ(chroma[2].offset, c.lastPair);
      const uint8_t* s = src.row(0);
      for (int32_t y = 0; y < 7; ++y) {
        const uint8_t* d = dst.row(y);
        for (int i = 0; i < 7; ++i) {
          EXPECT_EQ(d[2 * i + l.bytes.y], s[2 * (c.firstColumn + i) + l.bytes.y]) << i;
        }
        for (int k = 0; k < 4; ++k) {
          const uint8_t* pair = s + 4 * chroma[k].offset;
          EXPECT_EQ(d[4 * k + l.bytes.u], pair[l.bytes.u]) << l.bytes.name << " U " << k;
          if (k < 3) {
            EXPECT_EQ(d[4 * k + l.bytes.v], pair[l.bytes.v]) << l.bytes.name << " V " << k;
          }
        }
      }
    }
  }
}

TRAVEX_AT_EACH_LEVEL(Chroma422);

}  // namespace
