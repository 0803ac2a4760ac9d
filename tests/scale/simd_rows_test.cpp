// Every vector row operation of the kernels against its plain version, byte
// for byte: alone over random rows of every length, and inside whole kernel
// runs over random frames and options. Levels the processor lacks are
// skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "api/options.h"
#include "convert/converter_table.h"
#include "scale/driver.h"
#include "scale/kernel_table.h"
#include "scale/resample_plan.h"
#include "scale/sample_table.h"
#include "scale/scratch.h"
#include "scale/vertical_rows.h"
#include "support/levels.h"

namespace travex {
namespace {

using Bytes = std::vector<uint8_t>;

class SimdRows : public ::testing::TestWithParam<CpuLevel> {
 protected:
  void SetUp() override {
    if (!CpuRunsLevel(GetParam())) GTEST_SKIP() << "processor lacks this level";
    plain_ = MakeKernelTable(kCpuScalar);
    vector_ = MakeKernelTable(GetParam());
  }
  KernelTable plain_, vector_;
  std::mt19937 rng_{42};

  Bytes Random(size_t n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng_());
    return b;
  }
};

// Row lengths for the pre-filter checks: every length up to 300, which
// covers each filter's row edges and vector remainders, and a few long rows.
std::vector<int32_t> FilterLengths() {
  std::vector<int32_t> lengths;
  for (int32_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (int32_t n : {511, 704, 1000, 1920, 4097}) lengths.push_back(n);
  return lengths;
}

// Fills b with random bytes, or (hard) with only 0 and 255, which drives
// the halving's negative lobes into both ends of the clamp.
void FillRow(std::mt19937& rng, uint8_t* b, size_t n, bool hard) {
  for (size_t i = 0; i < n; ++i) {
    const uint8_t r = static_cast<uint8_t>(rng());
    b[i] = hard ? ((r & 1) ? 255 : 0) : r;
  }
}

// Two rows of n bytes filled as FillRow does, each at its own misaligned
// address (from offset) and ending where its buffer ends.
struct MisalignedRows {
  Bytes top, bottom;
  const uint8_t* t;
  const uint8_t* b;
};

MisalignedRows FillMisalignedRows(std::mt19937& rng, size_t offset, size_t n, bool hard) {
  const size_t ts = (offset * 7) % 64, bs = (offset * 13 + 5) % 64;
  MisalignedRows rows{Bytes(ts + n), Bytes(bs + n), nullptr, nullptr};
  FillRow(rng, rows.top.data(), rows.top.size(), hard);
  FillRow(rng, rows.bottom.data(), rows.bottom.size(), hard);
  rows.t = rows.top.data() + ts;
  rows.b = rows.bottom.data() + bs;
  return rows;
}

TEST_P(SimdRows, SmoothMatchesPlainRows) {
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    const KernelOps& v = vector_.ops[k];
    if (p.smooth == v.smooth) continue;
    for (int32_t length : FilterLengths()) {
      for (int shift = 0; shift < 4; ++shift) {
        const bool hard = shift == 3;
        const size_t bytes = static_cast<size_t>(length) * p.srcBytes;
        // The input ends where its buffer ends, so over-reads are caught;
        // the output has guard bytes either side.
        Bytes in(shift + bytes);
        FillRow(rng_, in.data(), in.size(), hard);
        Bytes a(bytes + 8 + shift, 0x5A), b = a;
        p.smooth(a.data() + shift, in.data() + shift, length);
        v.smooth(b.data() + shift, in.data() + shift, length);
        ASSERT_EQ(a, b) << "kernel " << k << " length " << length << " shift " << shift;
      }
    }
  }
}

TEST_P(SimdRows, HalveMatchesPlainRows) {
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    const KernelOps& v = vector_.ops[k];
    if (p.halve == v.halve) continue;
    for (int32_t length : FilterLengths()) {
      for (int shift = 0; shift < 4; ++shift) {
        const size_t bytes = static_cast<size_t>(length) * p.midBytes;
        // The same row in both buffers, but different guard bytes around
        // it: a vector version that wrote outside the row or let a byte
        // outside it into a result would show. Rows of odd shift end where
        // their buffer ends, so over-reads are caught as well.
        Bytes a(shift + bytes + ((shift & 1) ? 0 : 16)), b(a.size());
        FillRow(rng_, a.data(), a.size(), false);
        FillRow(rng_, b.data(), b.size(), false);
        FillRow(rng_, a.data() + shift, bytes, shift == 3);
        std::copy(a.begin() + shift, a.begin() + shift + bytes, b.begin() + shift);
        const Bytes guardsB = b;
        p.halve(a.data() + shift, length);
        v.halve(b.data() + shift, length);
        ASSERT_TRUE(std::equal(a.begin() + shift, a.begin() + shift + bytes, b.begin() + shift))
            << "kernel " << k << " length " << length << " shift " << shift;
        ASSERT_TRUE(std::equal(b.begin(), b.begin() + shift, guardsB.begin()) &&
                    std::equal(b.begin() + shift + bytes, b.end(), guardsB.begin() + shift + bytes))
            << "kernel " << k << " length " << length << " wrote outside the row";
      }
    }
  }
}

