// The vector rows of every processor level this machine runs against the
// plain rows, byte for byte: over random and extreme rows of every length up
// to 300 (and some longer) at misaligned starts of both rows, over every
// combination of the bytes that enter each colour formula, and with nothing
// read or written outside the n pixels. A level the machine lacks is skipped.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "convert/converter_table.h"
#include "convert/row_buffers.h"
#include "cpu/cpu.h"
#include "support/levels.h"

namespace {

using Bytes = std::vector<uint8_t>;
using travex::ConverterId;
using travex::CpuLevel;
using travex_test::DestRow;
using travex_test::LevelName;
using travex_test::SourceRow;

struct RowShape {
  const char* name;
  int src_bytes;  // per pixel
  int dst_bytes;
  // Which byte of each 4-byte source word the colour sweep leaves to a hash,
  // the other three running through every combination: the alpha of 4-byte
  // pixels, the second luma of a 4:2:2 pair.
  int free_byte;
};

constexpr RowShape kShapes[travex::kConverterCount] = {
    {"BGRA_VUYA", 4, 4, 3},  {"VUYA_BGRA", 4, 4, 3},   {"VUYA_BGR3", 4, 3, 3},
    {"BGRA_G565", 4, 2, 3},  {"BGRA_G555", 4, 2, 3},   {"VUYA_G565", 4, 2, 3},
    {"VUYA_G555", 4, 2, 3},  {"YUYV_VUYA", 2, 4, 2},   {"UYVY_VUYA", 2, 4, 3},
    {"VUYA_YUYV", 4, 2, 3},  {"VUYA_UYVY", 4, 2, 3},   {"YUYV_BGRA", 2, 4, 2},
    {"UYVY_BGRA", 2, 4, 3},  {"BGRA_YUYV", 4, 2, 3},   {"BGRA_UYVY", 4, 2, 3},
    {"Blend_Over", 4, 4, 3}, {"Blend_Under", 4, 4, 3},
};

bool IsBlend(ConverterId id) { return id == travex::kBlend_Over || id == travex::kBlend_Under; }

// Row contents that stress the arithmetic differently.
enum class Fill { kZero, kFull, kRandom, kExtremes };
constexpr Fill kFills[] = {Fill::kZero, Fill::kFull, Fill::kRandom, Fill::kExtremes};

const char* FillName(Fill f) {
  switch (f) {
    case Fill::kZero:
      return "all 0";
    case Fill::kFull:
      return "all 255";
    case Fill::kRandom:
      return "random";
    case Fill::kExtremes:
      return "extremes";
  }
  return "";
}

// Bytes at the ends of the sample ranges and around the black level, zero
// chroma and the studio limits, where clamps and saturation take effect.
constexpr uint8_t kExtremeBytes[] = {0,   1,   15,  16,  17,  127, 128, 129, 234,
                                     235, 236, 239, 240, 241, 243, 244, 254, 255};

Bytes MakeRow(Fill f, size_t count, uint32_t seed) {
  switch (f) {
    case Fill::kZero:
      return Bytes(count, 0);
    case Fill::kFull:
      return Bytes(count, 255);
    case Fill::kRandom:
      return travex_test::RandomBytes(count, seed);
    case Fill::kExtremes: {
      Bytes row = travex_test::RandomBytes(count, seed);
      for (uint8_t& b : row) b = kExtremeBytes[b % sizeof(kExtremeBytes)];
      return row;
    }
  }
  return {};
}

std::vector<int32_t> Lengths() {
  std::vector<int32_t> lengths;
  for (int32_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (int32_t n : {511, 512, 1023, 1031, 1920, 4099}) lengths.push_back(n);
  return lengths;
}

// Equal rows, or the first byte where they differ.
::testing::AssertionResult SameBytes(const Bytes& got, const Bytes& want, int dst_bytes) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return ::testing::AssertionFailure()
         << "first difference at byte " << i << " (pixel " << i / dst_bytes << "): got "
         << (i < got.size() ? int{got[i]} : -1) << ", plain row "
         << (i < want.size() ? int{want[i]} : -1);
}

class SimdRows : public ::testing::TestWithParam<std::tuple<CpuLevel, ConverterId>> {
 protected:
  void SetUp() override {
    level_ = std::get<0>(GetParam());
    id_ = std::get<1>(GetParam());
    if (!travex::CpuRunsLevel(level_)) GTEST_SKIP() << "processor lacks " << LevelName(level_);
    const travex::ConverterTable table = travex::MakeConverterTable(level_);
    vector_ = table.fn[id_];
    stream_ = table.stream[id_];
    fence_ = table.fence;
    plain_ = travex::MakeConverterTable(travex::kCpuScalar).fn[id_];
    shape_ = kShapes[id_];
  }

  // Runs both rows on the same source and destination contents, the rows
  // starting src_offset and dst_offset bytes into their buffers.
  ::testing::AssertionResult Compare(const Bytes& src_bytes, const Bytes& dst_bytes, int32_t n,
                                     size_t src_offset, size_t dst_offset,
                                     RowSinkFn row = nullptr) const {
    const SourceRow src(src_bytes, src_offset);
    DestRow want(dst_bytes, dst_offset);
    DestRow got(dst_bytes, dst_offset);
    plain_(0, want.data(), src.data(), n);
    (row ? row : vector_)(~uintptr_t{0}, got.data(), src.data(), n);
    fence_();
    if (!got.GuardsIntact()) return ::testing::AssertionFailure() << "wrote outside the row";
    return SameBytes(got.Row(), want.Row(), shape_.dst_bytes);
  }

