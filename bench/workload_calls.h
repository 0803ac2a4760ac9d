// The shared workloads W1..W10 and T1 as travex calls: the frames on each
// side and the mode and flags words. travex_bench times them and
// travex_workload_runs runs them for the instruction counter, so both take
// them from here.
#ifndef TRAVEX_BENCH_WORKLOAD_CALLS_H
#define TRAVEX_BENCH_WORKLOAD_CALLS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "travex.h"

namespace bench {

struct Side {
  TravexFourCC code;
  int32_t width, height;
  int32_t bytes;  // bytes per pixel of the first plane
  bool planar;    // three 4:2:0 planes
  size_t Size() const {
    const size_t plane = static_cast<size_t>(width) * bytes * height;
    return planar ? plane + 2 * (static_cast<size_t>(width + 1) / 2) * ((height + 1) / 2) : plane;
  }
};

struct Workload {
  const char* name;  // the label both benchmarks and compare.py join by
  Side in, out;
  uint32_t mode, flags;
  bool hot;  // a tiny frame called over and over, everything in cache
};

constexpr Side Bgra(int32_t w, int32_t h) { return {TRAVEX_FOURCC_BGRA, w, h, 4, false}; }

constexpr Workload kWorkloads[] = {
    {"W1", Bgra(1920, 1080), Bgra(1280, 720), 0, TRAVEX_FILTER_LINEAR, false},
    {"W2", Bgra(1920, 1080), Bgra(480, 270), 0, TRAVEX_FILTER_SMOOTH, false},
    {"W3",
     {TRAVEX_FOURCC_I420, 1920, 1080, 1, true},
     {TRAVEX_FOURCC_I420, 1280, 720, 1, true},
     0,
     TRAVEX_FILTER_LINEAR,
     false},
    {"W4",
     {TRAVEX_FOURCC_BGR3, 720, 576, 3, false},
     {TRAVEX_FOURCC_YUYV, 352, 288, 2, false},
     0,
     TRAVEX_FILTER_SMOOTH,
     false},
    {"W5",
     {TRAVEX_FOURCC_YUYV, 1920, 1080, 2, false},
     Bgra(1920, 1080),
     0,
     TRAVEX_FILTER_LINEAR,
     false},
    {"W6",
     Bgra(1920, 1080),
     {TRAVEX_FOURCC_YUYV, 1920, 1080, 2, false},
     0,
     TRAVEX_FILTER_LINEAR,
     false},
    {"W7",
     {TRAVEX_FOURCC_GRAY, 640, 480, 1, false},
     {TRAVEX_FOURCC_GRAY, 1920, 1440, 1, false},
     0,
     TRAVEX_FILTER_LINEAR,
     false},
    {"W8",
     Bgra(1920, 1080),
     {TRAVEX_FOURCC_G565, 1920, 1080, 2, false},
     0,
     TRAVEX_FILTER_LINEAR,
     false},
    {"W9", Bgra(1920, 1080), Bgra(1920, 1080), TRAVEX_MODE_BLEND_OVER, TRAVEX_FILTER_LINEAR, false},
    {"W10", Bgra(3840, 2160), Bgra(1920, 1080), 0, TRAVEX_FILTER_LINEAR, false},
    {"T1", Bgra(16, 16), Bgra(8, 8), 0, TRAVEX_FILTER_LINEAR, true},
};

// Frame sizes of the reductions by two, from 640x360 to 7680x4320 sources:
// cost per source megapixel should stay flat across them.
struct SeriesSize {
  const char* name;
  int32_t width, height;
};
constexpr SeriesSize kSeries[] = {
    {"S360", 640, 360}, {"S1080", 1920, 1080}, {"S2160", 3840, 2160}, {"S4320", 7680, 4320}};

// The strong-reduction sweep: a BGRA 1920x1080 frame reduced to each width
// (16:9 heights) with each filter, R<width>_<filter>. The time per frame
// should never rise as the destination shrinks.
constexpr int32_t kSweepWidths[] = {1280, 960, 640, 480, 320, 240, 160, 80};
struct SweepFilter {
  const char* name;
  uint32_t flags;
};
constexpr SweepFilter kSweepFilters[] = {{"point", TRAVEX_FILTER_POINT},
                                         {"linear", TRAVEX_FILTER_LINEAR},
                                         {"smooth", TRAVEX_FILTER_SMOOTH}};

// Sweep workload `name` into *w (its name pointing into name); false when
// name is none.
inline bool SweepWorkload(const char* name, Workload* w) {
  for (const int32_t width : kSweepWidths) {
    for (const SweepFilter& f : kSweepFilters) {
      char want[32];
      std::snprintf(want, sizeof want, "R%d_%s", static_cast<int>(width), f.name);
      if (std::strcmp(want, name) == 0) {
        *w = {name, Bgra(1920, 1080), Bgra(width, width * 9 / 16), 0, f.flags, false};
        return true;
      }
    }
  }
  return false;
}

}  // namespace bench

#endif