// Vertical weights where the arithmetic changes form: 0 and the weights up
// to 128 (the top row exactly), the middle, and 65408 up to 65536 (the
// bottom row exactly), then a few random ones.
std::vector<uint32_t> BlendWeights(std::mt19937& rng) {
  std::vector<uint32_t> w;
  for (uint32_t x = 0; x <= 129; ++x) w.push_back(x);
  for (uint32_t x : {16384u, 32767u, 32768u, 32769u, 49152u}) w.push_back(x);
  for (uint32_t x = 65407; x <= 65536; ++x) w.push_back(x);
  for (int k = 0; k < 16; ++k) w.push_back(rng() % 65537);
  return w;
}

TEST_P(SimdRows, HalveFromMatchesCopyAndHalve) {
  // The first halving straight out of a source run: what copying the row
  // and halving it in place leaves in its outputs (the whole row where it
  // stays as it is), with nothing written past them.
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    const KernelOps& v = vector_.ops[k];
    if (!v.halveFrom) continue;
    for (int32_t length : FilterLengths()) {
      for (int shift = 0; shift < 4; ++shift) {
        const size_t bytes = static_cast<size_t>(length) * p.midBytes;
        const size_t kept = length >= 2 ? static_cast<size_t>(length >> 1) * p.midBytes : bytes;
        // The source ends where its buffer ends, so over-reads are caught.
        Bytes in(shift + bytes);
        FillRow(rng_, in.data(), in.size(), shift == 3);
        Bytes a(bytes + 16, 0x5A), b = a, c = a;
        if (length > 0) std::copy(in.begin() + shift, in.end(), a.begin());
        p.halve(a.data(), length);
        p.halveFrom(b.data(), in.data() + shift, length);
        v.halveFrom(c.data(), in.data() + shift, length);
        ASSERT_TRUE(std::equal(a.begin(), a.begin() + kept, b.begin()))
            << "kernel " << k << " length " << length << " (plain)";
        ASSERT_TRUE(std::equal(a.begin(), a.begin() + kept, c.begin()))
            << "kernel " << k << " length " << length;
        ASSERT_TRUE(std::all_of(c.begin() + bytes, c.end(), [](uint8_t x) { return x == 0x5A; }))
            << "kernel " << k << " length " << length << " wrote past the row";
      }
    }
  }
}

TEST_P(SimdRows, HalvePairMatchesHalvingBothAndAveraging) {
  // Both source rows halved, then averaged, with nothing written past the
  // halved row; sources end where their buffers end, so over-reads are
  // caught.
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    const KernelOps& v = vector_.ops[k];
    if (!v.halvePairFrom) continue;
    for (int32_t length = 2; length <= travex::kHalvePairMaxLength; ++length) {
      for (int shift = 0; shift < 4; ++shift) {
        const size_t bytes = static_cast<size_t>(length) * p.midBytes;
        const size_t kept = static_cast<size_t>(length >> 1) * p.midBytes;
        Bytes top(shift + bytes), bottom(bytes + (3 - shift));
        FillRow(rng_, top.data(), top.size(), shift == 3);
        FillRow(rng_, bottom.data(), bottom.size(), shift >= 2);
        Bytes a(bytes), b(bytes), want(kept);
        p.halveFrom(a.data(), top.data() + shift, length);
        p.halveFrom(b.data(), bottom.data(), length);
        p.average(want.data(), a.data(), b.data(), length >> 1);
        for (const KernelOps* ops : {&p, &v}) {
          Bytes got(kept + 1 + 16, 0x5A);
          ops->halvePairFrom(got.data() + 1, top.data() + shift, bottom.data(), length);
          ASSERT_TRUE(std::equal(want.begin(), want.end(), got.begin() + 1))
              << "kernel " << k << " length " << length << (ops == &p ? " (plain)" : "");
          ASSERT_TRUE(got[0] == 0x5A && std::all_of(got.begin() + 1 + kept, got.end(),
                                                    [](uint8_t x) { return x == 0x5A; }))
              << "kernel " << k << " length " << length << " wrote outside the row";
        }
      }
    }
  }
}