  CpuLevel level_ = travex::kCpuScalar;
  ConverterId id_ = travex::kConvert_None;
  RowSinkFn vector_ = nullptr;
  RowSinkFn stream_ = nullptr;
  void (*fence_)() = nullptr;
  RowSinkFn plain_ = nullptr;
  RowShape shape_{};
};

TEST_P(SimdRows, MatchesPlainRowAtEveryLengthAndOffset) {
  for (Fill fill : kFills) {
    for (int32_t n : Lengths()) {
      const auto seed = static_cast<uint32_t>(n);
      const Bytes src = MakeRow(fill, static_cast<size_t>(n) * shape_.src_bytes, seed);
      // The prior destination matters to the compositing rows; to the
      // converters it must not.
      const Bytes dst = MakeRow(fill, static_cast<size_t>(n) * shape_.dst_bytes, seed + 7777);
      for (size_t src_offset = 0; src_offset < 4; ++src_offset) {
        for (size_t dst_offset = 0; dst_offset < 4; ++dst_offset) {
          ASSERT_TRUE(Compare(src, dst, n, src_offset, dst_offset))
              << FillName(fill) << ", n " << n << ", offsets " << src_offset << "/" << dst_offset;
        }
      }
    }
  }
}

// The streamed rows: whole cache lines of the destination past the caches,
// the rest with ordinary stores, so every start of the row within a line
// (and within a pixel) takes its own course through them.
TEST_P(SimdRows, StreamedRowMatchesPlainRowAtEveryLineOffset) {
  if (stream_ == nullptr) GTEST_SKIP() << "no streamed row";
  for (Fill fill : {Fill::kRandom, Fill::kExtremes}) {
    for (int32_t n : Lengths()) {
      const auto seed = static_cast<uint32_t>(n);
      const Bytes src = MakeRow(fill, static_cast<size_t>(n) * shape_.src_bytes, seed);
      const Bytes dst = MakeRow(fill, static_cast<size_t>(n) * shape_.dst_bytes, seed + 7777);
      // The offsets run through every byte of a cache line whatever the
      // allocation's own alignment.
      for (size_t dst_offset = 0; dst_offset < 64; ++dst_offset) {
        const size_t src_offset = dst_offset % 3;
        ASSERT_TRUE(Compare(src, dst, n, src_offset, dst_offset, stream_))
            << FillName(fill) << ", n " << n << ", offsets " << src_offset << "/" << dst_offset;
      }
    }
  }
}

// Every combination of three source bytes of each 4-byte word: all colours
// of the 4-byte pixels, all (Y, U, V) of the 4:2:2 pairs. For the compositing
// rows: every (upper, lower, alpha) of channel 0 and every (lower alpha,
// alpha), the other channels mixed.
TEST_P(SimdRows, MatchesPlainRowForEveryColour) {
  constexpr uint32_t kWords = 1u << 24;
  constexpr uint32_t kWordsPerRow = 8192;
  const int32_t n = static_cast<int32_t>(kWordsPerRow * 4 / shape_.src_bytes);
  Bytes src(4 * kWordsPerRow);
  Bytes dst(static_cast<size_t>(n) * shape_.dst_bytes);
  for (uint32_t first = 0; first < kWords; first += kWordsPerRow) {
    for (uint32_t w = 0; w < kWordsPerRow; ++w) {
      const uint32_t k = first + w;
      const uint8_t k0 = k & 0xFF, k1 = (k >> 8) & 0xFF, k2 = k >> 16;
      const auto hash = static_cast<uint8_t>((k * 0x9E3779B1u) >> 24);
      uint8_t* s = &src[4 * w];
      if (IsBlend(id_)) {
        const uint8_t upper[4] = {k0, static_cast<uint8_t>(255 - k0), k1, k2};
        const uint8_t lower[4] = {k1, static_cast<uint8_t>(k1 ^ 0x55), k0, k1};
        const bool over = id_ == travex::kBlend_Over;
        for (int c = 0; c < 4; ++c) {
          s[c] = over ? upper[c] : lower[c];
          dst[4 * w + c] = over ? lower[c] : upper[c];
        }
      } else {
        const uint8_t covered[3] = {k0, k1, k2};
        for (int b = 0, c = 0; b < 4; ++b) s[b] = b == shape_.free_byte ? hash : covered[c++];
      }
    }
    ASSERT_TRUE(Compare(src, dst, n, 0, 0)) << "words from " << first;
  }
}

TEST_P(SimdRows, NonPositiveCountReadsAndWritesNothing) {
  for (int32_t n : {0, -1, -2, -17, INT32_MIN + 1, INT32_MIN}) {
    DestRow dst(64, 1, travex_test::kGuardByte);
    for (RowSinkFn row : {vector_, stream_}) {
      if (row == nullptr) continue;
      row(0, dst.data(), nullptr, n);  // a read would fault on the null source
      EXPECT_EQ(dst.Row(), Bytes(64, travex_test::kGuardByte)) << "n " << n;
      EXPECT_TRUE(dst.GuardsIntact()) << "n " << n;
    }
  }
}

std::vector<ConverterId> AllIds() {
  std::vector<ConverterId> ids;
  for (int id = 0; id < travex::kConverterCount; ++id) ids.push_back(static_cast<ConverterId>(id));
  return ids;
}

INSTANTIATE_TEST_SUITE_P(Levels, SimdRows,
                         ::testing::Combine(::testing::ValuesIn(travex_test::VectorLevels()),
                                            ::testing::ValuesIn(AllIds())),
                         [](const ::testing::TestParamInfo<SimdRows::ParamType>& info) {
                           return std::string(LevelName(std::get<0>(info.param))) + "_" +
                                  kShapes[std::get<1>(info.param)].name;
                         });

}  // namespace
