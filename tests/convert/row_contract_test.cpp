// Every row converter against a per-pixel restatement of what it produces, at
// all the row lengths and start offsets that matter: the row must hold
// exactly the expected bytes whatever the destination held before, nothing
// outside the row may change, and the source is never read past its end
// (each source row ends where its allocation ends).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "convert/colour.h"
#include "convert/converters.h"
#include "convert/row_buffers.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reference = std::function<Bytes(const Bytes& src, int32_t n)>;

using travex_test::DestRow;
using travex_test::SourceRow;

// Byte positions of the samples within a 4:2:2 pair.
struct PairLayout {
  int y0, u, y1, v;
};
constexpr PairLayout kYuyv = {0, 1, 2, 3};
constexpr PairLayout kUyvy = {1, 0, 3, 2};

struct Sample {
  uint8_t y, u, v;
};

// The samples of each pixel of a 4:2:2 row. The pixel of a half pair has no
// V in the row and takes that of the pair before it, or 128 alone.
std::vector<Sample> Decode422(const Bytes& src, int32_t n, PairLayout l) {
  std::vector<Sample> samples;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t pair = 4 * (i / 2);
    const bool half = (i % 2 == 0) && i == n - 1;
    const uint8_t v = !half ? src[pair + l.v] : (i >= 2 ? src[pair - 4 + l.v] : 128);
    samples.push_back({src[pair + (i % 2 ? l.y1 : l.y0)], src[pair + l.u], v});
  }
  return samples;
}

Bytes ExpectBgraToVuya(const Bytes& s, int32_t n) {
  Bytes d;
  for (int32_t i = 0; i < n; ++i) {
    const travex::Yuv c = travex::RgbToYuv(s[4 * i], s[4 * i + 1], s[4 * i + 2]);
    d.insert(d.end(), {c.v, c.u, c.y, s[4 * i + 3]});
  }
  return d;
}

Bytes ExpectVuyaToBgr(const Bytes& s, int32_t n, bool keep_alpha) {
  Bytes d;
  for (int32_t i = 0; i < n; ++i) {
    const travex::Bgr c = travex::YuvToRgb(s[4 * i + 2], s[4 * i + 1], s[4 * i]);
    d.insert(d.end(), {c.b, c.g, c.r});
    if (keep_alpha) d.push_back(s[4 * i + 3]);
  }
  return d;
}

// 16-bit words stored low byte first; green keeps 6 bits in "G565", 5 in "G555".
void PushWord(Bytes& d, const travex::Bgr& c, bool six_bit_green) {
  const unsigned word = six_bit_green ? ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)
                                      : ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
  d.push_back(static_cast<uint8_t>(word & 0xFF));
  d.push_back(static_cast<uint8_t>(word >> 8));
}

Bytes ExpectRgb16(const Bytes& s, int32_t n, bool from_vuya, bool six_bit_green) {
  Bytes d;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* p = &s[4 * i];
    const travex::Bgr c =
        from_vuya ? travex::YuvToRgbCoarse(p[2], p[1], p[0]) : travex::Bgr{p[0], p[1], p[2]};
    PushWord(d, c, six_bit_green);
  }
  return d;
}

Bytes ExpectUnpack(const Bytes& s, int32_t n, PairLayout l) {
  Bytes d;
  for (const Sample& p : Decode422(s, n, l)) d.insert(d.end(), {p.v, p.u, p.y, 255});
  return d;
}

Bytes ExpectColour422(const Bytes& s, int32_t n, PairLayout l) {
  Bytes d;
  for (const Sample& p : Decode422(s, n, l)) {
    const travex::Bgr c = travex::YuvToRgbCoarse(p.y, p.u, p.v);
    d.insert(d.end(), {c.b, c.g, c.r, 255});
  }
  return d;
}

// Each pair takes the floored mean of its pixels' chroma; a half pair holds
// the last pixel's Y and its own U.
Bytes ExpectPack(const Bytes& s, int32_t n, PairLayout l) {
  Bytes d(2 * static_cast<size_t>(n));
  for (int32_t i = 0; i + 1 < n; i += 2) {
    const uint8_t* a = &s[4 * i];
    const uint8_t* b = a + 4;
    uint8_t* pair = &d[2 * i];
    pair[l.y0] = a[2];
    pair[l.y1] = b[2];
    pair[l.u] = static_cast<uint8_t>((a[1] + b[1]) / 2);
    pair[l.v] = static_cast<uint8_t>((a[0] + b[0]) / 2);
  }
  if (n % 2) {
    uint8_t* pair = &d[2 * (n - 1)];
    pair[l.y0] = s[4 * (n - 1) + 2];
    pair[l.u] = s[4 * (n - 1) + 1];
  }
  return d;
}