TEST_P(SimdRows, HalvePairRowsMatchHalvingBothAndAveraging) {
  // Pairs of every length to 300 and long rows, as they are and streamed,
  // at every start of the output within a cache line (the streamed row
  // falls back to ordinary stores off a pixel boundary), with both sources
  // misaligned and ending where their buffers end, and guard bytes round
  // the output; every fourth pair is of 0 and 255 only.
  const auto fence = MakeConverterTable(GetParam()).fence;
  constexpr size_t kGuard = 64;
  size_t turn = 0;
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    const KernelOps& v = vector_.ops[k];
    if (!v.halvePairRows) continue;
    // A level with streamed rows streams the pairs too.
    ASSERT_EQ(v.streamHalvePairRows != nullptr, v.stream != nullptr);
    for (int32_t length : FilterLengths()) {
      if (length < 2) continue;
      const size_t bytes = static_cast<size_t>(length) * p.midBytes;
      const size_t kept = static_cast<size_t>(length >> 1) * p.midBytes;
      for (size_t offset = 0; offset < 64; offset += length <= 300 ? 5 : 1, ++turn) {
        const MisalignedRows pair = FillMisalignedRows(rng_, offset, bytes, turn % 4 == 3);
        const uint8_t* t = pair.t;
        const uint8_t* b = pair.b;
        Bytes a(bytes), c(bytes), want(offset + kept + kGuard, 0x5A);
        p.halveFrom(a.data(), t, length);
        p.halveFrom(c.data(), b, length);
        p.average(want.data() + offset, a.data(), c.data(), length >> 1);
        Bytes got(want.size(), 0x5A), streamed = got;
        v.halvePairRows(got.data() + offset, t, b, length);
        ASSERT_EQ(got, want) << "kernel " << k << " length " << length << " offset " << offset;
        if (!v.streamHalvePairRows) continue;
        v.streamHalvePairRows(streamed.data() + offset, t, b, length);
        fence();
        ASSERT_EQ(streamed, want) << "kernel " << k << " length " << length << " offset " << offset
                                  << " (streamed)";
      }
    }
  }
}

TEST_P(SimdRows, BlendMatchesPlainRows) {
  const std::vector<uint32_t> weights = BlendWeights(rng_);
  std::vector<int32_t> counts;
  for (int32_t n = 0; n <= 300; ++n) counts.push_back(n);
  for (int32_t n : {1000, 1921}) counts.push_back(n);
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    const KernelOps& v = vector_.ops[k];
    if (p.blend == v.blend) continue;
    for (size_t c = 0; c < counts.size(); ++c) {
      const int32_t count = counts[c];
      for (int shift = 0; shift < 4; ++shift) {
        // Rows of 0 and 255 only give the largest differences either way.
        const bool hard = shift == 2;
        const size_t inBytes = static_cast<size_t>(count) * p.midBytes;
        Bytes top(inBytes + shift), bottom(inBytes + 3);
        FillRow(rng_, top.data(), top.size(), hard);
        FillRow(rng_, bottom.data(), bottom.size(), hard);
        // Short rows meet every weight; longer ones one weight each.
        const size_t from = count <= 40 ? 0 : (c * 7 + shift) % weights.size();
        const size_t to = count <= 40 ? weights.size() : from + 1;
        for (size_t wi = from; wi < to; ++wi) {
          const uint32_t w = weights[wi];
          Bytes a(static_cast<size_t>(count) * p.outBytes + 8 + shift, 0x5A), b = a;
          p.blend(a.data() + shift, top.data() + shift, bottom.data() + 3, w, count);
          v.blend(b.data() + shift, top.data() + shift, bottom.data() + 3, w, count);
          ASSERT_EQ(a, b) << "kernel " << k << " count " << count << " weight " << w;
        }
      }
    }
  }
}

