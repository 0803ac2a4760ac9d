// The frame workloads that travex_bench and peer_bench both time, so the
// two sets of figures compare one to one (bench/compare.py joins them by
// name). Each workload is one call on freshly evicted caches, except T1,
// which is a tiny frame called over and over with everything in cache.
#ifndef TRAVEX_BENCH_WORKLOADS_H
#define TRAVEX_BENCH_WORKLOADS_H

#include <benchmark/benchmark.h>

#include "workload_calls.h"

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

}  // namespace bench

#endif
