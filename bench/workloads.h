// The frame workloads that travex_bench and peer_bench both time, so the
// two sets of figures compare one to one (bench/compare.py joins them by
// name). Each workload is one call on freshly evicted caches, except T1,
// which is a tiny frame called over and over with everything in cache.
#ifndef TRAVEX_BENCH_WORKLOADS_H
#define TRAVEX_BENCH_WORKLOADS_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {

inline std::vector<uint8_t> Noise(size_t n, uint32_t seed = 1) {
  std::vector<uint8_t> v(n);
  std::mt19937 rng(seed);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// Writes and reads a block larger than the last-level cache, so the next
// call starts with its frames in memory only. Runs with the timer paused.
inline void EvictCaches() {
  static std::vector<uint8_t> block(64u << 20, 1);
  uint64_t sum = 0;
  for (size_t i = 0; i < block.size(); i += 64) {
    block[i] = static_cast<uint8_t>(block[i] + 1);
    sum += block[i];
  }
  benchmark::DoNotOptimize(sum);
}

// Times body once per iteration with the caches evicted before each.
template <class Body>
void TimeCold(benchmark::State& state, Body body) {
  for (auto _ : state) {
    state.PauseTiming();
    EvictCaches();
    state.ResumeTiming();
    body();
    benchmark::ClobberMemory();
  }
}

template <class Body>
void TimeHot(benchmark::State& state, Body body) {
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
}

// Frame sizes of the reductions by two, from 640x360 to 7680x4320 sources:
// cost per source megapixel should stay flat across them.
struct SeriesSize {
  const char* name;
  int32_t width, height;
};
constexpr SeriesSize kSeries[] = {
    {"S360", 640, 360}, {"S1080", 1920, 1080}, {"S2160", 3840, 2160}, {"S4320", 7680, 4320}};

}  // namespace bench

#endif