struct RowCase {
  std::string name;
  RowSinkFn fn;
  int src_bytes;
  int dst_bytes;
  Reference expect;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

std::vector<RowCase> AllConverters() {
  using namespace std::placeholders;
  return {
      {"BGRA_VUYA", travex::Convert_BGRA_VUYA, 4, 4, ExpectBgraToVuya},
      {"VUYA_BGRA", travex::Convert_VUYA_BGRA, 4, 4, std::bind(ExpectVuyaToBgr, _1, _2, true)},
      {"VUYA_BGR3", travex::Convert_VUYA_BGR3, 4, 3, std::bind(ExpectVuyaToBgr, _1, _2, false)},
      {"BGRA_G565", travex::Convert_BGRA_G565, 4, 2, std::bind(ExpectRgb16, _1, _2, false, true)},
      {"BGRA_G555", travex::Convert_BGRA_G555, 4, 2, std::bind(ExpectRgb16, _1, _2, false, false)},
      {"VUYA_G565", travex::Convert_VUYA_G565, 4, 2, std::bind(ExpectRgb16, _1, _2, true, true)},
      {"VUYA_G555", travex::Convert_VUYA_G555, 4, 2, std::bind(ExpectRgb16, _1, _2, true, false)},
      {"YUYV_VUYA", travex::Convert_YUYV_VUYA, 2, 4, std::bind(ExpectUnpack, _1, _2, kYuyv)},
      {"UYVY_VUYA", travex::Convert_UYVY_VUYA, 2, 4, std::bind(ExpectUnpack, _1, _2, kUyvy)},
      {"VUYA_YUYV", travex::Convert_VUYA_YUYV, 4, 2, std::bind(ExpectPack, _1, _2, kYuyv)},
      {"VUYA_UYVY", travex::Convert_VUYA_UYVY, 4, 2, std::bind(ExpectPack, _1, _2, kUyvy)},
      {"YUYV_BGRA", travex::Convert_YUYV_BGRA, 2, 4, std::bind(ExpectColour422, _1, _2, kYuyv)},
      {"UYVY_BGRA", travex::Convert_UYVY_BGRA, 2, 4, std::bind(ExpectColour422, _1, _2, kUyvy)},
  };
}

class RowContract : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowContract, WritesExactlyItsRowAtAnyLengthAndOffset) {
  const RowCase& c = GetParam();
  for (int32_t n : travex_test::RowLengths()) {
    const Bytes src_bytes =
        travex_test::RandomBytes(static_cast<size_t>(n) * c.src_bytes, static_cast<uint32_t>(n));
    const Bytes want = c.expect(src_bytes, n);
    ASSERT_EQ(want.size(), static_cast<size_t>(n) * c.dst_bytes);
    for (const travex_test::Offsets& off : travex_test::kOffsets) {
      const SourceRow src(src_bytes, off.src);
      // Two different prior contents: every byte of the row must be written,
      // and none may depend on what was there.
      for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
        DestRow dst(want.size(), off.dst, fill);
        c.fn(~uintptr_t{0}, dst.data(), src.data(), n);
        EXPECT_EQ(dst.Row(), want) << "n " << n << ", offsets " << off.src << "/" << off.dst;
        EXPECT_TRUE(dst.GuardsIntact()) << "n " << n << ", offsets " << off.src << "/" << off.dst;
      }
    }
  }
}

TEST_P(RowContract, NonPositiveCountReadsAndWritesNothing) {
  const RowCase& c = GetParam();
  for (int32_t n : {0, -1, -17, INT32_MIN}) {
    DestRow dst(64, 1, travex_test::kGuardByte);
    c.fn(0, dst.data(), nullptr, n);  // a read would fault on the null source
    EXPECT_EQ(dst.Row(), Bytes(64, travex_test::kGuardByte)) << "n " << n;
    EXPECT_TRUE(dst.GuardsIntact()) << "n " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Converters, RowContract, ::testing::ValuesIn(AllConverters()),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                           return info.param.name;
                         });

}  // namespace
