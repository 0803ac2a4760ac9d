// The shared workloads (workloads.h) through the public entry, as a caller
// makes them: W1..W10 (with caches evicted before each call, and as
// <id>_warm without), T1, the strong-reduction sweep and the reductions by
// two of the size series.
#include <cstdint>
#include <string>
#include <vector>

#include "travex.h"
#include "workload_calls.h"
#include "workloads.h"

namespace {

// Sizes, pitches and formats come from the two sides, so one function serves all workloads. The
// cold flag chooses the loop, and the registration below uses it again for the unit.
void Call(benchmark::State& state, bench::Side in, bench::Side out, uint32_t mode, uint32_t flags,
          bool cold) {
  const std::vector<uint8_t> src = bench::Noise(in.Size(), 1);
  // Noise rather than zeros gives the blend in W9 a varied background to read.
  std::vector<uint8_t> dst = bench::Noise(out.Size(), 2);
  auto body = [&] {
    const int32_t ok = Travex(mode, in.code, src.data(), in.width * in.bytes, in.width, in.height,
                              out.code, dst.data(), out.width * out.bytes, out.width, out.height,
                              nullptr, flags, nullptr, nullptr);
    // A refused call would return early and look very fast, so it is reported as an error instead.
    if (!ok) state.SkipWithError("call refused");
  };
  if (cold) {
    bench::TimeCold(state, body);
  } else {
    bench::TimeHot(state, body);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.Size()));
}

const int kRegistered = [] {
  auto add = [](const std::string& name, bench::Side in, bench::Side out, uint32_t mode,
                uint32_t flags, bool cold = true) {
    benchmark::RegisterBenchmark(name.c_str(), Call, in, out, mode, flags, cold)
        ->Unit(cold ? benchmark::kMicrosecond : benchmark::kNanosecond);
  };
  for (const bench::Workload& w : bench::kWorkloads) {
    add(w.name, w.in, w.out, w.mode, w.flags, !w.hot);
    // The same call over and over with its frames left in the caches.
    if (!w.hot) add(std::string(w.name) + "_warm", w.in, w.out, w.mode, w.flags, false);
  }
  for (const int32_t width : bench::kSweepWidths) {
    for (const bench::SweepFilter& f : bench::kSweepFilters) {
      const std::string name = "R" + std::to_string(width) + "_" + f.name;
      bench::Workload w{};
      bench::SweepWorkload(name.c_str(), &w);
      add(name, w.in, w.out, w.mode, w.flags);
    }
  }
  for (const bench::SeriesSize& s : bench::kSeries) {
    add(s.name, bench::Bgra(s.width, s.height), bench::Bgra(s.width / 2, s.height / 2), 0,
        FILTER_LINEAR);
  }
  return 0;
}();

}  // namespace
