// Whole-frame timings through the entry, and row converters on their own.
// Run: build/default/bench/travex_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "api/formats.h"
#include "convert/converter_table.h"
#include "convert/converters.h"
#include "cpu/cpu.h"
#include "scale/kernel_table.h"
#include "scale/resample_plan.h"
#include "scale/sample_table.h"
#include "travex.h"

namespace {

using Format = travex::FormatInfo;

// The fixed seed gives the same bytes in each run, so figures from separate runs time the same
// input.
std::vector<uint8_t> Noise(size_t n) {
  std::vector<uint8_t> v(n);
  std::mt19937 rng(1);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// The pitch is the width times the pixel bytes with no padding, the same pitch that Frame passes
// to Travex. The two have to agree, or the buffers would not fit the call.
size_t FrameSize(const Format& f, int32_t w, int32_t h) {
  return static_cast<size_t>(travex::FrameBytes(f, w * f.bytesPerPixel, h));
}

void Frame(benchmark::State& state, Format in, Format out, int32_t sw, int32_t sh, int32_t dw,
           int32_t dh, uint32_t flags) {
  const std::vector<uint8_t> src = Noise(FrameSize(in, sw, sh));
  std::vector<uint8_t> dst(FrameSize(out, dw, dh));
  // The palette is 1024 bytes of noise and goes with every call, whatever the source format, so
  // the LUT8 case needs no path of its own.
  std::vector<uint8_t> palette = Noise(1024);
  for (auto _ : state) {
    const int32_t ok =
        Travex(0, in.code, src.data(), sw * in.bytesPerPixel, sw, sh, out.code, dst.data(),
               dw * out.bytesPerPixel, dw, dh, palette.data(), flags, nullptr, nullptr);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  // Items are output pixels, so a reduction to 1280x720 counts 921600 per call whatever the source
  // size. The 64-bit iteration count comes first, which keeps the whole product in 64 bits.
  state.SetItemsProcessed(state.iterations() * dw * dh);
}

// These lookups run at compile time, so FindFormat has to stay usable in constant expressions.
constexpr Format kBGRA = *travex::FindFormat(FOURCC_BGRA), kBGR3 = *travex::FindFormat(FOURCC_BGR3),
                 kYUYV = *travex::FindFormat(FOURCC_YUYV), kI420 = *travex::FindFormat(FOURCC_I420),
                 kGRAY = *travex::FindFormat(FOURCC_GRAY), kLUT8 = *travex::FindFormat(FOURCC_LUT8),
                 kVUYA = *travex::FindFormat(FOURCC_VUYA), kG565 = *travex::FindFormat(FOURCC_G565);

BENCHMARK_CAPTURE(Frame, BGRA_1080p_to_720p_linear, kBGRA, kBGRA, 1920, 1080, 1280, 720,
                  FILTER_LINEAR);
BENCHMARK_CAPTURE(Frame, BGRA_1080p_to_720p_point, kBGRA, kBGRA, 1920, 1080, 1280, 720,
                  FILTER_POINT);
// This is a whole 4:1 reduction each way, while the 640x360 cases are 3:1, so both a power of two
// and an odd ratio are timed.
BENCHMARK_CAPTURE(Frame, BGRA_1080p_to_480x270_smooth, kBGRA, kBGRA, 1920, 1080, 480, 270,
                  FILTER_SMOOTH);
BENCHMARK_CAPTURE(Frame, BGRA_1080p_to_640x360_smooth, kBGRA, kBGRA, 1920, 1080, 640, 360,
                  FILTER_SMOOTH);
BENCHMARK_CAPTURE(Frame, GRAY_1080p_to_480x270_smooth, kGRAY, kGRAY, 1920, 1080, 480, 270,
                  FILTER_SMOOTH);
BENCHMARK_CAPTURE(Frame, I420_1080p_to_640x360_smooth, kI420, kI420, 1920, 1080, 640, 360,
                  FILTER_SMOOTH);
BENCHMARK_CAPTURE(Frame, BGR3_1080p_to_480x270_smooth, kBGR3, kBGR3, 1920, 1080, 480, 270,
                  FILTER_SMOOTH);
BENCHMARK_CAPTURE(Frame, YUYV_1080p_to_480x270_smooth, kYUYV, kYUYV, 1920, 1080, 480, 270,
                  FILTER_SMOOTH);
BENCHMARK_CAPTURE(Frame, YUYV_1080p_to_640x360_smooth, kYUYV, kYUYV, 1920, 1080, 640, 360,
                  FILTER_SMOOTH);
BENCHMARK_CAPTURE(Frame, BGRA_720p_to_1080p_linear, kBGRA, kBGRA, 1280, 720, 1920, 1080,
                  FILTER_LINEAR);
BENCHMARK_CAPTURE(Frame, BGRA_1080p_copy, kBGRA, kBGRA, 1920, 1080, 1920, 1080, FLAG_COPY);
// The ratios differ by axis: 576 to 288 rows is exactly 2:1, but 720 to 352 columns is about
// 2.05:1.
BENCHMARK_CAPTURE(Frame, BGR3_576p_to_YUYV_288p_smooth, kBGR3, kYUYV, 720, 576, 352, 288,
                  FILTER_SMOOTH);
BENCHMARK_CAPTURE(Frame, YUYV_1080p_to_BGRA_720p_linear, kYUYV, kBGRA, 1920, 1080, 1280, 720,
                  FILTER_LINEAR);
BENCHMARK_CAPTURE(Frame, I420_1080p_to_720p_linear, kI420, kI420, 1920, 1080, 1280, 720,
                  FILTER_LINEAR);
BENCHMARK_CAPTURE(Frame, GRAY_1080p_to_720p_linear, kGRAY, kGRAY, 1920, 1080, 1280, 720,
                  FILTER_LINEAR);
BENCHMARK_CAPTURE(Frame, LUT8_1080p_to_BGRA_720p_linear, kLUT8, kBGRA, 1920, 1080, 1280, 720,
                  FILTER_LINEAR);
BENCHMARK_CAPTURE(Frame, VUYA_1080p_to_G565_1080p_copy, kVUYA, kG565, 1920, 1080, 1920, 1080,
                  FLAG_COPY);

// Calls one converter over and over on the same 1920-pixel row, so after the first pass the figure
// reflects the conversion rather than memory. The width is even, which keeps the pixel pairs of
// YUYV and UYVY whole.
void Row(benchmark::State& state, RowSinkFn fn, int32_t inBytes, int32_t outBytes) {
  const int32_t n = 1920;
  const std::vector<uint8_t> src = Noise(static_cast<size_t>(n) * inBytes);
  std::vector<uint8_t> dst(static_cast<size_t>(n) * outBytes);
  for (auto _ : state) {
    fn(0, dst.data(), src.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// The same rows through the converter table of each processor level, so the
// plain and vector versions of a row compare directly:
// RowAt/<row>/<plain|sse2|avx2>. A level the processor lacks is skipped.
struct RowShape {
  travex::ConverterId id;
  const char* name;
  // Bytes per pixel on each side, from which Row sizes its buffers. They have to match the
  // converter named by id, or it would run past the end of a row. YUYV and UYVY count 2, since 4
  // bytes hold a pair.
  int32_t inBytes;
  int32_t outBytes;
};

constexpr RowShape kRowShapes[] = {
    {travex::kConvert_BGRA_VUYA, "BGRA_VUYA", 4, 4},
    {travex::kConvert_VUYA_BGRA, "VUYA_BGRA", 4, 4},
    {travex::kConvert_VUYA_BGR3, "VUYA_BGR3", 4, 3},
    {travex::kConvert_BGRA_G565, "BGRA_G565", 4, 2},
    {travex::kConvert_BGRA_G555, "BGRA_G555", 4, 2},
    {travex::kConvert_VUYA_G565, "VUYA_G565", 4, 2},
    {travex::kConvert_VUYA_G555, "VUYA_G555", 4, 2},
    {travex::kConvert_YUYV_VUYA, "YUYV_VUYA", 2, 4},
    {travex::kConvert_UYVY_VUYA, "UYVY_VUYA", 2, 4},
    {travex::kConvert_VUYA_YUYV, "VUYA_YUYV", 4, 2},
    {travex::kConvert_VUYA_UYVY, "VUYA_UYVY", 4, 2},
    {travex::kConvert_YUYV_BGRA, "YUYV_BGRA", 2, 4},
    {travex::kConvert_UYVY_BGRA, "UYVY_BGRA", 2, 4},
    {travex::kConvert_BGRA_YUYV, "BGRA_YUYV", 4, 2},
    {travex::kConvert_BGRA_UYVY, "BGRA_UYVY", 4, 2},
    {travex::kBlend_Over, "Blend_Over", 4, 4},
    {travex::kBlend_Under, "Blend_Under", 4, 4},
};

void RowAt(benchmark::State& state, RowShape row, travex::CpuLevel level) {
  // The test comes before any converter runs, because vector instructions the processor lacks
  // would end the whole program rather than this one benchmark.
  if (!travex::CpuRunsLevel(level)) {
    state.SkipWithError("processor lacks this level");
    return;
  }
  Row(state, travex::MakeConverterTable(level).fn[row.id], row.inBytes, row.outBytes);
}

// Registers each row at each level, 15 * 3 = 45 benchmarks with names such as
// RowAt/BGRA_VUYA/sse2. Levels are not filtered here, so an unsupported one is still listed and
// reports itself as skipped.
const int kRowAtRegistered = [] {
  const std::pair<travex::CpuLevel, const char*> levels[] = {
      {travex::kCpuScalar, "plain"}, {travex::kCpuSse2, "sse2"}, {travex::kCpuAvx2, "avx2"}};
  for (const RowShape& row : kRowShapes) {
    for (const auto& level : levels) {
      const std::string name = std::string("RowAt/") + row.name + "/" + level.second;
      benchmark::RegisterBenchmark(name.c_str(), RowAt, row, level.first);
    }
  }
  return 0;
}();

// Horizontal resampling of one 1920-pixel row to 1280 through the kernel
// table of each processor level: ResampleAt/<kernel>/<plain|sse2|avx2>.
struct ResampleShape {
  travex::KernelId id;
  const char* name;
  // Chooses between the linear and nearest functions of the same kernel, which is why YUYV_YUYV
  // can appear twice in the table below.
  bool linear;
};

constexpr ResampleShape kResampleShapes[] = {
    {travex::kKernel_GRAY_GRAY, "GRAY", true},
    {travex::kKernel_YUYV_YUYV, "YUYV", true},
    {travex::kKernel_UYVY_UYVY, "UYVY", true},
    {travex::kKernel_YUYV_YUYV, "YUYV_nearest", false},
};

// Entries of a 3:2 reduction of n source samples, the last clamped.
std::vector<travex::SampleEntry> ThreeToTwo(int32_t outputs, int32_t n) {
  std::vector<travex::SampleEntry> t(static_cast<size_t>(outputs));
  for (int32_t i = 0; i < outputs; ++i) {
    // Each output advances 1.5 samples, or 98304 in 1/65536 units. Output 1 gives offset 1 and
    // weight 32768, halfway to the next sample; output 2 gives 196608, offset 3 and weight 0. The
    // product fits 32 bits up to output 21845.
    const int32_t pos = i * 3 * 32768;  // 1/65536 sample
    const int32_t o = pos >> 16;
    // From position n - 1 on, the offset stays there with weight 0. With n = 1919, output 1279
    // falls at 1918.5 and becomes offset 1918, so the sample read after it is 1919, the last of a
    // 1920-pixel row. Offsets are stored in 16 bits, so n may not exceed 65536.
    t[i].offset = static_cast<uint16_t>(o < n - 1 ? o : n - 1);
    t[i].weight = o < n - 1 ? static_cast<uint32_t>(pos & 0xFFFF) : 0;
  }
  return t;
}

void ResampleAt(benchmark::State& state, ResampleShape shape, travex::CpuLevel level) {
  if (!travex::CpuRunsLevel(level)) {
    state.SkipWithError("processor lacks this level");
    return;
  }
  // The entry is copied out, so it outlives the temporary table it came from.
  const travex::KernelOps ops = travex::MakeKernelTable(level).ops[shape.id];
  const int32_t n = 1920, outputs = 1280;
  // Linear entries read the sample after their offset.
  const std::vector<travex::SampleEntry> luma = ThreeToTwo(outputs, n - 1);
  // Chroma has one sample per pixel pair, so outputs and samples are both halved. The last of the
  // 640 entries falls at 958.5, and its neighbour 959 is still inside the 960 samples, so n needs
  // no reduction as it did for luma. The table is built for GRAY too, as all kernels share one
  // signature.
  const std::vector<travex::SampleEntry> chroma = ThreeToTwo(outputs / 2, n / 2);
  const std::vector<uint8_t> src = Noise(static_cast<size_t>(n) * ops.srcBytes);
  std::vector<uint8_t> dst(static_cast<size_t>(outputs) * ops.midBytes);
  for (auto _ : state) {
    (shape.linear ? ops.linear : ops.nearest)(luma.data(), chroma.data(), outputs, src.data(),
                                              dst.data(), nullptr);
    benchmark::ClobberMemory();
  }
  // Items are output pixels, 1280 per call, not the 1920 read.
  state.SetItemsProcessed(state.iterations() * outputs);
}

const int kResampleAtRegistered = [] {
  const std::pair<travex::CpuLevel, const char*> levels[] = {
      {travex::kCpuScalar, "plain"}, {travex::kCpuSse2, "sse2"}, {travex::kCpuAvx2, "avx2"}};
  for (const ResampleShape& shape : kResampleShapes) {
    for (const auto& level : levels) {
      const std::string name = std::string("ResampleAt/") + shape.name + "/" + level.second;
      benchmark::RegisterBenchmark(name.c_str(), ResampleAt, shape, level.first);
    }
  }
  return 0;
}();

// The 2:1 halving of one 3840-sample row through the kernel table of each
// processor level, in cache: HalveAt/<row>/<plain|sse2|avx2>. BGRA_from
// halves straight out of a source row, the others in place.
struct HalveShape {
  travex::KernelId id;
  const char* name;
  // True times decimateFrom, which reads src and leaves it intact; false times decimate, which
  // works within row.
  bool from;
};

constexpr HalveShape kHalveShapes[] = {
    {travex::kKernel_BGRA_BGRA, "BGRA_from", true},
    {travex::kKernel_BGRA_BGRA, "BGRA", false},
    {travex::kKernel_BGR3_BGR3, "BGR3", false},
    {travex::kKernel_GRAY_GRAY, "GRAY", false},
};

void HalveAt(benchmark::State& state, HalveShape shape, travex::CpuLevel level) {
  if (!travex::CpuRunsLevel(level)) {
    state.SkipWithError("processor lacks this level");
    return;
  }
  const travex::KernelOps ops = travex::MakeKernelTable(level).ops[shape.id];
  const int32_t n = 3840;
  const std::vector<uint8_t> src = Noise(static_cast<size_t>(n) * ops.midBytes);
  std::vector<uint8_t> row = src;
  for (auto _ : state) {
    if (shape.from) {
      ops.halveFrom(row.data(), src.data(), n);
    } else {
      ops.halve(row.data(), n);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size()));
}

const int kHalveAtRegistered = [] {
  const std::pair<travex::CpuLevel, const char*> levels[] = {
      {travex::kCpuScalar, "plain"}, {travex::kCpuSse2, "sse2"}, {travex::kCpuAvx2, "avx2"}};
  for (const HalveShape& shape : kHalveShapes) {
    for (const auto& level : levels) {
      const std::string name = std::string("HalveAt/") + shape.name + "/" + level.second;
      benchmark::RegisterBenchmark(name.c_str(), HalveAt, shape, level.first);
    }
  }
  return 0;
}();

// A pair of 3840-sample 4-byte rows halved and averaged in one pass, in
// cache, at each level that has the pair row (W10's rows without their
// wait on memory): HalvePairAt/BGRA/<sse2|avx2>.
void HalvePairAt(benchmark::State& state, travex::CpuLevel level) {
  if (!travex::CpuRunsLevel(level)) {
    state.SkipWithError("processor lacks this level");
    return;
  }
  const travex::KernelOps ops = travex::MakeKernelTable(level).ops[travex::kKernel_BGRA_BGRA];
  if (ops.halvePairRows == nullptr) {
    state.SkipWithError("the level has no pair row");
    return;
  }
  const int32_t n = 3840;
  const std::vector<uint8_t> src = Noise(static_cast<size_t>(n) * 8);
  std::vector<uint8_t> out(static_cast<size_t>(n) * 2);
  for (auto _ : state) {
    ops.halvePairRows(out.data(), src.data(), src.data() + static_cast<size_t>(n) * 4, n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size()));
}

BENCHMARK_CAPTURE(HalvePairAt, BGRA / sse2, travex::kCpuSse2);
BENCHMARK_CAPTURE(HalvePairAt, BGRA / avx2, travex::kCpuAvx2);

// The per-call plan of linear resampling on its own, for the horizontal
// tables of a few workloads (the source width, the working width, the
// source and cached pixel bytes).
struct PlanShape {
  int32_t srcWidth, width, srcBytes, midBytes;
};

// Only BuildResamplePlan is timed. The sample table is built once beforehand, and the chunk
// storage and plan are reused by each iteration.
void PlanBuild(benchmark::State& state, PlanShape s) {
  std::vector<travex::SampleEntry> table(s.width);
  // The range runs from the first source sample to the last in steps of 256 per sample: a width of
  // 1920 ends at 1919 * 256 = 491264, and the highest index allowed is 1919.
  travex::BuildSampleTable(table.data(), s.width, 0, (s.srcWidth - 1) * 256, 0, 1, 0,
                           s.srcWidth - 1);
  // The room depends on both output width and cached pixel size, so it has to be counted with the
  // same two values that the build call gets.
  std::vector<travex::ResampleChunk> room(travex::ResampleChunkCount(s.width, s.midBytes));
  travex::ResamplePlan plan{};
  for (auto _ : state) {
    const bool ok = travex::BuildResamplePlan(table.data(), s.width, s.srcBytes, s.midBytes,
                                              s.srcWidth, room.data(), &plan);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s.width);
}

BENCHMARK_CAPTURE(PlanBuild, BGRA_1920_to_1280, PlanShape{1920, 1280, 4, 4});
BENCHMARK_CAPTURE(PlanBuild, BGR3_720_to_704, PlanShape{720, 704, 3, 3});
// Here the source has 4 bytes per pixel but the cached row 3, so the plan covers a change of pixel
// size as well as enlargement.
BENCHMARK_CAPTURE(PlanBuild, BGRA_1280_to_1920_as_BGR3, PlanShape{1280, 1920, 4, 3});
BENCHMARK_CAPTURE(PlanBuild, GRAY_1920_to_1280, PlanShape{1920, 1280, 1, 1});
BENCHMARK_CAPTURE(PlanBuild, BGRA_1280_to_1920, PlanShape{1280, 1920, 4, 4});

}  // namespace
