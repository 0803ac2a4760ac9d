// The shared workloads (workloads.h) done by the peer libraries
// (peer_calls.h), as a speed reference for travex_bench:
// <workload>/<library>_<method>.
#include <memory>

#include "peer_calls.h"
#include "workloads.h"

namespace {

void Time(benchmark::State& state, const bench::Peer* peer) {
  bench::PeerJob job = peer->make();
  auto body = [&] { job(); };
  if (peer->hot) {
    bench::TimeHot(state, body);
  } else {
    bench::TimeCold(state, body);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(job.src.size()));
}

const int kRegistered = [] {
  static const std::vector<bench::Peer> peers = bench::Peers();
  for (const bench::Peer& p : peers) {
    benchmark::RegisterBenchmark(p.name.c_str(), Time, &p)
        ->Unit(p.hot ? benchmark::kNanosecond : benchmark::kMicrosecond);
  }
  return 0;
}();

}  // namespace
