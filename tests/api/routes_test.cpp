// Every pair of known codes through the entry: served pairs produce exactly
// the bytes a plain model of the formats gives, unserved pairs are refused
// and write nothing. The model decodes each source pixel and encodes it in
// the destination format with the colour formulas, without the route table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "api/routes.h"
#include "convert/colour.h"
#include "support/engines.h"
#include "support/frame.h"
#include "travex.h"

namespace {

using travex_test::Frame;
using Bytes = std::vector<uint8_t>;

const FourCC kCodes[] = {FOURCC_BGRA, FOURCC_VUYA, FOURCC_BGR3, FOURCC_G565,
                         FOURCC_G555, FOURCC_YUYV, FOURCC_UYVY, FOURCC_GRAY,
                         FOURCC_LUT8, FOURCC_I420, FOURCC_YV12, FOURCC_RGB3};

std::string Name(FourCC f) {
  return {static_cast<char>(f), static_cast<char>(f >> 8), static_cast<char>(f >> 16),
          static_cast<char>(f >> 24)};
}

int32_t BytesPerPixel(FourCC f) {
  if (f == FOURCC_BGRA || f == FOURCC_VUYA) return 4;
  if (f == FOURCC_BGR3 || f == FOURCC_RGB3) return 3;
  if (f == FOURCC_GRAY || f == FOURCC_LUT8 || f == FOURCC_I420 || f == FOURCC_YV12) return 1;
  return 2;
}

// The served pairs, written out independently of the route table.
std::set<std::pair<FourCC, FourCC>> ServedPairs() {
  std::set<std::pair<FourCC, FourCC>> s;
  const FourCC packedSources[] = {FOURCC_BGRA, FOURCC_VUYA, FOURCC_BGR3, FOURCC_GRAY,
                                  FOURCC_LUT8, FOURCC_YUYV, FOURCC_UYVY};
  const FourCC packedDestinations[] = {FOURCC_BGRA, FOURCC_VUYA, FOURCC_BGR3, FOURCC_G565,
                                       FOURCC_G555, FOURCC_YUYV, FOURCC_UYVY};
  for (FourCC a : packedSources)
    for (FourCC b : packedDestinations) s.insert({a, b});
  s.insert({FOURCC_GRAY, FOURCC_GRAY});
  for (FourCC a : {FOURCC_I420, FOURCC_YV12})
    for (FourCC b : {FOURCC_I420, FOURCC_YV12}) s.insert({a, b});
  return s;
}

// A source pixel as the model sees it: B, G, R, A or V, U, Y, A, or raw
// palette bytes whose meaning the destination decides.
struct Sample {
  enum Kind { kRgb, kYuv, kPalette } kind;
  uint8_t c[4];
  FourCC from;
};

Sample Decode(FourCC f, const uint8_t* row, int x, const uint8_t* palette) {
  Sample s{Sample::kRgb, {0, 0, 0, 255}, f};
  const uint8_t* p = row + x * BytesPerPixel(f);
  if (f == FOURCC_BGRA) std::copy(p, p + 4, s.c);
  if (f == FOURCC_BGR3) std::copy(p, p + 3, s.c);
  if (f == FOURCC_GRAY) s.c[0] = s.c[1] = s.c[2] = p[0];
  if (f == FOURCC_VUYA) {
    s.kind = Sample::kYuv;
    std::copy(p, p + 4, s.c);
  }
  if (f == FOURCC_LUT8) {
    s.kind = Sample::kPalette;
    std::copy(palette + 4 * p[0], palette + 4 * p[0] + 4, s.c);
  }
  if (f == FOURCC_YUYV || f == FOURCC_UYVY) {
    const uint8_t* pair = row + (x / 2) * 4;
    const bool yuyv = f == FOURCC_YUYV;
    s.kind = Sample::kYuv;
    s.c[0] = yuyv ? pair[3] : pair[2];                          // V
    s.c[1] = yuyv ? pair[1] : pair[0];                          // U
    s.c[2] = yuyv ? pair[2 * (x & 1)] : pair[1 + 2 * (x & 1)];  // Y
  }
  return s;
}

// B, G, R with the fine formula, or the coarse one where the route's rows
// go straight from 4:2:2 or "VUYA" into 16-bit RGB, or from "YUYV" to "BGRA".
travex::Bgr ToRgb(const Sample& s, bool coarse) {
  if (s.kind != Sample::kYuv) return {s.c[0], s.c[1], s.c[2]};
  return coarse ? travex::YuvToRgbCoarse(s.c[2], s.c[1], s.c[0])
                : travex::YuvToRgb(s.c[2], s.c[1], s.c[0]);
}

// V, U, Y, A.
void ToVuya(const Sample& s, uint8_t out[4]) {
  if (s.kind != Sample::kRgb) {
    std::copy(s.c, s.c + 4, out);
    return;
  }
  const travex::Yuv y = travex::RgbToYuv(s.c[0], s.c[1], s.c[2]);
  out[0] = y.v;
  out[1] = y.u;
  out[2] = y.y;
  out[3] = s.c[3];
}

Bytes ExpectedRow(FourCC dstF, const std::vector<Sample>& in) {
  Bytes out;
  const int n = static_cast<int>(in.size());
  for (int x = 0; x < n; ++x) {
    const Sample& s = in[x];
    const bool rgb16 = dstF == FOURCC_G565 || dstF == FOURCC_G555;
    if (dstF == FOURCC_BGRA || dstF == FOURCC_BGR3 || rgb16) {
      const bool coarse = rgb16 || (dstF == FOURCC_BGRA && s.from == FOURCC_YUYV);
      const travex::Bgr c = ToRgb(s, coarse);
      if (rgb16) {
        const uint16_t w = dstF == FOURCC_G565
                               ? ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)
                               : ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(w >> 8));
        continue;
      }
      out.insert(out.end(), {c.b, c.g, c.r});
      if (dstF == FOURCC_BGRA) {
        const bool fromYuv422 = s.from == FOURCC_YUYV || s.from == FOURCC_UYVY;
        out.push_back(fromYuv422 ? 255 : s.c[3]);
      }
    } else if (dstF == FOURCC_VUYA) {
      uint8_t v[4];
      ToVuya(s, v);
      out.insert(out.end(), v, v + 4);
    } else if (dstF == FOURCC_GRAY) {
      out.push_back(s.c[0]);
    } else if (x % 2 == 0) {  // 4:2:2 destinations, a pair at a time (widths are even here)
      uint8_t a[4], b[4];
      ToVuya(s, a);
      ToVuya(in[x + 1], b);
      const uint8_t u = static_cast<uint8_t>((a[1] + b[1]) >> 1);
      const uint8_t v = static_cast<uint8_t>((a[0] + b[0]) >> 1);
      if (dstF == FOURCC_YUYV) {
        out.insert(out.end(), {a[2], u, b[2], v});
      } else {
        out.insert(out.end(), {u, a[2], v, b[2]});
      }
    }
  }
  return out;
}

