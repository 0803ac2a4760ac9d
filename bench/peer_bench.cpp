// The same frame jobs through libyuv, as a speed reference for the
// travex_bench figures. Built only where libyuv is installed.
#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> Noise(size_t n) {
  std::vector<uint8_t> v(n);
  std::mt19937 rng(1);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

void ArgbScale(benchmark::State& state, int sw, int sh, int dw, int dh, libyuv::FilterMode filter) {
  const auto src = Noise(static_cast<size_t>(sw) * sh * 4);
  std::vector<uint8_t> dst(static_cast<size_t>(dw) * dh * 4);
  for (auto _ : state) {
    libyuv::ARGBScale(src.data(), sw * 4, sw, sh, dst.data(), dw * 4, dw, dh, filter);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * dw * dh);
}
BENCHMARK_CAPTURE(ArgbScale, BGRA_1080p_to_720p_bilinear, 1920, 1080, 1280, 720,
                  libyuv::kFilterBilinear);
BENCHMARK_CAPTURE(ArgbScale, BGRA_1080p_to_720p_point, 1920, 1080, 1280, 720, libyuv::kFilterNone);
BENCHMARK_CAPTURE(ArgbScale, BGRA_1080p_to_480x270_box, 1920, 1080, 480, 270, libyuv::kFilterBox);
BENCHMARK_CAPTURE(ArgbScale, BGRA_720p_to_1080p_bilinear, 1280, 720, 1920, 1080,
                  libyuv::kFilterBilinear);

void I420(benchmark::State& state) {
  const int sw = 1920, sh = 1080, dw = 1280, dh = 720;
  const auto src = Noise(static_cast<size_t>(sw) * sh * 3 / 2);
  std::vector<uint8_t> dst(static_cast<size_t>(dw) * dh * 3 / 2);
  const uint8_t* su = src.data() + sw * sh;
  const uint8_t* sv = su + (sw / 2) * (sh / 2);
  uint8_t* du = dst.data() + dw * dh;
  uint8_t* dv = du + (dw / 2) * (dh / 2);
  for (auto _ : state) {
    libyuv::I420Scale(src.data(), sw, su, sw / 2, sv, sw / 2, sw, sh, dst.data(), dw, du, dw / 2,
                      dv, dw / 2, dw, dh, libyuv::kFilterBilinear);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * dw * dh);
}
BENCHMARK(I420)->Name("I420_1080p_to_720p_bilinear");

void Yuy2ToArgbRow(benchmark::State& state) {
  const int n = 1920;
  const auto src = Noise(static_cast<size_t>(n) * 2);
  std::vector<uint8_t> dst(static_cast<size_t>(n) * 4);
  for (auto _ : state) {
    libyuv::YUY2ToARGB(src.data(), n * 2, dst.data(), n * 4, n, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Yuy2ToArgbRow)->Name("Row/YUY2ToARGB");

void ArgbToYuy2Row(benchmark::State& state) {
  const int n = 1920;
  const auto src = Noise(static_cast<size_t>(n) * 4);
  std::vector<uint8_t> dst(static_cast<size_t>(n) * 2);
  for (auto _ : state) {
    libyuv::ARGBToYUY2(src.data(), n * 4, dst.data(), n * 2, n, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ArgbToYuy2Row)->Name("Row/ARGBToYUY2");

}  // namespace
