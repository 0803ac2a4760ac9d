// The C++ interface against the C call it makes: the same calls through
// both, on frames small enough that any cost of the wrapper would show.
#include <benchmark/benchmark.h>

#include <vector>

#include "travex.hpp"

namespace {

struct Job {
  travex::Format from, to;
  int32_t sw, sh, dw, dh;
};

// Each entry is picked by state.range(0), so the order here is tied to the Arg values at the
// bottom. The first job keeps both format and size, and the second converts 64x64 YUYV to 32x32
// BGRA, so both scaling and conversion run.
const Job kJobs[] = {
    {travex::Format::BGRA, travex::Format::BGRA, 2, 2, 2, 2},
    {travex::Format::YUYV, travex::Format::BGRA, 64, 64, 32, 32},
};

void BM_CCall(benchmark::State& state) {
  const Job& j = kJobs[state.range(0)];
  const int32_t sp = static_cast<int32_t>(travex::MinPitch(j.from, j.sw));
  const int32_t dp = static_cast<int32_t>(travex::MinPitch(j.to, j.dw));
  std::vector<uint8_t> src(static_cast<size_t>(sp) * j.sh, 100),
      dst(static_cast<size_t>(dp) * j.dh);
  // The corners name the first and last pixels in steps of 256 per pixel, so this rectangle covers
  // the whole source: 64 pixels give 63 * 256 = 16128.
  const TravexCropRect crop = {0, 0, (j.sw - 1) * 256, (j.sh - 1) * 256};
  const TravexRowSink sink = {nullptr, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(Travex(TRAVEX_MODE_CROP, static_cast<TravexFourCC>(j.from), src.data(),
                                    sp, j.sw, j.sh, static_cast<TravexFourCC>(j.to), dst.data(), dp,
                                    j.dw, j.dh, nullptr, TRAVEX_FILTER_LINEAR, &crop, &sink));
    benchmark::ClobberMemory();
  }
}

void BM_CppConvert(benchmark::State& state) {
  const Job& j = kJobs[state.range(0)];
  const int32_t sp = static_cast<int32_t>(travex::MinPitch(j.from, j.sw));
  const int32_t dp = static_cast<int32_t>(travex::MinPitch(j.to, j.dw));
  std::vector<uint8_t> src(static_cast<size_t>(sp) * j.sh, 100),
      dst(static_cast<size_t>(dp) * j.dh);
  const travex::ConstFrame in{j.from, src.data(), sp, j.sw, j.sh};
  const travex::Frame out{j.to, dst.data(), dp, j.dw, j.dh};
  // Building the options before the loop keeps that cost out of the figure, which then covers
  // Convert alone.
  const travex::Options options = travex::Options().SetFilter(travex::Filter::Linear);
  for (auto _ : state) {
    benchmark::DoNotOptimize(travex::Convert(in, out, options));
    benchmark::ClobberMemory();
  }
}

// The values index kJobs, which has no bounds check, so a new job needs its own Arg on both lines.
BENCHMARK(BM_CCall)->Arg(0)->Arg(1);
BENCHMARK(BM_CppConvert)->Arg(0)->Arg(1);

}  // namespace