class Routes : public travex_test::AtEachLevel {};

TEST_P(Routes, EveryPairOfKnownCodes) {
  const int32_t w = 6, h = 3;
  Bytes palette(1024);
  std::mt19937 rng(5);
  for (auto& b : palette) b = static_cast<uint8_t>(rng());
  const auto served = ServedPairs();
  int servedSeen = 0;
  for (FourCC s : kCodes) {
    for (FourCC d : kCodes) {
      const bool planar = s == FOURCC_I420 || s == FOURCC_YV12;
      const int32_t srcRows = planar ? h + h / 2 : h;
      const int32_t dstRows = (d == FOURCC_I420 || d == FOURCC_YV12) ? h + h / 2 : h;
      Frame src(w * BytesPerPixel(s), srcRows, 0);
      src.FillRandom(s ^ d);
      Frame dst(w * BytesPerPixel(d), dstRows, 0);
      Frame pristine(w * BytesPerPixel(d), dstRows, 0);
      const int32_t r = Run(0, s, src.data(), src.pitch(), w, h, d, dst.data(), dst.pitch(), w, h,
                            palette.data(), FILTER_LINEAR, nullptr, nullptr);
      const std::string pair = Name(s) + " to " + Name(d);
      if (!served.count({s, d})) {
        EXPECT_EQ(r, 0) << pair;
        EXPECT_EQ(dst.Memory(), pristine.Memory()) << pair;
        EXPECT_EQ(travex::FindRoute(s, d), nullptr) << pair;
        continue;
      }
      ++servedSeen;
      ASSERT_EQ(r, 1) << pair;
      EXPECT_TRUE(dst.GuardsIntact()) << pair;
      if (planar) {
        // Same size: luma copied, chroma planes (3 x 1 each here) in the
        // destination's order. The chroma axes are not one to one, so only
        // the luma is checked here; the planar tests cover chroma.
        for (int y = 0; y < h; ++y)
          EXPECT_EQ(Bytes(dst.row(y), dst.row(y) + w), Bytes(src.row(y), src.row(y) + w)) << pair;
        continue;
      }
      for (int y = 0; y < h; ++y) {
        std::vector<Sample> samples;
        for (int x = 0; x < w; ++x) samples.push_back(Decode(s, src.row(y), x, palette.data()));
        const Bytes got(dst.row(y), dst.row(y) + dst.rowBytes());
        ASSERT_EQ(got, ExpectedRow(d, samples)) << pair << " row " << y;
      }
    }
  }
  EXPECT_EQ(servedSeen, static_cast<int>(served.size()));
  // The route table holds exactly the served pairs.
  EXPECT_EQ(travex::kRouteCount, served.size());
}

