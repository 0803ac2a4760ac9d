// One peer job (peer_calls.h) or the floor contender (floor.h) run a given
// number of times, for the instruction counter (callgrind; compare.py
// --instructions) and the quality check (quality.py). One call runs first,
// uncounted, so that the libraries' first-call work (symbol binding,
// processor detection, tables built once) stays out of the count; the
// counted calls are those inside CountedCalls.
//
//   peer_runs --list
//   peer_runs <workload>/<peer> <calls> [source.raw destination.raw]
//
// <peer> is a name peer_bench shows, or floor_cached / floor_streamed. With
// files, the source frame is read from the first (it must hold exactly the
// workload's source bytes) and the destination written to the second.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "peer_calls.h"
#include "raw_files.h"

namespace {

__attribute__((noinline)) void CountedCalls(const std::function<void()>& call, int calls) {
  for (int i = 0; i < calls; ++i) call();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<bench::Peer> peers = bench::Peers();
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const bench::Peer& p : peers) std::printf("%s\n", p.name.c_str());
    for (const bench::Workload& w : bench::kWorkloads) {
      std::printf("%s/floor_cached\n%s/floor_streamed\n", w.name, w.name);
    }
    return 0;
  }
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: %s --list | <workload>/<peer> <calls> [src.raw dst.raw]\n",
                 argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const int calls = std::atoi(argv[2]);
  const std::string id = name.substr(0, name.find('/'));
  const std::string method = name.substr(id.size() + (id.size() < name.size()));

  std::function<bench::PeerJob()> make;
  if (method == "floor_cached" || method == "floor_streamed") {
    for (const bench::Workload& w : bench::kWorkloads) {
      if (id != w.name) continue;
      const bench::Store store =
          method == "floor_cached" ? bench::Store::kCached : bench::Store::kStreamed;
      const bench::FloorWork work = bench::FloorOf(w);
      make = [work, store] {
        bench::PeerJob j{bench::Bytes(work.srcBytes, 1), bench::Bytes(work.dstBytes, 2), {}};
        j.run = [work, store](const uint8_t* s, uint8_t* d) {
          volatile uint64_t keep = bench::FloorCall(work, s, d, store);
          (void)keep;
        };
        return j;
      };
    }
  }
  for (const bench::Peer& p : peers) {
    if (p.name == name) make = p.make;
  }
  if (!make) {
    std::fprintf(stderr, "%s: no such peer here\n", name.c_str());
    return 2;
  }
  bench::PeerJob job = make();
  if (argc == 5 && !bench::ReadExactly(argv[3], job.src.data(), job.src.size())) {
    std::fprintf(stderr, "%s: not a source of %zu bytes\n", argv[3], job.src.size());
    return 1;
  }
  job();
  CountedCalls([&] { job(); }, calls);
  if (argc == 5 && !bench::WriteWhole(argv[4], job.dst.data(), job.dst.size())) {
    std::fprintf(stderr, "%s: cannot write\n", argv[4]);
    return 1;
  }
  return 0;
}
