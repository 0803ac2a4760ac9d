// The shared workloads done by the peer libraries (libyuv, libswscale,
// OpenCV, zimg), each compiled in where its development package is
// installed: one job per <workload>/<library>_<method>, holding its frames.
// peer_bench times the jobs; peer_runs runs one for the instruction
// counter and for the quality check.
#ifndef TRAVEX_BENCH_PEER_CALLS_H
#define TRAVEX_BENCH_PEER_CALLS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "floor.h"

namespace bench {

struct PeerJob {
  Bytes src, dst;  // laid out as the workload's frames, tightly packed
  std::function<void(const uint8_t* src, uint8_t* dst)> run;
  void operator()() { run(src.data(), dst.data()); }
};

struct Peer {
  std::string name;  // <workload>/<library>_<method>
  bool hot;          // called over and over with everything in cache (T1)
  std::function<PeerJob()> make;
};

// Every peer compiled in. OpenCV is set to one thread first (the others
// start none); fails with a message when it keeps more.
std::vector<Peer> Peers();

}  // namespace bench

#endif