TEST_P(Routes, PaletteEntriesAreUsedAsStoredForBothColourSpaces) {
  // Entry 7 = (10, 20, 30, 40): V, U, Y, A for "VUYA"; B, G, R, A for "BGRA".
  Bytes palette(1024, 0);
  const uint8_t entry[4] = {10, 20, 30, 40};
  std::copy(entry, entry + 4, palette.begin() + 28);
  const uint8_t src[4] = {7, 7, 7, 7};
  for (FourCC d : {FOURCC_VUYA, FOURCC_BGRA}) {
    uint8_t out[16];
    ASSERT_EQ(Run(0, FOURCC_LUT8, src, 4, 4, 1, d, out, 16, 4, 1, palette.data(), FILTER_SMOOTH,
                  nullptr, nullptr),
              1);
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(Bytes(out + 4 * x, out + 4 * x + 4), Bytes(entry, entry + 4));
  }
  uint8_t yuyv[8];
  ASSERT_EQ(Run(0, FOURCC_LUT8, src, 4, 4, 1, FOURCC_YUYV, yuyv, 8, 4, 1, palette.data(),
                FILTER_LINEAR, nullptr, nullptr),
            1);
  EXPECT_EQ(Bytes(yuyv, yuyv + 4), (Bytes{30, 20, 30, 10}));
  // Without a palette the call is refused.
  uint8_t untouched[16] = {};
  EXPECT_EQ(Run(0, FOURCC_LUT8, src, 4, 4, 1, FOURCC_BGRA, untouched, 16, 4, 1, nullptr, 0, nullptr,
                nullptr),
            0);
  EXPECT_EQ(Bytes(untouched, untouched + 16), Bytes(16, 0));
}

