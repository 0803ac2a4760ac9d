// Calls whose rectangle reaches far outside the source: their work must
// stay bounded by the pixels read and written, whatever the rectangle.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "travex.h"

namespace {

struct FarCrop {
  FourCC src;
  int32_t srcPitch, srcWidth, srcHeight;
  FourCC dst;
  int32_t dstPitch, dstWidth, dstHeight;
  uint32_t flags;
  CropRect crop;
};

void FarCropCall(benchmark::State& state, FarCrop c) {
  const std::vector<uint8_t> src(static_cast<size_t>(c.srcPitch) * c.srcHeight, 0x5A);
  std::vector<uint8_t> dst(static_cast<size_t>(c.dstPitch) * c.dstHeight);
  for (auto _ : state) {
    const int32_t ok =
        Travex(MODE_CROP, c.src, src.data(), c.srcPitch, c.srcWidth, c.srcHeight, c.dst, dst.data(),
               c.dstPitch, c.dstWidth, c.dstHeight, nullptr, c.flags, &c.crop, nullptr);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
}

// A column far left of its frame, 65536 rows.
BENCHMARK_CAPTURE(FarCropCall, BGRA_column_from_INT32_MIN,
                  FarCrop{FOURCC_BGRA,
                          4,
                          1,
                          65536,
                          FOURCC_BGRA,
                          4,
                          1,
                          65536,
                          FILTER_LINEAR,
                          {INT32_MIN, 0, 0, 65535 * 256}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FarCropCall, YUYV_pair_column_from_INT32_MIN,
                  FarCrop{FOURCC_YUYV,
                          4,
                          2,
                          65536,
                          FOURCC_YUYV,
                          4,
                          2,
                          65536,
                          FILTER_LINEAR,
                          {INT32_MIN, 0, 0, 65535 * 256}})
    ->Unit(benchmark::kMillisecond);
// Far right and mirrored vertically, interlaced, corner-aligned.
BENCHMARK_CAPTURE(FarCropCall, BGR3_to_BGRA_to_INT32_MAX_interlaced,
                  FarCrop{FOURCC_BGR3,
                          48,
                          16,
                          65536,
                          FOURCC_BGRA,
                          32,
                          8,
                          65536,
                          0xF00F,
                          {1778, 16564020, INT32_MAX, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
