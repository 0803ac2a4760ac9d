// The shared workloads (workloads.h) through the public entry, as a caller
// makes them: W1..W10, T1 and the reductions by two of the size series.
#include <cstdint>
#include <string>
#include <vector>

#include "travex.h"
#include "workloads.h"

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

void Call(benchmark::State& state, Side in, Side out, uint32_t mode, uint32_t flags, bool cold) {
  const std::vector<uint8_t> src = bench::Noise(in.Size(), 1);
  std::vector<uint8_t> dst = bench::Noise(out.Size(), 2);
  auto body = [&] {
    const int32_t ok = Travex(mode, in.code, src.data(), in.width * in.bytes, in.width, in.height,
                              out.code, dst.data(), out.width * out.bytes, out.width, out.height,
                              nullptr, flags, nullptr, nullptr);
    if (!ok) state.SkipWithError("call refused");
  };
  if (cold) {
    bench::TimeCold(state, body);
  } else {
    bench::TimeHot(state, body);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.Size()));
}

Side Bgra(int32_t w, int32_t h) { return {FOURCC_BGRA, w, h, 4, false}; }

const int kRegistered = [] {
  using bench::kT1;
  auto add = [](const std::string& name, Side in, Side out, uint32_t mode, uint32_t flags,
                bool cold = true) {
    benchmark::RegisterBenchmark(name.c_str(), Call, in, out, mode, flags, cold)
        ->Unit(cold ? benchmark::kMicrosecond : benchmark::kNanosecond);
  };
  add(bench::kW1, Bgra(1920, 1080), Bgra(1280, 720), 0, FILTER_LINEAR);
  add(bench::kW2, Bgra(1920, 1080), Bgra(480, 270), 0, FILTER_SMOOTH);
  add(bench::kW3, {FOURCC_I420, 1920, 1080, 1, true}, {FOURCC_I420, 1280, 720, 1, true}, 0,
      FILTER_LINEAR);
  add(bench::kW4, {FOURCC_BGR3, 720, 576, 3, false}, {FOURCC_YUYV, 352, 288, 2, false}, 0,
      FILTER_SMOOTH);
  add(bench::kW5, {FOURCC_YUYV, 1920, 1080, 2, false}, Bgra(1920, 1080), 0, FILTER_LINEAR);
  add(bench::kW6, Bgra(1920, 1080), {FOURCC_YUYV, 1920, 1080, 2, false}, 0, FILTER_LINEAR);
  add(bench::kW7, {FOURCC_GRAY, 640, 480, 1, false}, {FOURCC_GRAY, 1920, 1440, 1, false}, 0,
      FILTER_LINEAR);
  add(bench::kW8, Bgra(1920, 1080), {FOURCC_G565, 1920, 1080, 2, false}, 0, FILTER_LINEAR);
  add(bench::kW9, Bgra(1920, 1080), Bgra(1920, 1080), MODE_BLEND_OVER, FILTER_LINEAR);
  add(bench::kW10, Bgra(3840, 2160), Bgra(1920, 1080), 0, FILTER_LINEAR);
  add(kT1, Bgra(16, 16), Bgra(8, 8), 0, FILTER_LINEAR, false);
  for (const bench::SeriesSize& s : bench::kSeries) {
    add(s.name, Bgra(s.width, s.height), Bgra(s.width / 2, s.height / 2), 0, FILTER_LINEAR);
  }
  return 0;
}();

}  // namespace
