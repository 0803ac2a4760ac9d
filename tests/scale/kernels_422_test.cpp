// The packed 4:2:2 kernels, through their kernel functions.
#include <gtest/gtest.h>

#include <vector>

#include "kernel_check.h"
#include "packed422.h"
#include "scale/rows_422.h"
#include "scale/sample_table.h"
#include "support/kernels.h"

namespace travex {
namespace {

using travex_test::Bytes;
using travex_test::Channels422;
using travex_test::Frame;
using travex_test::FrameOf;
using travex_test::Kernel;
using travex_test::Layout422;
using travex_test::Pack422;
using travex_test::RandomChannels;
using travex_test::RunChecked;
using travex_test::Shape;
using travex_test::Unpack422;

// Runs the YUYV and UYVY kernels on random 4:2:2 frames and checks their output by channel. A test
// draws rows of Y, U and V samples, packs them with a member's layout, runs that member's kernel,
// and unpacks the result with the same layout. Unpacking makes outputs of different byte order
// comparable with each other, with a grey plane, or with a row computed directly from the sample
// tables and row functions. The shape table is shared by the cross-layout and the luma tests.
struct Member {
  Layout422 layout;
  // Must read and write the byte order of the layout beside it, since that layout both packs the
  // source and unpacks the output.
  Kernel kernel;
};

// Tests index this table directly: entry 0 must stay YUYV to match its use as the luma reference,
// and the cross-layout test compares entries 0 and 1.
const Member kMembers[] = {
    {travex_test::kLayoutYUYV, TRAVEX_TEST_KERNEL(YUYV_YUYV, 2)},
    {travex_test::kLayoutUYVY, TRAVEX_TEST_KERNEL(UYVY_UYVY, 2)},
};

// A 4:2:2 frame of the given layout from the channels of each row.
Frame Frame422(const Layout422& l, const std::vector<Channels422>& rows, bool bottomUp = false) {
  Bytes pixels;
  for (const Channels422& r : rows) {
    const Bytes packed = Pack422(l, r);
    pixels.insert(pixels.end(), packed.begin(), packed.end());
  }
  // Two bytes per pixel with no padding. The width comes from the first row, so rows must not be
  // empty and must share one width.
  const int32_t rowBytes = static_cast<int32_t>(2 * rows[0].y.size());
  return FrameOf(pixels, rowBytes, static_cast<int32_t>(rows.size()), bottomUp);
}

std::vector<Channels422> RandomRows(int32_t width, int32_t height, uint32_t seed) {
  std::vector<Channels422> rows;
  // RandomChannels uses three consecutive seeds, for Y, U and V, so a step of 3 gives each channel
  // of each row a seed of its own.
  for (int32_t y = 0; y < height; ++y) rows.push_back(RandomChannels(width, seed + 3 * y));
  return rows;
}

std::vector<Channels422> UnpackRows(const Layout422& l, const Bytes& pixels, int32_t width) {
  std::vector<Channels422> rows;
  // The pixels must be tightly packed rows of 2 * width bytes. A partial last row would be read
  // past its end, and a width of 0 would not advance the loop.
  for (size_t at = 0; at < pixels.size(); at += 2 * width)
    rows.push_back(Unpack422(l, pixels.data() + at, width));
  return rows;
}

TEST(Kernels422, SameSizeCopiesEverySampleUnderEveryFilterAndAlignment) {
  for (const Member& m : kMembers) {
    for (int32_t width : {2, 10}) {
      const Frame src = Frame422(m.layout, RandomRows(width, 5, 9), true);
      for (uint32_t filter : {FILTER_POINT, FILTER_SMOOTH, FILTER_LINEAR}) {
        // The four alignments per axis, with 3 filters, 2 widths and 2 layouts, make 192 runs.
        for (uint32_t h = 0; h < 4; ++h) {
          for (uint32_t v = 0; v < 4; ++v) {
            const Shape s{m.layout.name, width, 5,
                          width,         5,     filter | TRAVEX_ALIGN_H(h) | TRAVEX_ALIGN_V(v)};
            EXPECT_EQ(RunChecked(m.kernel, src, s), src.Pixels())
                << m.layout.name << " width " << width << " filter " << filter << " align " << h
                << "," << v;
          }
        }
      }
    }
  }
}

// Odd working and destination widths (half pairs), halving down to rows
// of 2 and 3 pixels, single-chroma sources, smoothing of odd rows and of
// rows too short for it, crops, mirroring and fields. RunChecked proves
// every output byte is written from the frame's own samples.
const Shape k422Shapes[] = {
    {"640 to 160", 640, 2, 160, 2, FILTER_LINEAR},
    {"odd width", 9, 3, 7, 3, FILTER_LINEAR},
    {"odd width halved", 26, 3, 3, 2, FILTER_SMOOTH},
    {"five wide", 41, 4, 5, 4, FILTER_LINEAR, false, {}, true},
    {"two wide", 16, 2, 2, 2, FILTER_LINEAR},
    {"one pixel", 8, 2, 1, 1, FILTER_LINEAR},
    {"one pixel, two-pixel span", 2, 2, 1, 3, FILTER_LINEAR},
    {"one pixel, one-pixel span", 4, 2, 1, 2, FILTER_LINEAR, true, {256, 0, 256, 256}},
    {"three-pixel source", 3, 3, 8, 3, FILTER_LINEAR},
    {"three-pixel source, reduced", 3, 3, 1, 3, FILTER_SMOOTH},
    {"two-pixel source, wide crop", 2, 2, 5, 2, FILTER_SMOOTH, true, {0, 0, 20 * 256, 256}},
    {"smooth 3:1", 30, 4, 10, 2, FILTER_SMOOTH},
    {"odd source smoothed", 31, 3, 10, 3, FILTER_SMOOTH},
    {"enlarge corners", 6, 3, 13, 7, FILTER_LINEAR | TRAVEX_ALIGN_H(3) | TRAVEX_ALIGN_V(3)},
    {"mirrored", 12, 4, 7, 4, FILTER_SMOOTH, true, {11 * 256, 3 * 256, 0, 0}},
    {"crop past the frame",
     20,
     6,
     9,
     5,
     FILTER_LINEAR | TRAVEX_ALIGN_H(ALIGN_START) | TRAVEX_ALIGN_V(ALIGN_END),
     true,
     {-500, 100, 23 * 256 + 50, 5 * 256}},
    {"interlaced", 14, 6, 9, 4, FILTER_LINEAR | FLAG_INTERLACED},
    {"point 4:1", 48, 4, 12, 2, FILTER_POINT},
};

TEST(Kernels422, BothLayoutsGiveTheSameSamplesUnderEveryOption) {
  for (const Shape& s : k422Shapes) {
    SCOPED_TRACE(s.name);
    // Drawn once per shape, so both layouts carry identical samples and differ only in where the
    // bytes sit.
    const std::vector<Channels422> rows = RandomRows(s.sw, s.sh, static_cast<uint32_t>(s.dw));
    std::vector<Channels422> out[2];
    for (int i = 0; i < 2; ++i) {
      const Frame src = Frame422(kMembers[i].layout, rows, s.srcBottomUp);
      out[i] = UnpackRows(kMembers[i].layout, RunChecked(kMembers[i].kernel, src, s), s.dw);
    }
    EXPECT_EQ(out[0], out[1]);
  }
}

// Without smoothing, luma goes through the same tables and 2:1 filter as a
// grey plane, halving passes included.
TEST(Kernels422, LumaScalesAsAGreyPlane) {
  for (const Shape& s : k422Shapes) {
    // The low four bits hold the filter; the mask drops the alignment and interlace flags above
    // them.
    if ((s.flags & 0xF) == FILTER_SMOOTH) continue;
    SCOPED_TRACE(s.name);
    const std::vector<Channels422> rows = RandomRows(s.sw, s.sh, 5);
    Bytes luma;
    for (const Channels422& r : rows) luma.insert(luma.end(), r.y.begin(), r.y.end());
    const Bytes want =
        RunChecked(TRAVEX_TEST_KERNEL(GRAY_GRAY, 1), FrameOf(luma, s.sw, s.sh, false), s);
    // Like the grey frame, this one is built top-down whatever the shape's srcBottomUp says, so
    // the two outputs stay comparable. One layout is enough here, as the test above ties the other
    // to it.
    const Bytes got = RunChecked(kMembers[0].kernel, Frame422(kMembers[0].layout, rows), s);
    Bytes gotLuma;
    for (const Channels422& r : UnpackRows(kMembers[0].layout, got, s.dw))
      gotLuma.insert(gotLuma.end(), r.y.begin(), r.y.end());
    EXPECT_EQ(gotLuma, want);
  }
}

// One row resampled through the luma table and the chroma table over the
// half coordinates (one entry more for an odd working width), then halved
// once per halving pass.
Channels422 ExpectedRow(const Channels422& in, int32_t working, int32_t passes) {
  const int32_t n = static_cast<int32_t>(in.y.size());
  const int32_t x1 = (n - 1) * 256;
  std::vector<SampleEntry> luma(working), chroma((working + 1) / 2);
  BuildSampleTable(luma.data(), working, 0, x1, ALIGN_CENTER, 1, 0, n - 1);
  BuildSampleTableExtended(chroma.data(), std::max(working / 2, 1), (working + 1) / 2, 0,
                           (x1 + 1) >> 1, ALIGN_CENTER, 1, 0, n / 2 - 1);
  const Bytes src = Pack422(travex_test::kLayoutYUYV, in);
  Bytes row(2 * working);
  ResampleLinearYUYV(luma.data(), chroma.data(), working, src.data(), row.data(), nullptr);
  for (int32_t k = 0; k < passes; ++k) HalveRowYUYV(row.data(), working >> k);
  return Unpack422(travex_test::kLayoutYUYV, row.data(), working >> passes);
}

TEST(Kernels422, StrongReductionsResampleThenHalveOncePerPass) {
  struct Case {
    // working is dw doubled once per pass, for example 3 << 3 = 24.
    int32_t sw, dw, working, passes;
  };
  // 640 to 160: a 640-entry luma table, 320 chroma entries, two passes.
  // 26 to 3: 24 entries, three passes, the last one from 6 pixels to a
  // half pair. 16 to 2 and 8 to 1 end in rows of 4 and 2 pixels.
  const Case cases[] = {{640, 160, 640, 2}, {26, 3, 24, 3}, {16, 2, 16, 3}, {8, 1, 8, 3}};
  for (const Case& c : cases) {
    const std::vector<Channels422> rows = RandomRows(c.sw, 1, static_cast<uint32_t>(c.sw));
    for (const Member& m : kMembers) {
      // One row in and one row out, so the result can be held against a single expected row.
      const Shape s{"reduction", c.sw, 1, c.dw, 1, FILTER_LINEAR};
      const Bytes got = RunChecked(m.kernel, Frame422(m.layout, rows), s);
      EXPECT_EQ(Unpack422(m.layout, got.data(), c.dw), ExpectedRow(rows[0], c.working, c.passes))
          << m.layout.name << " " << c.sw << " to " << c.dw;
    }
  }
}

TEST(Kernels422, ASingleChromaPairIsHeldAcrossTheRow) {
  // Three pixels make one full pair and a half pair, whose U is 0. Chroma is taken from the full
  // pair alone, so that 0 must not show in the output. Luma rises by 100 per pixel, so position
  // 0.25 gives 25, while positions beyond either end give 0 and 200.
  const Channels422 in{{0, 100, 200}, {50, 0}, {60}};
  for (const Member& m : kMembers) {
    const Shape s{"3 to 6", 3, 1, 6, 1, FILTER_LINEAR};
    const Bytes got = RunChecked(m.kernel, Frame422(m.layout, {in}), s);
    const Channels422 out = Unpack422(m.layout, got.data(), 6);
    EXPECT_EQ(out.u, Bytes(3, 50)) << m.layout.name;
    EXPECT_EQ(out.v, Bytes(3, 60)) << m.layout.name;
    // Positions -0.25, 0.25, 0.75, 1.25, 1.75, 2.25 of the luma ramp.
    EXPECT_EQ(out.y, (Bytes{0, 25, 75, 125, 175, 200})) << m.layout.name;
  }
}

TEST(Kernels422, OnePixelWideSourcesWriteNothing) {
  for (const Member& m : kMembers) {
    // Two rows of one pixel, a luma and a chroma byte each, so there is no full pair to take
    // chroma from.
    const Frame src = FrameOf({16, 128, 17, 129}, 2, 2, false);
    Frame dst(8, 2);
    // A known fill makes a stray write visible when the whole memory is compared afterwards.
    dst.Fill(0x33);
    const Bytes before = dst.Memory();
    const CropRect crop{0, 0, 0, 256};
    // Called directly, because RunChecked expects every output byte to be written and here none
    // may be.
    m.kernel.fn(src.data(), src.pitch(), 1, 2, dst.data(), dst.pitch(), 4, 2, nullptr,
                FILTER_LINEAR, &crop, nullptr);
    EXPECT_EQ(dst.Memory(), before) << m.layout.name;
  }
}

}  // namespace
}  // namespace travex