TEST_P(SimdRows, AverageMatchesPlainBlendAtOneHalf) {
  // Against the plain blend at weight 32768 itself, so the plain averaging
  // rows are checked too.
  std::vector<int32_t> counts;
  for (int32_t n = 0; n <= 300; ++n) counts.push_back(n);
  for (int32_t n : {1000, 1921}) counts.push_back(n);
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    const KernelOps& v = vector_.ops[k];
    for (int32_t count : counts) {
      for (int shift = 0; shift < 4; ++shift) {
        const size_t inBytes = static_cast<size_t>(count) * p.midBytes;
        Bytes top(inBytes + shift), bottom(inBytes + 3);
        FillRow(rng_, top.data(), top.size(), shift == 2);
        FillRow(rng_, bottom.data(), bottom.size(), shift == 2);
        Bytes a(static_cast<size_t>(count) * p.outBytes + 8 + shift, 0x5A), b = a, c = a;
        p.blend(a.data() + shift, top.data() + shift, bottom.data() + 3, 32768, count);
        p.average(b.data() + shift, top.data() + shift, bottom.data() + 3, count);
        v.average(c.data() + shift, top.data() + shift, bottom.data() + 3, count);
        ASSERT_EQ(a, b) << "kernel " << k << " count " << count << " (plain)";
        ASSERT_EQ(a, c) << "kernel " << k << " count " << count;
      }
    }
  }
}

TEST_P(SimdRows, BlendIsExactForEveryDifferenceAndWeight) {
  // Rows holding every difference bottom - top from -255 to 255, blended at
  // every weight: the vector blend must agree with the plain one throughout.
  const KernelOps& p = plain_.ops[kKernel_GRAY_GRAY];
  const KernelOps& v = vector_.ops[kKernel_GRAY_GRAY];
  const int32_t n = 511;
  Bytes top(n), bottom(n);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t d = i - 255;
    const int32_t base = (i * 37) % (256 - std::abs(d));
    top[i] = static_cast<uint8_t>(d < 0 ? base - d : base);
    bottom[i] = static_cast<uint8_t>(top[i] + d);
  }
  Bytes a(n), b(n);
  for (uint32_t w = 0; w <= 65536; ++w) {
    p.blend(a.data(), top.data(), bottom.data(), w, n);
    v.blend(b.data(), top.data(), bottom.data(), w, n);
    ASSERT_EQ(a, b) << "weight " << w;
  }
}

TEST_P(SimdRows, WidenMatchesPlainRows) {
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    const KernelOps& v = vector_.ops[k];
    if (p.widen == v.widen) continue;
    for (int32_t count = 0; count <= 200; ++count) {
      // The row ends where its buffer ends, so over-reads are caught.
      const Bytes row = Random(static_cast<size_t>(count) * p.midBytes);
      Bytes a(static_cast<size_t>(count) * p.outBytes + 8, 0x5A), b = a;
      p.widen(a.data(), row.data(), count);
      v.widen(b.data(), row.data(), count);
      ASSERT_EQ(a, b) << "kernel " << k << " count " << count;
    }
  }
}

// The stream row is a copy at every start within a cache line: whole lines
// past the caches, the bytes around them with ordinary stores, nothing
// outside the row. A level either has one or leaves the slot empty.
TEST_P(SimdRows, StreamRowCopiesAtEveryLineOffset) {
  const StreamRowFn stream = MakeScaleRows(GetParam()).vertical.stream;
  if (stream == nullptr) GTEST_SKIP() << "no stream row";
  EXPECT_EQ(MakeScaleRows(kCpuScalar).vertical.stream, nullptr);
  const auto fence = MakeConverterTable(GetParam()).fence;
  constexpr size_t kGuard = 64;
  for (int32_t n : FilterLengths()) {
    const Bytes row = Random(static_cast<size_t>(n) + 64);
    for (size_t offset = 0; offset < 64; ++offset) {
      const uint8_t* src = row.data() + (offset * 7) % 64;  // the source misaligned too
      Bytes dst(offset + static_cast<size_t>(n) + kGuard, 0x5A);
      stream(dst.data() + offset, src, n);
      fence();
      Bytes want(dst.size(), 0x5A);
      std::copy(src, src + n, want.begin() + static_cast<ptrdiff_t>(offset));
      ASSERT_EQ(dst, want) << "n " << n << " offset " << offset;
    }
  }
}

