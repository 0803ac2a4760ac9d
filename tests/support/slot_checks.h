// The level harness: every slot of a level's row records that differs from
// the level below, run against the plain row of its slot (or, for the
// shortcuts without one, the plain rows they stand for) over every length to
// 300 and long rows, at misaligned starts, from sources that end where
// readable memory ends (a read past them faults) into outputs between guard
// bytes. It knows the families of the records, not their rows: a row is
// checked as soon as its level installs it.
#ifndef TRAVEX_TESTS_SUPPORT_SLOT_CHECKS_H
#define TRAVEX_TESTS_SUPPORT_SLOT_CHECKS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "convert/converter_table.h"
#include "scale/resample_plan.h"
#include "scale/row_records.h"
#include "scale/shift_runs.h"
#include "support/guarded.h"
#include "support/levels.h"

namespace travex_test {

// Every length to 300, which covers each row's edges and vector remainders,
// and long rows.
inline std::vector<int32_t> SlotLengths() {
  std::vector<int32_t> lengths;
  for (int32_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (int32_t n : {511, 1000, 1920, 4097}) lengths.push_back(n);
  return lengths;
}

// Bytes per pixel of the source and destination rows of each converter.
struct ConverterShape {
  int srcBytes, dstBytes;
  bool readsDst;  // the compositing rows
};
inline constexpr ConverterShape kConverterShapes[travex::kConverterCount] = {
    {4, 4, false}, {4, 4, false}, {4, 3, false}, {4, 2, false}, {4, 2, false}, {4, 2, false},
    {4, 2, false}, {2, 4, false}, {2, 4, false}, {4, 2, false}, {4, 2, false}, {2, 4, false},
    {2, 4, false}, {4, 2, false}, {4, 2, false}, {4, 4, true},  {4, 4, true}};

class SlotChecker {
 public:
  explicit SlotChecker(void (*fence)()) : fence_(fence) {}

  void Resample(travex::ResampleRowFn want, travex::ResampleRowFn got, int srcBytes, int midBytes,
                bool linear) {
    ASSERT_NE(want, nullptr) << "a vector row without a plain one";
    const Bytes palette = Random(1024);
    for (int32_t count : SlotLengths()) {
      const int32_t srcPixels = 2 + static_cast<int32_t>(rng_() % (300 + count));
      const uint8_t* src = top_.Fill(rng_, static_cast<size_t>(srcPixels) * srcBytes, false);
      std::vector<travex::SampleEntry> table(count), chroma(count / 2 + 2);
      // Linear entries read the pixel after their offset; nearest ones may
      // name the last pixel. Chroma of weight 0 reads only its own pair.
      for (auto& e : table) {
        e.offset = static_cast<uint16_t>(rng_() % (linear ? srcPixels - 1 : srcPixels));
        e.weight = Weight();
      }
      for (auto& e : chroma) {
        e.offset = static_cast<uint16_t>(rng_() % std::max(1, srcPixels / 2 - 1));
        e.weight = srcPixels >= 4 ? Weight() : 0;
        if (rng_() % 4 == 0) e = {static_cast<uint16_t>(std::max(0, srcPixels / 2 - 1)), 0};
      }
      Out out(count % 4, static_cast<size_t>(count) * midBytes);
      want(table.data(), chroma.data(), count, src, out.Want(), palette.data());
      got(table.data(), chroma.data(), count, src, out.Got(), palette.data());
      ASSERT_TRUE(out.Same()) << "count " << count;
    }
  }

  // Planned resampling against the table row, over random walks of offsets
  // that enlarge, keep and reduce.
  void Planned(travex::ResampleRowFn linear, travex::PlannedResampleFn got, int srcBytes,
               int midBytes) {
    ASSERT_NE(linear, nullptr) << "a vector row without a plain one";
    int planned = 0;
    for (int32_t count : SlotLengths()) {
      for (int32_t step : {1, 2, 4}) {
        if (count == 0) continue;
        std::vector<travex::SampleEntry> table(count);
        int32_t o = 0;
        for (auto& e : table) {
          e.offset = static_cast<uint16_t>(o);
          e.weight = step == 2 ? Weight() & ~1u : Weight();
          o += static_cast<int32_t>(rng_() % (step + 1));
        }
        const int32_t srcPixels = table[count - 1].offset + 2;
        std::vector<travex::ResampleChunk> room(travex::ResampleChunkCount(count, midBytes));
        travex::ResamplePlan plan;
        if (!travex::BuildResamplePlan(table.data(), count, srcBytes, midBytes, srcPixels,
                                       room.data(), &plan)) {
          continue;
        }
        ++planned;
        const uint8_t* src = top_.Fill(rng_, static_cast<size_t>(srcPixels) * srcBytes, false);
        Out out(count % 4, static_cast<size_t>(count) * midBytes);
        linear(table.data(), nullptr, count, src, out.Want(), nullptr);
        got(plan, src, out.Got());
        ASSERT_TRUE(out.Same()) << "count " << count << " step " << step;
      }
    }
    EXPECT_GT(planned, 0);
  }

  // Resampling of 3-byte rows by shift runs against the table row, over
  // random walks of offsets that mostly move on by one (now and then by
  // none or two), with even weights, whole weights among them.
  // Each count in both forms: one row, and two at once (the second from
  // bottom_), each against the table row.
  void ShiftRuns(travex::ResampleRowFn linear, travex::ShiftRunsFn got) {
    ASSERT_NE(linear, nullptr) << "a vector row without a plain one";
    int built = 0;
    for (int32_t count : SlotLengths()) {
      if (count == 0) continue;
      std::vector<travex::SampleEntry> table(count);
      int32_t o = static_cast<int32_t>(rng_() % 3);
      for (auto& e : table) {
        e.offset = static_cast<uint16_t>(o);
        const uint32_t kind = rng_() % 64;
        e.weight = kind == 0 ? 65536u : kind == 1 ? 0u : (rng_() % 65536) & ~1u;
        const uint32_t r = rng_() % 64;
        o += r == 0 ? 0 : r == 1 ? 2 : 1;
      }
      const int32_t srcPixels = table[count - 1].offset + 2 + static_cast<int32_t>(rng_() % 3);
      std::vector<uint32_t> room(travex::ShiftRunsRoom(count) / 4 + 1);
      travex::ShiftRuns runs;
      if (!travex::BuildShiftRuns(table.data(), count, srcPixels, room.data(), &runs)) continue;
      ++built;
      const uint8_t* src = top_.Fill(rng_, static_cast<size_t>(srcPixels) * 3, count % 5 == 4);
      Out out(count % 4, static_cast<size_t>(count) * 3);
      linear(table.data(), nullptr, count, src, out.Want(), nullptr);
      got(runs, src, out.Got(), nullptr, nullptr);
      ASSERT_TRUE(out.Same()) << "count " << count;
      const uint8_t* src2 = bottom_.Fill(rng_, static_cast<size_t>(srcPixels) * 3, count % 3 == 2);
      Out first((count + 2) % 4, static_cast<size_t>(count) * 3);
      Out second((count + 1) % 4, static_cast<size_t>(count) * 3);
      linear(table.data(), nullptr, count, src, first.Want(), nullptr);
      linear(table.data(), nullptr, count, src2, second.Want(), nullptr);
      got(runs, src, first.Got(), src2, second.Got());
      ASSERT_TRUE(first.Same()) << "first of two, count " << count;
      ASSERT_TRUE(second.Same()) << "second of two, count " << count;
    }
    EXPECT_GT(built, 0);
  }

  // Rows of one input and one output (smoothing, widening), inBytes and
  // outBytes a pixel.
  void OneRow(void (*want)(uint8_t*, const uint8_t*, int32_t),
              void (*got)(uint8_t*, const uint8_t*, int32_t), int inBytes, int outBytes) {
    ASSERT_NE(want, nullptr) << "a vector row without a plain one";
    for (int32_t n : SlotLengths()) {
      const uint8_t* in = top_.Fill(rng_, static_cast<size_t>(n) * inBytes, n % 5 == 4);
      Out out(n % 4, static_cast<size_t>(n) * outBytes);
      want(out.Want(), in, n);
      got(out.Got(), in, n);
      ASSERT_TRUE(out.Same()) << "length " << n;
    }
  }

  // The first halving out of a source run: its first length >> 1 pixels (the
  // whole row when it has fewer than 2) are defined, and nothing past the
  // row is written.
  void HalveFrom(travex::HalveFromFn want, travex::HalveFromFn got, int bytes) {
    ASSERT_NE(want, nullptr) << "a vector row without a plain one";
    for (int32_t n : SlotLengths()) {
      const uint8_t* in = top_.Fill(rng_, static_cast<size_t>(n) * bytes, n % 5 == 4);
      Out out(n % 4, static_cast<size_t>(n) * bytes);
      want(out.Want(), in, n);
      got(out.Got(), in, n);
      ASSERT_TRUE(out.Same(static_cast<size_t>(n >= 2 ? n >> 1 : n) * bytes)) << "length " << n;
    }
  }

  void Halve(travex::HalveRowFn want, travex::HalveRowFn got, int bytes) {
    ASSERT_NE(want, nullptr) << "a vector row without a plain one";
    for (int32_t n : SlotLengths()) {
      Out row(n % 4, static_cast<size_t>(n) * bytes);
      row.FillRow(rng_, n % 5 == 4);
      want(row.Want(), n);
      got(row.Got(), n);
      ASSERT_TRUE(row.Same()) << "length " << n;
    }
  }

  void HalvePairFrom(travex::HalvePairFromFn want, travex::HalvePairFromFn got, int bytes) {
    ASSERT_NE(want, nullptr) << "a vector row without a plain one";
    for (int32_t n = 2; n <= travex::kHalvePairMaxLength; ++n) {
      for (int shift = 0; shift < 4; ++shift) {
        const uint8_t* t = top_.Fill(rng_, static_cast<size_t>(n) * bytes, shift == 3);
        const uint8_t* b = bottom_.Fill(rng_, static_cast<size_t>(n) * bytes, shift == 3);
        Out out(shift, static_cast<size_t>(n >> 1) * bytes);
        want(out.Want(), t, b, n);
        got(out.Got(), t, b, n);
        ASSERT_TRUE(out.Same()) << "length " << n;
      }
    }
  }

  // The pairs of a frame in one call, as the pair row makes each: every
  // short length, a few rows, pairs forwards and mirrored, rows apart by
  // more than a pair, a destination between guard bytes whose rows have
  // gaps (left unwritten) or run bottom-up.
  void HalvePairFrame(travex::HalvePairFromFn want, travex::HalvePairFrameFn got, int bytes) {
    ASSERT_NE(want, nullptr) << "a vector row without a plain one";
    struct Case {
      int32_t rows;
      int stride;  // source rows from one pair to the next
      int outGap;  // pixels between destination rows; mirrored when negative
    };
    const Case kCases[] = {{1, 2, 0}, {3, 2, 1}, {5, -2, 0}, {4, 3, -2}, {8, -5, 3}};
    for (int32_t n = 2; n <= travex::kHalvePairMaxLength; ++n) {
      for (const Case& c : kCases) {
        const ptrdiff_t pitch = static_cast<ptrdiff_t>(n + n % 3) * bytes;
        const int32_t sourceRows = std::abs(c.stride) * (c.rows - 1) + 2;
        const uint8_t* frame = top_.Fill(rng_, static_cast<size_t>(pitch) * sourceRows, n % 4 == 1);
        const uint8_t* first = c.stride < 0 ? frame + pitch * (sourceRows - 2) : frame;
        const ptrdiff_t outRow = static_cast<ptrdiff_t>(n >> 1) * bytes;
        const ptrdiff_t outPitch = (outRow + std::abs(c.outGap) * bytes) * (c.outGap < 0 ? -1 : 1);
        const size_t outBytes = static_cast<size_t>(std::abs(outPitch)) * c.rows;
        Out out(n % 4, outBytes);
        const ptrdiff_t outFirst = outPitch < 0 ? std::abs(outPitch) * (c.rows - 1) : 0;
        for (int32_t y = 0; y < c.rows; ++y) {
          const uint8_t* t = first + pitch * c.stride * y;
          want(out.Want() + outFirst + outPitch * y, t, t + pitch, n);
        }
        got(out.Got() + outFirst, outPitch, first, pitch, pitch * c.stride, n, c.rows);
        ASSERT_TRUE(out.Same()) << "length " << n << " rows " << c.rows << " stride " << c.stride;
      }
    }
  }

  // A pair of rows halved and averaged in one pass, as both halved with
  // halveFrom (and then again with halve, where the row halves twice) and
  // averaged; at every start within a cache line.
  void HalvePairRows(travex::HalveFromFn halveFrom, travex::HalveRowFn halve,
                     travex::AverageRowsFn average, travex::HalvePairRowsFn got, int bytes) {
    ASSERT_NE(halveFrom, nullptr) << "a vector row without a plain one";
    for (int32_t n : SlotLengths()) {
      if (n < 2) continue;
      const size_t rowBytes = static_cast<size_t>(n) * bytes;
      const uint8_t* t = top_.Fill(rng_, rowBytes, n % 4 == 3);
      const uint8_t* b = bottom_.Fill(rng_, rowBytes, n % 4 == 3);
      Bytes ht(rowBytes), hb(rowBytes);
      halveFrom(ht.data(), t, n);
      halveFrom(hb.data(), b, n);
      int32_t half = n >> 1;
      if (halve != nullptr) {
        halve(ht.data(), half);
        halve(hb.data(), half);
        half >>= 1;
      }
      Out out((n * 5) % 64, static_cast<size_t>(half) * bytes);
      average(out.Want(), ht.data(), hb.data(), half);
      got(out.Got(), t, b, n);
      fence_();
      ASSERT_TRUE(out.Same()) << "length " << n;
    }
  }

  // A pair of built rows halved and averaged in one pass, as each halved in
  // place by halve and the two averaged into pixels of outBytes.
  void HalveBuiltPair(travex::HalveRowFn halve, travex::AverageRowsFn average,
                      travex::HalvePairRowsFn got, int bytes, int outBytes) {
    ASSERT_NE(halve, nullptr) << "a vector row without a plain one";
    ASSERT_NE(average, nullptr) << "a vector row without a plain one";
    for (int32_t n : SlotLengths()) {
      if (n < 2) continue;
      const size_t rowBytes = static_cast<size_t>(n) * bytes;
      const uint8_t* t = top_.Fill(rng_, rowBytes, n % 4 == 3);
      const uint8_t* b = bottom_.Fill(rng_, rowBytes, n % 4 == 3);
      Bytes ht(t, t + rowBytes), hb(b, b + rowBytes);
      halve(ht.data(), n);
      halve(hb.data(), n);
      Out out(n % (outBytes + 1), static_cast<size_t>(n >> 1) * outBytes);
      average(out.Want(), ht.data(), hb.data(), n >> 1);
      got(out.Got(), t, b, n);
      ASSERT_TRUE(out.Same()) << "length " << n;
    }
  }

  // The vertical stage; the streamed rows (pixels of one byte) at every
  // start within a cache line.
  void Blend(travex::BlendRowsFn want, travex::BlendRowsFn got, int midBytes, int outBytes,
             bool streamed) {
    ASSERT_NE(want, nullptr) << "a vector row without a plain one";
    const uint32_t kWeights[] = {0,     1,     127,   128,   129,   32767,
                                 32768, 32769, 65407, 65408, 65535, 65536};
    constexpr size_t kCases = sizeof(kWeights) / sizeof(kWeights[0]) + 1;
    size_t turn = 0;
    for (int32_t n : SlotLengths()) {
      const uint8_t* t = top_.Fill(rng_, static_cast<size_t>(n) * midBytes, n % 4 == 2);
      const uint8_t* b = bottom_.Fill(rng_, static_cast<size_t>(n) * midBytes, n % 4 == 2);
      // Short rows meet every weight (and a random one), longer ones one
      // each in turn.
      for (size_t k = 0; k < (n <= 40 ? kCases : 1); ++k, ++turn) {
        const uint32_t w = turn % kCases == kCases - 1 ? rng_() % 65537 : kWeights[turn % kCases];
        Out out(Offset(n, outBytes, streamed), static_cast<size_t>(n) * outBytes);
        want(out.Want(), t, b, w, n);
        got(out.Got(), t, b, w, n);
        fence_();
        ASSERT_TRUE(out.Same()) << "length " << n << " weight " << w;
      }
    }
  }

  void Average(travex::AverageRowsFn want, travex::AverageRowsFn got, int midBytes, int outBytes,
               bool streamed) {
    ASSERT_NE(want, nullptr) << "a vector row without a plain one";
    for (int32_t n : SlotLengths()) {
      const uint8_t* t = top_.Fill(rng_, static_cast<size_t>(n) * midBytes, n % 4 == 2);
      const uint8_t* b = bottom_.Fill(rng_, static_cast<size_t>(n) * midBytes, n % 4 == 2);
      Out out(Offset(n, outBytes, streamed), static_cast<size_t>(n) * outBytes);
      want(out.Want(), t, b, n);
      got(out.Got(), t, b, n);
      fence_();
      ASSERT_TRUE(out.Same()) << "length " << n;
    }
  }

  // Stream rows are copies.
  void Stream(travex::StreamRowFn got) {
    for (int32_t n : SlotLengths()) {
      const uint8_t* in = top_.Fill(rng_, static_cast<size_t>(n), false);
      Out out(Offset(n, 1, true), static_cast<size_t>(n));
      std::copy(in, in + n, out.Want());
      got(out.Got(), in, n);
      fence_();
      ASSERT_TRUE(out.Same()) << "length " << n;
    }
  }

  void Converter(RowSinkFn want, RowSinkFn got, const ConverterShape& shape, bool streamed) {
    ASSERT_NE(want, nullptr) << "a vector row without a plain one";
    for (int32_t n : SlotLengths()) {
      for (int shift = 0; shift < (streamed ? 1 : 4); ++shift) {
        const uint8_t* src = top_.Fill(rng_, static_cast<size_t>(n) * shape.srcBytes, shift == 3);
        Out out(streamed ? (n * 7) % 64 : shift, static_cast<size_t>(n) * shape.dstBytes);
        if (shape.readsDst) out.FillRow(rng_, shift == 2);
        want(0, out.Want(), src, n);
        got(0, out.Got(), src, n);
        fence_();
        ASSERT_TRUE(out.Same()) << "pixels " << n;
      }
    }
  }

 private:
  using Bytes = std::vector<uint8_t>;
  static constexpr size_t kGuard = 32;
  static constexpr uint8_t kGuardByte = 0x5A;
  static constexpr size_t kLongest = 4 * 4500;

  // Source rows that end where readable memory ends.
  class SourceRow {
   public:
    SourceRow() : block_(kLongest) {}
    // n bytes, random or (hard) of 0 and 255 only, which drive filters into
    // both ends of their clamps.
    const uint8_t* Fill(std::mt19937& rng, size_t n, bool hard) {
      uint8_t* p = block_.data() + block_.size() - n;
      for (size_t i = 0; i < n; ++i) {
        const auto r = static_cast<uint8_t>(rng());
        p[i] = hard ? ((r & 1) ? 255 : 0) : r;
      }
      return p;
    }

   private:
    GuardedBlock block_;
  };

  // One output row for the plain and one for the vector row, the same bytes
  // offset bytes into buffers with guard bytes either side.
  class Out {
   public:
    Out(size_t offset, size_t bytes)
        : at_(kGuard + offset),
          bytes_(bytes),
          want_(at_ + bytes + kGuard, kGuardByte),
          got_(want_) {}
    uint8_t* Want() { return want_.data() + at_; }
    uint8_t* Got() { return got_.data() + at_; }
    void FillRow(std::mt19937& rng, bool hard) {
      for (size_t i = 0; i < bytes_; ++i) {
        const auto r = static_cast<uint8_t>(rng());
        want_[at_ + i] = hard ? ((r & 1) ? 255 : 0) : r;
      }
      got_ = want_;
    }
    // The same bytes everywhere, or everywhere but the end of the row from
    // byte defined on, which the row's contract leaves open.
    ::testing::AssertionResult Same(size_t defined = SIZE_MAX) const {
      const size_t open = at_ + std::min(defined, bytes_), end = at_ + bytes_;
      for (size_t i = 0; i < want_.size(); ++i) {
        if (got_[i] == want_[i] || (i >= open && i < end)) continue;
        const bool inside = i >= at_ && i < end;
        return ::testing::AssertionFailure()
               << (inside ? "byte " : "wrote outside the row, byte ")
               << static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(at_) << ": "
               << int{got_[i]} << ", the plain rows give " << int{want_[i]};
      }
      return ::testing::AssertionSuccess();
    }

   private:
    size_t at_, bytes_;
    Bytes want_, got_;
  };

  uint32_t Weight() {
    const uint32_t r = rng_() % 8;
    return r == 0 ? 0 : r == 1 ? 65536 : rng_() % 65537;
  }
  Bytes Random(size_t n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng_());
    return b;
  }
  // Output starts: within a cache line for the streamed rows, within a
  // pixel otherwise.
  static size_t Offset(int32_t n, int pixelBytes, bool streamed) {
    return static_cast<size_t>(streamed ? (n * 7) % 64 : n % (pixelBytes + 1));
  }

  void (*fence_)();
  std::mt19937 rng_{20240601};
  SourceRow top_, bottom_;
};

// Walks every slot of the records of level, and checks each that differs
// from the level below against the plain rows. Returns the slots walked.
inline size_t CheckChangedSlots(travex::CpuLevel level) {
  using namespace travex;
  const ScaleRows r = MakeScaleRows(level), below = MakeScaleRows(BaseLevel(level)),
                  plain = MakeScaleRows(kCpuScalar);
  const ConverterTable c = MakeConverterTable(level), cBelow = MakeConverterTable(BaseLevel(level)),
                       cPlain = MakeConverterTable(kCpuScalar);
  SlotChecker check(c.fence);
  size_t walked = 0;
  // Runs check when the slot of level differs from the one below.
  auto slot = [&](bool changed, const std::string& name, auto&& run) {
    ++walked;
    if (!changed) return;
    SCOPED_TRACE(name);
    run();
  };
  auto at = [](const std::string& a, const std::string& b) { return "[" + a + "][" + b + "]"; };
  for (int s = 0; s < kRowLayoutCount; ++s) {
    for (int m = 0; m < kRowLayoutCount; ++m) {
      const ResampleRows &h = r.resample, &hb = below.resample, &hp = plain.resample;
      const std::string name = at(LayoutName(s), LayoutName(m));
      slot(h.linear[s][m] != hb.linear[s][m], "linear" + name, [&] {
        check.Resample(hp.linear[s][m], h.linear[s][m], kRowBytes[s], kRowBytes[m], true);
      });
      slot(h.nearest[s][m] != hb.nearest[s][m], "nearest" + name, [&] {
        check.Resample(hp.nearest[s][m], h.nearest[s][m], kRowBytes[s], kRowBytes[m], false);
      });
      slot(h.planned[s][m] != hb.planned[s][m], "planned" + name,
           [&] { check.Planned(hp.linear[s][m], h.planned[s][m], kRowBytes[s], kRowBytes[m]); });
      slot(h.shiftRuns[s][m] != hb.shiftRuns[s][m], "shiftRuns" + name,
           [&] { check.ShiftRuns(hp.linear[s][m], h.shiftRuns[s][m]); });
    }
  }
  for (int l = 0; l < kRowLayoutCount; ++l) {
    const FilterRows &f = r.filters, &fb = below.filters, &fp = plain.filters;
    const int bytes = kRowBytes[l];
    const std::string name = std::string("[") + LayoutName(l) + "]";
    slot(f.smooth[l] != fb.smooth[l], "smooth" + name,
         [&] { check.OneRow(fp.smooth[l], f.smooth[l], bytes, bytes); });
    slot(f.halve[l] != fb.halve[l], "halve" + name,
         [&] { check.Halve(fp.halve[l], f.halve[l], bytes); });
    slot(f.halveFrom[l] != fb.halveFrom[l], "halveFrom" + name,
         [&] { check.HalveFrom(fp.halveFrom[l], f.halveFrom[l], bytes); });
    slot(f.halvePairFrom[l] != fb.halvePairFrom[l], "halvePairFrom" + name,
         [&] { check.HalvePairFrom(fp.halvePairFrom[l], f.halvePairFrom[l], bytes); });
    // Shortcuts: the plain pair row, row by row; the halvings of both rows
    // and their average.
    slot(f.halvePairFrame[l] != fb.halvePairFrame[l], "halvePairFrame" + name,
         [&] { check.HalvePairFrame(fp.halvePairFrom[l], f.halvePairFrame[l], bytes); });
    const AverageRowsFn average = plain.vertical.average[bytes][bytes];
    slot(f.halvePairRows[l] != fb.halvePairRows[l], "halvePairRows" + name, [&] {
      check.HalvePairRows(fp.halveFrom[l], nullptr, average, f.halvePairRows[l], bytes);
    });
    slot(f.streamHalvePairRows[l] != fb.streamHalvePairRows[l], "streamHalvePairRows" + name, [&] {
      check.HalvePairRows(fp.halveFrom[l], nullptr, average, f.streamHalvePairRows[l], bytes);
    });
    slot(f.quarterPairRows[l] != fb.quarterPairRows[l], "quarterPairRows" + name, [&] {
      check.HalvePairRows(fp.halveFrom[l], fp.halve[l], average, f.quarterPairRows[l], bytes);
    });
    for (int o = 0; o <= kMaxPixelBytes; ++o) {
      slot(f.halveBuiltPair[l][o] != fb.halveBuiltPair[l][o],
           "halveBuiltPair" + name + "[" + std::to_string(o) + "]", [&] {
             check.HalveBuiltPair(fp.halve[l], plain.vertical.average[bytes][o],
                                  f.halveBuiltPair[l][o], bytes, o);
           });
    }
  }
  const VerticalRows &v = r.vertical, &vb = below.vertical, &vp = plain.vertical;
  for (int m = 0; m <= kMaxPixelBytes; ++m) {
    for (int o = 0; o <= kMaxPixelBytes; ++o) {
      const std::string name = at(std::to_string(m), std::to_string(o));
      slot(v.blend[m][o] != vb.blend[m][o], "blend" + name,
           [&] { check.Blend(vp.blend[m][o], v.blend[m][o], m, o, false); });
      slot(v.average[m][o] != vb.average[m][o], "average" + name,
           [&] { check.Average(vp.average[m][o], v.average[m][o], m, o, false); });
      slot(v.widen[m][o] != vb.widen[m][o], "widen" + name,
           [&] { check.OneRow(vp.widen[m][o], v.widen[m][o], m, o); });
    }
  }
  // Shortcuts: a copy, and the plain average and blend, byte by byte.
  slot(v.stream != vb.stream, "stream", [&] { check.Stream(v.stream); });
  slot(v.streamAverage != vb.streamAverage, "streamAverage",
       [&] { check.Average(vp.average[1][1], v.streamAverage, 1, 1, true); });
  slot(v.streamBlend != vb.streamBlend, "streamBlend",
       [&] { check.Blend(vp.blend[1][1], v.streamBlend, 1, 1, true); });
  for (int id = 0; id < kConverterCount; ++id) {
    const std::string name = "[" + std::to_string(id) + "]";
    slot(c.fn[id] != cBelow.fn[id], "converter" + name,
         [&] { check.Converter(cPlain.fn[id], c.fn[id], kConverterShapes[id], false); });
    // Shortcuts: the plain row.
    slot(c.stream[id] != cBelow.stream[id], "stream converter" + name,
         [&] { check.Converter(cPlain.fn[id], c.stream[id], kConverterShapes[id], true); });
  }
  // Not a row: ordered by the checks of the streamed rows above.
  slot(c.fence != cBelow.fence, "fence", [] {});
  return walked;
}

}  // namespace travex_test

#endif
