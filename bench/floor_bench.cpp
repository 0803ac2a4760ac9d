// The floor contender (floor.h) on every shared workload and the reductions
// by two: <workload>/floor_cached and <workload>/floor_streamed, timed as
// travex_bench times the calls (cold caches, T1 hot; <workload>_warm with
// the frames left in the caches).
#include <string>
#include <utility>

#include "floor.h"
#include "workloads.h"

namespace {

void Floor(benchmark::State& state, bench::FloorWork w, bench::Store store, bool hot) {
  bench::Bytes src(w.srcBytes, 1), dst(w.dstBytes, 2);
  auto body = [&] { benchmark::DoNotOptimize(bench::FloorCall(w, src.data(), dst.data(), store)); };
  if (hot) {
    bench::TimeHot(state, body);
  } else {
    bench::TimeCold(state, body);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(w.srcBytes));
}

const int kRegistered = [] {
  auto add = [](const std::string& id, bench::FloorWork w, bool hot) {
    for (auto [suffix, store] : {std::pair{"/floor_cached", bench::Store::kCached},
                                 std::pair{"/floor_streamed", bench::Store::kStreamed}}) {
      benchmark::RegisterBenchmark((id + suffix).c_str(), Floor, w, store, hot)
          ->Unit(hot ? benchmark::kNanosecond : benchmark::kMicrosecond);
    }
  };
  for (const bench::Workload& w : bench::kWorkloads) {
    add(w.name, bench::FloorOf(w), w.hot);
    if (!w.hot) add(std::string(w.name) + "_warm", bench::FloorOf(w), true);
  }
  for (const bench::SeriesSize& s : bench::kSeries) {
    add(s.name, bench::FloorOfSeries(s.width, s.height), false);
  }
  return 0;
}();

}  // namespace