// The streamed average and blend give the plain rows' bytes at every start
// within a cache line, with nothing written outside the row. Each length
// and start takes the next weight in turn, so every weight meets rows of
// many lengths and starts; every fourth row is of 0 and 255 only.
TEST_P(SimdRows, StreamBlendAndAverageMatchPlainAtEveryLineOffset) {
  const VerticalRows rows = MakeScaleRows(GetParam()).vertical;
  if (rows.stream == nullptr) GTEST_SKIP() << "no stream rows";
  ASSERT_NE(rows.streamAverage, nullptr);
  ASSERT_NE(rows.streamBlend, nullptr);
  const VerticalRows plain = MakeScaleRows(kCpuScalar).vertical;
  EXPECT_EQ(plain.streamAverage, nullptr);
  EXPECT_EQ(plain.streamBlend, nullptr);
  const auto fence = MakeConverterTable(GetParam()).fence;
  const std::vector<uint32_t> weights = BlendWeights(rng_);
  constexpr size_t kGuard = 64;
  size_t turn = 0;
  for (int32_t n : FilterLengths()) {
    const size_t bytes = static_cast<size_t>(n);
    for (size_t offset = 0; offset < 64; ++offset, ++turn) {
      const MisalignedRows pair = FillMisalignedRows(rng_, offset, bytes, turn % 4 == 3);
      const uint8_t* t = pair.t;
      const uint8_t* b = pair.b;
      const uint32_t w = weights[turn % weights.size()];
      Bytes want(offset + bytes + kGuard, 0x5A), blended = want, averaged = want;
      BlendRows<1, 1>(want.data() + offset, t, b, w, n);
      rows.streamBlend(blended.data() + offset, t, b, w, n);
      fence();
      ASSERT_EQ(blended, want) << "n " << n << " offset " << offset << " weight " << w;
      BlendRows<1, 1>(want.data() + offset, t, b, 32768, n);
      rows.streamAverage(averaged.data() + offset, t, b, n);
      fence();
      ASSERT_EQ(averaged, want) << "n " << n << " offset " << offset << " (average)";
    }
  }
}

TEST_P(SimdRows, ResamplingMatchesPlainRows) {
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    const KernelOps& v = vector_.ops[k];
    for (bool linear : {true, false}) {
      const ResampleRowFn pf = linear ? p.linear : p.nearest;
      const ResampleRowFn vf = linear ? v.linear : v.nearest;
      if (pf == vf) continue;
      const Bytes palette = Random(1024);
      for (int32_t count = 0; count <= 260; ++count) {
        // Every third row reads a source longer than the distance the rows
        // that read a frame ask ahead by (2 KiB), half of those through a
        // table that runs forwards, as the tables of real spans do.
        const bool longSource = count % 3 == 0;
        const int32_t srcPixels = longSource ? 2100 + static_cast<int32_t>(rng_() % 600)
                                             : 2 + static_cast<int32_t>(rng_() % 300);
        // The source ends where its buffer ends, so over-reads are caught.
        const Bytes src = Random(static_cast<size_t>(srcPixels) * p.srcBytes);
        std::vector<SampleEntry> table(count), chroma(count / 2 + 2);
        // Linear entries read the pixel after their offset; nearest ones
        // may name the last pixel.
        const int32_t offsets = linear ? srcPixels - 1 : srcPixels;
        for (auto& e : table) {
          e.offset = static_cast<uint16_t>(rng_() % offsets);
          const uint32_t r = rng_() % 8;
          e.weight = r == 0 ? 0 : r == 1 ? 65536 : rng_() % 65537;
        }
        if (longSource && count % 2 == 0) {
          std::sort(table.begin(), table.end(),
                    [](const SampleEntry& x, const SampleEntry& y) { return x.offset < y.offset; });
        }
        // Chroma of weight 0 reads only its own pair, so it may name the
        // last pair of the row.
        for (auto& e : chroma) {
          e.offset = static_cast<uint16_t>(rng_() % std::max(1, srcPixels / 2 - 1));
          e.weight = srcPixels >= 4 ? rng_() % 65537 : 0;
          if (rng_() % 4 == 0) {
            e.offset = static_cast<uint16_t>(std::max(0, srcPixels / 2 - 1));
            e.weight = 0;
          }
        }
        Bytes a(static_cast<size_t>(count) * p.midBytes + 8, 0x5A), b = a;
        pf(table.data(), chroma.data(), count, src.data(), a.data(), palette.data());
        vf(table.data(), chroma.data(), count, src.data(), b.data(), palette.data());
        ASSERT_EQ(a, b) << "kernel " << k << (linear ? " linear" : " nearest") << " count "
                        << count;
      }
    }
  }
}

