// The shared workloads (W1..W10 and T1 of workloads.h) run a given number of
// times on the engine of one processor level, with nothing else around
// them: the program an instruction counter watches. count_instructions.py
// runs it under qemu-aarch64 with and without the calls and takes the
// difference, so the figure is the instructions of the calls alone.
//
//   travex_workload_runs <workload> <plain|sse2|avx2|neon> <calls>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "api/engine.h"
#include "cpu/cpu.h"
#include "travex.h"

namespace {

struct Side {
  FourCC code;
  int32_t width, height;
  int32_t bytes;  // bytes per pixel of the first plane
  bool planar;    // three 4:2:0 planes
  size_t Size() const {
    const size_t plane = static_cast<size_t>(width) * bytes * height;
    return planar ? plane + 2 * (static_cast<size_t>(width + 1) / 2) * ((height + 1) / 2) : plane;
  }
};

struct Workload {
  const char* name;
  Side in, out;
  uint32_t mode, flags;
};

constexpr Side Bgra(int32_t w, int32_t h) { return {FOURCC_BGRA, w, h, 4, false}; }

const Workload kWorkloads[] = {
    {"W1", Bgra(1920, 1080), Bgra(1280, 720), 0, FILTER_LINEAR},
    {"W2", Bgra(1920, 1080), Bgra(480, 270), 0, FILTER_SMOOTH},
    {"W3", {FOURCC_I420, 1920, 1080, 1, true}, {FOURCC_I420, 1280, 720, 1, true}, 0, FILTER_LINEAR},
    {"W4", {FOURCC_BGR3, 720, 576, 3, false}, {FOURCC_YUYV, 352, 288, 2, false}, 0, FILTER_SMOOTH},
    {"W5", {FOURCC_YUYV, 1920, 1080, 2, false}, Bgra(1920, 1080), 0, FILTER_LINEAR},
    {"W6", Bgra(1920, 1080), {FOURCC_YUYV, 1920, 1080, 2, false}, 0, FILTER_LINEAR},
    {"W7",
     {FOURCC_GRAY, 640, 480, 1, false},
     {FOURCC_GRAY, 1920, 1440, 1, false},
     0,
     FILTER_LINEAR},
    {"W8", Bgra(1920, 1080), {FOURCC_G565, 1920, 1080, 2, false}, 0, FILTER_LINEAR},
    {"W9", Bgra(1920, 1080), Bgra(1920, 1080), MODE_BLEND_OVER, FILTER_LINEAR},
    {"W10", Bgra(3840, 2160), Bgra(1920, 1080), 0, FILTER_LINEAR},
    {"T1", Bgra(16, 16), Bgra(8, 8), 0, FILTER_LINEAR},
};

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

}  // namespace

int main(int argc, char** argv) {
  travex::CpuLevel level = travex::kCpuScalar;
  if (argc != 4 || !LevelNamed(argv[2], &level)) {
    std::fprintf(stderr, "usage: %s <workload> <plain|sse2|avx2|neon> <calls>\n", argv[0]);
    return 2;
  }
  if (!travex::CpuRunsLevel(level)) {
    std::fprintf(stderr, "this processor does not run %s\n", argv[2]);
    return 2;
  }
  const Workload* w = nullptr;
  for (const Workload& k : kWorkloads) {
    if (std::strcmp(argv[1], k.name) == 0) w = &k;
  }
  if (!w) {
    std::fprintf(stderr, "no workload %s\n", argv[1]);
    return 2;
  }
  const int calls = std::atoi(argv[3]);
  const travex::Engine engine = travex::MakeEngine(level);
  const std::vector<uint8_t> src = Noise(w->in.Size(), 1);
  std::vector<uint8_t> dst = Noise(w->out.Size(), 2);
  for (int i = 0; i < calls; ++i) {
    const int32_t ok = travex::RunCall(
        engine, w->mode, w->in.code, src.data(), w->in.width * w->in.bytes, w->in.width,
        w->in.height, w->out.code, dst.data(), w->out.width * w->out.bytes, w->out.width,
        w->out.height, nullptr, w->flags, nullptr, nullptr);
    if (!ok) {
      std::fprintf(stderr, "call refused\n");
      return 1;
    }
  }
  return 0;
}
