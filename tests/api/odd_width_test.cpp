// Odd widths on 4:2:2 frames leave a half pair at the end of each row; every
// byte of it must come from the row's own samples, never from memory that
// nothing wrote. Each call runs twice with the heap dirtied differently in
// between; CI also runs this program under valgrind's memcheck, which reports
// any unwritten byte that reaches a comparison.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "api/formats.h"
#include "support/engines.h"
#include "travex.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Leaves freed heap blocks full of v, so that unwritten scratch would show it.
void DirtyHeap(uint8_t v) {
  for (size_t size : {size_t{1} << 12, size_t{1} << 16, size_t{1} << 20}) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[size]);
    std::fill(block.get(), block.get() + size, v);
    volatile uint8_t sink = block[size / 2];
    (void)sink;
  }
}

int32_t Bpp(FourCC f) { return travex::FindFormat(f)->bytesPerPixel; }

class OddWidths : public travex_test::AtEachLevel {};

TEST_P(OddWidths, FourTwoTwoRowsAreFullyDetermined) {
  const FourCC pairs[][2] = {
      {FOURCC_YUYV, FOURCC_YUYV}, {FOURCC_UYVY, FOURCC_UYVY}, {FOURCC_YUYV, FOURCC_BGRA},
      {FOURCC_UYVY, FOURCC_BGRA}, {FOURCC_YUYV, FOURCC_UYVY}, {FOURCC_UYVY, FOURCC_BGR3},
      {FOURCC_BGRA, FOURCC_YUYV}, {FOURCC_VUYA, FOURCC_UYVY}, {FOURCC_BGR3, FOURCC_YUYV},
  };
  std::mt19937 rng(3);
  for (const auto& p : pairs) {
    for (int32_t sw : {2, 3, 5, 9, 24}) {
      for (int32_t dw : {1, 3, 5, 7, 13}) {
        for (uint32_t flags : {FILTER_POINT, FILTER_LINEAR, FILTER_SMOOTH}) {
          const int32_t sh = 3, dh = 2;
          Bytes src(static_cast<size_t>(sw) * Bpp(p[0]) * sh);
          for (auto& b : src) b = static_cast<uint8_t>(rng());
          Bytes out[2];
          for (int run = 0; run < 2; ++run) {
            out[run].assign(static_cast<size_t>(dw) * Bpp(p[1]) * dh, run ? 0x00 : 0xFF);
            DirtyHeap(run ? 0x00 : 0xFF);
            ASSERT_EQ(Run(0, p[0], src.data(), sw * Bpp(p[0]), sw, sh, p[1], out[run].data(),
                          dw * Bpp(p[1]), dw, dh, nullptr, flags, nullptr, nullptr),
                      1);
          }
          ASSERT_EQ(out[0], out[1]) << std::hex << p[0] << " to " << p[1] << std::dec << " " << sw
                                    << " to " << dw << " flags " << flags;
        }
      }
    }
  }
}

TRAVEX_AT_EACH_LEVEL(OddWidths);

}  // namespace