// Planned resampling against the kernel's plain table row, over tables of
// real spans (enlarged, reduced, mirrored, clamped at either edge) and over
// random walks of offsets with every kind of weight, every width up to 300
// and long rows, from sources at every alignment that end where their
// buffer ends.
TEST_P(SimdRows, PlannedResamplingMatchesTheTableRow) {
  const std::vector<uint32_t> weights = BlendWeights(rng_);
  std::vector<int32_t> counts;
  for (int32_t n = 1; n <= 300; ++n) counts.push_back(n);
  for (int32_t n : {1000, 1920}) counts.push_back(n);
  int planned = 0, kernels = 0;
  // Plans seen by (even weights, unit factors): each form of the vector row.
  int forms[2][2] = {};
  // Plans with a run of at least 8 equal chunks, which vector rows keep in
  // registers, by the same forms.
  int steady = 0;
  int steadyForms[2][2] = {};
  // Plans whose chunks each read one window (enlargements), and those of
  // them with a steady run.
  int oneWindow = 0, steadyOneWindow = 0;
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    const KernelOps& v = vector_.ops[k];
    if (!v.planned) continue;
    ++kernels;
    for (int32_t count : counts) {
      for (int shape = 0; shape < 11; ++shape) {
        const int shift = shape % 4;
        // Shape 9 repeats one chunk's worth of random entries along the row,
        // each period a few source pixels on: steady runs of every form.
        const int32_t period = kChunkBytes / p.midBytes;
        if (shape == 9 && kChunkBytes % p.midBytes != 0) continue;
        // Source widths from about a third to twice the output width, and
        // the reduction 3:2 and enlargements 1:2 and 1:4, whose chunks
        // repeat.
        int32_t srcPixels = std::max<int32_t>(2, shape == 7    ? count * 3 / 2
                                                 : shape == 8  ? (count + 1) / 2
                                                 : shape == 10 ? (count + 3) / 4
                                                               : count * (1 + shape) / 3 + shape);
        std::vector<SampleEntry> table(count);
        if (shape == 9) {
          std::vector<SampleEntry> once(period);
          const bool even = rng_() % 2 == 0;
          int32_t o = 0;
          for (auto& e : once) {
            e.offset = static_cast<uint16_t>(o);
            e.weight = weights[rng_() % weights.size()];
            if (even) e.weight &= ~1u;
            o += static_cast<int32_t>(rng_() % 3);
          }
          const int32_t step = o + 1 + static_cast<int32_t>(rng_() % 2);
          for (int32_t i = 0; i < count; ++i) {
            table[i] = once[i % period];
            table[i].offset = static_cast<uint16_t>(table[i].offset + i / period * step);
          }
          srcPixels = table[count - 1].offset + 2;
        } else if (shape < 5 || shape > 6) {
          const int32_t span = (srcPixels - 1) * 256;
          const int32_t from = shape == 2 ? span : shape == 3 ? -3 * 256 : 0;
          const int32_t to = shape == 2 ? 0 : shape == 4 ? span + 5 * 256 : span;
          BuildSampleTable(table.data(), count, from, to, shape == 1 ? 3 : 0, 1, 0, srcPixels - 1);
        } else {
          int32_t o = 0;
          for (auto& e : table) {
            o = std::min(o + static_cast<int32_t>(rng_() % 3), srcPixels - 2);
            e.offset = static_cast<uint16_t>(o);
            e.weight = weights[rng_() % weights.size()];
            if (shape == 6) e.weight &= ~1u;  // even weights only
          }
        }
        ResamplePlan plan;
        std::vector<ResampleChunk> room(ResampleChunkCount(count, p.midBytes));
        if (!BuildResamplePlan(table.data(), count, p.srcBytes, p.midBytes, srcPixels, room.data(),
                               &plan)) {
          continue;
        }
        ++planned;
        ++forms[plan.evenWeights][plan.unitFactors];
        if (plan.steadyEnd - plan.steadyFirst >= 8) {
          ++steady;
          ++steadyForms[plan.evenWeights][plan.unitFactors];
          if (plan.oneWindow) ++steadyOneWindow;
        }
        if (plan.oneWindow) ++oneWindow;
        const size_t srcBytes = static_cast<size_t>(srcPixels) * p.srcBytes;
        Bytes src(srcBytes + shift);
        FillRow(rng_, src.data(), src.size(), shape == 4 || (shape == 9 && count % 2 == 1));
        const uint8_t* row = src.data() + shift;
        const size_t outBytes = static_cast<size_t>(count) * p.midBytes;
        Bytes a(outBytes + 8, 0x5A), b = a, c = a;
        p.linear(table.data(), nullptr, count, row, a.data(), nullptr);
        ResamplePlanned(plan, row, b.data());
        v.planned(plan, row, c.data());
        ASSERT_EQ(a, b) << "kernel " << k << " count " << count << " shape " << shape << " (plain)";
        ASSERT_EQ(a, c) << "kernel " << k << " count " << count << " shape " << shape;
      }
    }
  }
  // Most of the tables fit a plan, at the levels that have planned rows.
  EXPECT_GE(planned, kernels * 1000);
  if (kernels > 0) {
    EXPECT_GT(steady, 0);
    EXPECT_GT(oneWindow, 0);
    EXPECT_GT(steadyOneWindow, 0);
    for (int even = 0; even < 2; ++even) {
      for (int unit = 0; unit < 2; ++unit) {
        EXPECT_GT(forms[even][unit], 0) << "even weights " << even << " unit factors " << unit;
        EXPECT_GT(steadyForms[even][unit], 0)
            << "steady, even weights " << even << " unit factors " << unit;
      }
    }
  }
}

