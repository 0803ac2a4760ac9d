// The shared workloads (W1..W10 and T1 of workloads.h) run a given number of
// times on the engine of one processor level, with nothing else around
// them: the program an instruction counter watches. One call runs first,
// uncounted, then the counted calls inside CountedCalls: callgrind collects
// that function alone (compare.py --instructions), and count_instructions.py
// runs the program under qemu with and without the counted calls and takes
// the difference, so the figure is the instructions of the calls alone.
// With files, the source frame is read from the first (exactly the
// workload's source bytes) and the destination written to the second, for
// the quality check (quality.py).
//
//   travex_workload_runs <workload> <plain|sse2|avx2|neon> <calls> [src.raw dst.raw]
//
// <workload> is W1..W10, T1 or one of the sweep's R<width>_<filter>.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "api/engine.h"
#include "cpu/cpu.h"
#include "raw_files.h"
#include "travex.h"
#include "workload_calls.h"

namespace {

// Bytes that look random to the filters, made cheaply (the program's own
// instructions count once, in both runs alike).
std::vector<uint8_t> Noise(size_t n, uint64_t seed) {
  std::vector<uint8_t> v(n);
  uint64_t x = seed * 0x9E3779B97F4A7C15u + 1;
  for (size_t i = 0; i + 8 <= n; i += 8) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    std::memcpy(&v[i], &x, 8);
  }
  return v;
}

bool LevelNamed(const char* name, travex::CpuLevel* level) {
  const struct {
    const char* name;
    travex::CpuLevel level;
  } kLevels[] = {{"plain", travex::kCpuScalar},
                 {"sse2", travex::kCpuSse2},
                 {"avx2", travex::kCpuAvx2},
                 {"neon", travex::kCpuNeon}};
  for (const auto& l : kLevels) {
    if (std::strcmp(name, l.name) == 0) {
      *level = l.level;
      return true;
    }
  }
  return false;
}

__attribute__((noinline)) bool RunCalls(const travex::Engine& engine, const bench::Workload& w,
                                        const std::vector<uint8_t>& src, std::vector<uint8_t>& dst,
                                        int calls) {
  for (int i = 0; i < calls; ++i) {
    const int32_t ok =
        travex::RunCall(engine, w.mode, w.in.code, src.data(), w.in.width * w.in.bytes, w.in.width,
                        w.in.height, w.out.code, dst.data(), w.out.width * w.out.bytes, w.out.width,
                        w.out.height, nullptr, w.flags, nullptr, nullptr);
    if (!ok) return false;
  }
  return true;
}

// The calls an instruction counter counts: callgrind collects inside this
// function only.
__attribute__((noinline)) bool CountedCalls(const travex::Engine& engine, const bench::Workload& w,
                                            const std::vector<uint8_t>& src,
                                            std::vector<uint8_t>& dst, int calls) {
  return RunCalls(engine, w, src, dst, calls);
}

}  // namespace

int main(int argc, char** argv) {
  travex::CpuLevel level = travex::kCpuScalar;
  if ((argc != 4 && argc != 6) || !LevelNamed(argv[2], &level)) {
    std::fprintf(stderr, "usage: %s <workload> <plain|sse2|avx2|neon> <calls> [src dst]\n",
                 argv[0]);
    return 2;
  }
  if (!travex::CpuRunsLevel(level)) {
    std::fprintf(stderr, "this processor does not run %s\n", argv[2]);
    return 2;
  }
  const bench::Workload* w = nullptr;
  for (const bench::Workload& k : bench::kWorkloads) {
    if (std::strcmp(argv[1], k.name) == 0) w = &k;
  }
  bench::Workload sweep{};
  if (!w && bench::SweepWorkload(argv[1], &sweep)) w = &sweep;
  if (!w) {
    std::fprintf(stderr, "no workload %s\n", argv[1]);
    return 2;
  }
  const int calls = std::atoi(argv[3]);
  const travex::Engine engine = travex::MakeEngine(level);
  std::vector<uint8_t> src = Noise(w->in.Size(), 1);
  std::vector<uint8_t> dst = Noise(w->out.Size(), 2);
  if (argc == 6 && !bench::ReadExactly(argv[4], src.data(), src.size())) {
    std::fprintf(stderr, "%s: not a source of %zu bytes\n", argv[4], src.size());
    return 1;
  }
  if (!RunCalls(engine, *w, src, dst, 1) || !CountedCalls(engine, *w, src, dst, calls)) {
    std::fprintf(stderr, "call refused\n");
    return 1;
  }
  if (argc == 6 && !bench::WriteWhole(argv[5], dst.data(), dst.size())) {
    std::fprintf(stderr, "%s: cannot write\n", argv[5]);
    return 1;
  }
  return 0;
}
