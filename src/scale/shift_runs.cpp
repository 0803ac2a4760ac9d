#include "scale/shift_runs.h"

#include <algorithm>

namespace travex {

bool BuildShiftRuns(const SampleEntry* table, int32_t count, int32_t srcWidth, void* room,
                    ShiftRuns* runs) {
  int16_t* weights = static_cast<int16_t*>(room);
  ShiftRun* list =
      reinterpret_cast<ShiftRun*>(weights + ((3 * static_cast<size_t>(count) + 1) & ~size_t{1}));
  const int32_t most = count / kShiftRunsMinPixels + 1;
  int32_t n = 0;
  for (int32_t p = 0; p < count; ++p) {
    int32_t offset = table[p].offset;
    uint32_t w = table[p].weight;
    // A whole weight takes the second sample: the first of the next entry.
    if (w >= kWeightScale) {
      ++offset;
      w = 0;
    }
    if ((w & 1) != 0) return false;
    const int32_t shift = 3 * (offset - p);
    if (n == 0 || list[n - 1].shift != shift) {
      if (n == most) return false;
      list[n++] = ShiftRun{3 * p, 0, shift, 0, 0};
    }
    const auto half = static_cast<int16_t>(w >> 1);
    weights[3 * p] = weights[3 * p + 1] = weights[3 * p + 2] = half;
  }
  const int32_t bytes = 3 * count, rowBytes = 3 * srcWidth;
  for (int32_t k = 0; k < n; ++k) {
    ShiftRun& r = list[k];
    r.end = k + 1 < n ? list[k + 1].first : bytes;
    // The first byte past the room of a step of 32 bytes (reading 35
    // source bytes) and of one of 16 (reading 19).
    const int32_t room = std::min(bytes, rowBytes - r.shift - 3);
    r.wide = std::min(r.end - 16, room - 31);
    r.narrow = std::min(r.end, room - 15);
  }
  *runs = ShiftRuns{weights, list, n, bytes, rowBytes};
  return true;
}

}  // namespace travex