TEST_P(Routes, WhiteFourTwoTwoIsCoarseFromYuyvAndFineFromUyvy) {
  const uint8_t yuyv[8] = {235, 128, 235, 128, 235, 128, 235, 128};
  const uint8_t uyvy[8] = {128, 235, 128, 235, 128, 235, 128, 235};
  uint8_t a[16], b[16];
  ASSERT_EQ(Run(0, FOURCC_YUYV, yuyv, 8, 4, 1, FOURCC_BGRA, a, 16, 4, 1, nullptr, FILTER_LINEAR,
                nullptr, nullptr),
            1);
  ASSERT_EQ(Run(0, FOURCC_UYVY, uyvy, 8, 4, 1, FOURCC_BGRA, b, 16, 4, 1, nullptr, FILTER_LINEAR,
                nullptr, nullptr),
            1);
  EXPECT_EQ(Bytes(a, a + 4), (Bytes{254, 254, 254, 255}));
  EXPECT_EQ(Bytes(b, b + 4), (Bytes{255, 255, 255, 255}));
  // Both reach "G555" through the same coarse row: same words, bit 15 clear.
  uint8_t c[8], d[8];
  ASSERT_EQ(
      Run(0, FOURCC_YUYV, yuyv, 8, 4, 1, FOURCC_G555, c, 8, 4, 1, nullptr, 0, nullptr, nullptr), 1);
  ASSERT_EQ(
      Run(0, FOURCC_UYVY, uyvy, 8, 4, 1, FOURCC_G555, d, 8, 4, 1, nullptr, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Bytes(c, c + 8), Bytes(d, d + 8));
  EXPECT_EQ(c[1] & 0x80, 0);
}

// Aligned to 8 bytes, which leaves the context three low bits for a tag
// on 32-bit hosts too.
struct alignas(8) Received {
  std::vector<uintptr_t> contexts;
  std::vector<Bytes> rows;
  std::vector<void*> dstRows;
};
void Receive(uintptr_t context, void* dstRow, const void* srcRow, int32_t n) {
  // The context is the address of a Received plus a tag in its low bits.
  auto* r = reinterpret_cast<Received*>(context & ~uintptr_t{7});
  r->contexts.push_back(context);
  r->dstRows.push_back(dstRow);
  r->rows.emplace_back(static_cast<const uint8_t*>(srcRow),
                       static_cast<const uint8_t*>(srcRow) + 2 * n);
}

TEST_P(Routes, CallersSinkGetsItsContextBehindAnyNumberOfConverters) {
  Frame src(8 * 4, 3);
  src.FillRandom(9);
  for (FourCC d : {FOURCC_BGRA, FOURCC_VUYA, FOURCC_YUYV}) {
    Received got;
    const uintptr_t context = reinterpret_cast<uintptr_t>(&got) | 5;
    const RowSink sink{Receive, context};
    Frame dst(8 * BytesPerPixel(d), 3);
    ASSERT_EQ(Run(MODE_USER_SINK, FOURCC_BGRA, src.data(), src.pitch(), 8, 3, d, dst.data(),
                  dst.pitch(), 8, 3, nullptr, FILTER_LINEAR, nullptr, &sink),
              1);
    EXPECT_EQ(got.contexts, std::vector<uintptr_t>(3, context)) << Name(d);
    EXPECT_EQ(got.dstRows, (std::vector<void*>{dst.row(0), dst.row(1), dst.row(2)}));
    EXPECT_EQ(dst.Memory(), Frame(8 * BytesPerPixel(d), 3).Memory()) << "sink rows are not stored";
    // The rows the sink sees are finished rows of the destination format.
    Frame direct(8 * BytesPerPixel(d), 3);
    ASSERT_EQ(Run(0, FOURCC_BGRA, src.data(), src.pitch(), 8, 3, d, direct.data(), direct.pitch(),
                  8, 3, nullptr, FILTER_LINEAR, nullptr, nullptr),
              1);
    for (int y = 0; y < 3; ++y) {
      EXPECT_EQ(Bytes(got.rows[y].begin(), got.rows[y].begin() + 16),
                Bytes(direct.row(y), direct.row(y) + 16))
          << Name(d);
    }
  }
}

TEST_P(Routes, CompositingRunsBehindTheConverters) {
  // Rows from 4:2:2 sources carry alpha 255, so blending over replaces the
  // destination and blending under keeps an opaque destination.
  const uint8_t yuyv[8] = {81, 90, 145, 240, 41, 240, 235, 110};
  uint8_t uyvy[8];
  for (int k = 0; k < 2; ++k) {
    uyvy[4 * k] = yuyv[4 * k + 1];
    uyvy[4 * k + 1] = yuyv[4 * k];
    uyvy[4 * k + 2] = yuyv[4 * k + 3];
    uyvy[4 * k + 3] = yuyv[4 * k + 2];
  }
  for (const uint8_t* src :
       {static_cast<const uint8_t*>(yuyv), static_cast<const uint8_t*>(uyvy)}) {
    const FourCC f = src == yuyv ? FOURCC_YUYV : FOURCC_UYVY;
    uint8_t plain[16];
    ASSERT_EQ(Run(0, f, src, 8, 4, 1, FOURCC_BGRA, plain, 16, 4, 1, nullptr, FILTER_LINEAR, nullptr,
                  nullptr),
              1);
    uint8_t over[16], under[16], halfUnder[16];
    std::fill(over, over + 16, 9);
    std::fill(under, under + 16, 255);
    for (int x = 0; x < 4; ++x) {
      std::fill(halfUnder + 4 * x, halfUnder + 4 * x + 4, 0);
      halfUnder[4 * x + 3] = 128;
    }
    ASSERT_EQ(Run(MODE_BLEND_OVER, f, src, 8, 4, 1, FOURCC_BGRA, over, 16, 4, 1, nullptr,
                  FILTER_LINEAR, nullptr, nullptr),
              1);
    ASSERT_EQ(Run(MODE_BLEND_UNDER, f, src, 8, 4, 1, FOURCC_BGRA, under, 16, 4, 1, nullptr,
                  FILTER_LINEAR, nullptr, nullptr),
              1);
    ASSERT_EQ(Run(MODE_BLEND_UNDER, f, src, 8, 4, 1, FOURCC_BGRA, halfUnder, 16, 4, 1, nullptr,
                  FILTER_LINEAR, nullptr, nullptr),
              1);
    EXPECT_EQ(Bytes(over, over + 16), Bytes(plain, plain + 16));
    EXPECT_EQ(Bytes(under, under + 16), Bytes(16, 255));
    for (int x = 0; x < 4; ++x) {
      for (int c = 0; c < 3; ++c) {
        // Black at alpha 128 over the new row: (new * 127 + 0 * 128 + 255) >> 8.
        EXPECT_EQ(halfUnder[4 * x + c], (plain[4 * x + c] * 127 + 255) >> 8);
      }
      EXPECT_EQ(halfUnder[4 * x + 3], 255);
    }
  }
  // Compositing applies to "BGRA" and "VUYA" destinations only.
  const uint8_t bgra[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  uint8_t bgr3[6];
  ASSERT_EQ(Run(MODE_BLEND_OVER, FOURCC_BGRA, bgra, 8, 2, 1, FOURCC_BGR3, bgr3, 6, 2, 1, nullptr,
                FILTER_LINEAR, nullptr, nullptr),
            1);
  EXPECT_EQ(Bytes(bgr3, bgr3 + 6), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(Entries, ShorthandsFixOneSideToBgra) {
  const uint8_t bgr3[6] = {1, 2, 3, 4, 5, 6};
  uint8_t a[8], b[6];
  EXPECT_EQ(Travex_FourCC_BGRA(0, FOURCC_RGB3, bgr3, 6, 2, 1, a, 8, 2, 1, nullptr, FILTER_LINEAR,
                               nullptr, nullptr),
            1);
  EXPECT_EQ(Bytes(a, a + 8), (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
  EXPECT_EQ(Travex_BGRA_FourCC(0, FOURCC_RGB3, a, 8, 2, 1, b, 6, 2, 1, nullptr, FILTER_LINEAR,
                               nullptr, nullptr),
            1);
  EXPECT_EQ(Bytes(b, b + 6), Bytes(bgr3, bgr3 + 6));
  EXPECT_EQ(
      Travex_BGRA_FourCC(0, FOURCC_GRAY, a, 8, 2, 1, b, 2, 2, 1, nullptr, 0, nullptr, nullptr), 0);
}

TRAVEX_AT_EACH_LEVEL(Routes);

}  // namespace
