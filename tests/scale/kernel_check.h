// Running a kernel into guarded destination frames, with destinations and
// scratch prefilled with different patterns, so that an output byte the
// kernel leaves unwritten (or takes from unwritten scratch) shows up as a
// difference, and a write outside the rows breaks a guard.
#ifndef TRAVEX_TESTS_SCALE_KERNEL_CHECK_H
#define TRAVEX_TESTS_SCALE_KERNEL_CHECK_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "api/options.h"
#include "scale/driver.h"
#include "support/frame.h"
#include "support/kernels.h"

namespace travex_test {

using Bytes = std::vector<uint8_t>;

// Source and destination sizes with the options of one call.
struct Shape {
  const char* name;
  int32_t sw, sh, dw, dh;
  uint32_t flags;
  bool customCrop = false;  // use crop below, else the whole source
  CropRect crop = {};
  bool srcBottomUp = false;

  CropRect Crop() const {
    return customCrop ? crop : CropRect{0, 0, (sw - 1) * 256, (sh - 1) * 256};
  }
};

// A kernel function with its record and output pixel size.
struct Kernel {
  ScaleKernel fn;
  const travex::KernelOps* ops;
  int32_t outBytes;
};

#define TRAVEX_TEST_KERNEL(name, outBytes)                               \
  (::travex_test::Kernel{::travex_test::Scale<::travex::kKernel_##name>, \
                         &::travex_test::PlainKernel(::travex::kKernel_##name), outBytes})

// Runs the kernel three times: through its kernel function, and twice
// through the driver with scratch of its own, once filled with 0x00 (into a
// destination of 0x00) and once with 0xFF (into 0xFF). All three must agree
// and keep every guard.
inline Bytes RunChecked(const Kernel& k, const Frame& src, const Shape& s,
                        const uint8_t* palette = nullptr) {
  const CropRect crop = s.Crop();
  Bytes result[3];
  for (int run = 0; run < 3; ++run) {
    const uint8_t fill = run == 2 ? 0xFF : 0x00;
    Frame dst(s.dw * k.outBytes, s.dh, 5, /*bottomUp=*/true);
    dst.Fill(fill);
    if (run == 0) {
      k.fn(src.data(), src.pitch(), s.sw, s.sh, dst.data(), dst.pitch(), s.dw, s.dh, palette,
           s.flags, &crop, nullptr);
    } else {
      const travex::ScaleJob job{
          src.data(),  src.pitch(), s.sw, s.sh,    dst.data(),
          dst.pitch(), s.dw,        s.dh, palette, travex::DecodeOptions(s.flags),
          crop,        nullptr,     false};
      EXPECT_TRUE(travex::JobIsSound(*k.ops, job)) << s.name;
      std::vector<uint8_t> scratch(travex::JobScratchBytes(*k.ops, job) + travex::kScratchAlign,
                                   fill);
      const uintptr_t raw = reinterpret_cast<uintptr_t>(scratch.data());
      const size_t skew =
          (travex::kScratchAlign - raw % travex::kScratchAlign) % travex::kScratchAlign;
      travex::RunScaleJob(*k.ops, job, scratch.data() + skew);
    }
    EXPECT_TRUE(dst.GuardsIntact()) << s.name;
    result[run] = dst.Pixels();
  }
  EXPECT_EQ(result[0], result[1]) << s.name << ": the kernel function and the driver differ";
  EXPECT_EQ(result[1], result[2]) << s.name << ": an output byte is unwritten or from scratch";
  return result[0];
}

// Pixels of a packed frame repacked with another layout: each output pixel
// takes bytes pick[0..outBytes-1] of the input pixel (an index of -1 writes
// the constant 255).
inline Bytes Repack(const Bytes& in, int inBytes, std::initializer_list<int> pick) {
  Bytes out;
  for (size_t i = 0; i + inBytes <= in.size(); i += inBytes)
    for (int p : pick) out.push_back(p < 0 ? 255 : in[i + p]);
  return out;
}

inline Frame FrameOf(const Bytes& pixels, int32_t rowBytes, int32_t rows, bool bottomUp) {
  Frame f(rowBytes, rows, 3, bottomUp);
  for (int32_t y = 0; y < rows; ++y)
    std::copy(pixels.begin() + static_cast<ptrdiff_t>(y) * rowBytes,
              pixels.begin() + static_cast<ptrdiff_t>(y + 1) * rowBytes, f.row(y));
  return f;
}

// Calls that together take every path of the driver: enlargement and
// reduction, smoothing, halving down to rows of two and three pixels,
// one-pixel destinations, one-sample source axes, mirrored and fractional
// crops, crops past the frame, interlaced fields and bottom-up sources.
inline const std::vector<Shape>& ScaleShapes() {
  static const std::vector<Shape> shapes = {
      {"same size", 7, 5, 7, 5, FILTER_LINEAR},
      {"enlarge", 5, 3, 11, 7, FILTER_LINEAR, false, {}, true},
      {"enlarge corners", 4, 4, 9, 6, FILTER_LINEAR | TRAVEX_ALIGN_H(3) | TRAVEX_ALIGN_V(3)},
      {"smooth 3:1", 27, 6, 9, 3, FILTER_SMOOTH},
      {"smooth 4:1", 37, 9, 9, 4, FILTER_SMOOTH, false, {}, true},
      {"point 4:1", 40, 4, 10, 4, FILTER_POINT},
      {"two wide", 16, 8, 2, 3, FILTER_LINEAR},
      {"three wide", 24, 5, 3, 2, FILTER_SMOOTH},
      {"one pixel", 9, 3, 1, 1, FILTER_LINEAR},
      {"one column source", 1, 4, 6, 2, FILTER_SMOOTH},
      {"one row source", 12, 1, 5, 3, FILTER_LINEAR},
      {"mirrored", 13, 6, 6, 4, FILTER_SMOOTH | TRAVEX_ALIGN_H(3), true, {12 * 256, 5 * 256, 0, 0}},
      {"crop past the frame",
       20,
       10,
       7,
       5,
       FILTER_SMOOTH | TRAVEX_ALIGN_H(ALIGN_START) | TRAVEX_ALIGN_V(ALIGN_END),
       true,
       {-300, 100, 25 * 256 + 77, 8 * 256},
       true},
      {"interlaced", 10, 7, 7, 6, FILTER_LINEAR | FLAG_INTERLACED},
      {"two-pixel source, wide crop", 2, 3, 3, 2, FILTER_SMOOTH, true, {0, 0, 20 * 256, 2 * 256}},
  };
  return shapes;
}

}  // namespace travex_test

#endif