TEST_P(SimdRows, WholeKernelRunsMatchPlainRuns) {
  for (int k = 0; k < kKernelCount; ++k) {
    const KernelOps& p = plain_.ops[k];
    for (int trial = 0; trial < 40; ++trial) {
      int32_t sw = 2 + static_cast<int32_t>(rng_() % 90);
      const int32_t sh = 2 + static_cast<int32_t>(rng_() % 40);
      int32_t dw = 1 + static_cast<int32_t>(rng_() % 90);
      const int32_t dh = 1 + static_cast<int32_t>(rng_() % 40);
      uint32_t flags = (rng_() % 4) | ((rng_() % 4) << 12) | ((rng_() % 4) << 14) |
                       ((rng_() % 5 == 0) ? FLAG_INTERLACED : 0);
      if (trial % 4 == 3) {
        // Smoothed reductions of 2:1 and more over rows long enough for
        // the vector steps of the pre-filters.
        sw = 64 + static_cast<int32_t>(rng_() % 700);
        dw = 1 + sw / (2 + static_cast<int32_t>(rng_() % 12));
        flags = (flags & ~0xFu) | FILTER_SMOOTH;
      }
      const Bytes src = Random(static_cast<size_t>(sw) * sh * p.srcBytes);
      const Bytes palette = Random(1024);
      CropRect crop{0, 0, (sw - 1) * 256, (sh - 1) * 256};
      if (trial % 3 == 1)
        crop = {static_cast<int32_t>(rng_() % (sw * 256)), 100, 7, (sh - 1) * 256};
      Bytes out[2];
      for (int run = 0; run < 2; ++run) {
        const KernelOps& ops = run ? vector_.ops[k] : p;
        out[run].assign(static_cast<size_t>(dw) * p.outBytes * dh, 0);
        const ScaleJob job{src.data(),
                           sw * p.srcBytes,
                           sw,
                           sh,
                           out[run].data(),
                           dw * p.outBytes,
                           dw,
                           dh,
                           palette.data(),
                           DecodeOptions(flags),
                           crop,
                           nullptr,
                           false};
        if (!JobIsSound(ops, job)) continue;
        ScratchBuffer scratch;
        ASSERT_TRUE(scratch.Reserve(JobScratchBytes(ops, job), kScratchAlign));
        RunScaleJob(ops, job, scratch.data());
      }
      ASSERT_EQ(out[0], out[1]) << "kernel " << k << " " << sw << "x" << sh << " to " << dw << "x"
                                << dh << " flags " << flags;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SimdRows, ::testing::ValuesIn(travex_test::VectorLevels()),
                         [](const ::testing::TestParamInfo<CpuLevel>& info) {
                           return std::string(travex_test::LevelName(info.param));
                         });

}  // namespace
}  // namespace travex
