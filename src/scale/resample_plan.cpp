#include "scale/resample_plan.h"

#include <algorithm>
#include <cstring>

namespace travex {

bool BuildResamplePlan(const SampleEntry* table, int32_t count, int32_t srcBytes, int32_t midBytes,
                       int32_t srcWidth, ResampleChunk* room, ResamplePlan* plan) {
  const int64_t bytes = int64_t{count} * midBytes;
  const int64_t rowBytes = int64_t{srcWidth} * srcBytes;
  const int32_t chunks = static_cast<int32_t>((bytes + kChunkBytes - 1) / kChunkBytes);
  const bool windowsInRow = rowBytes >= 16;
  // The factors and bases follow the chunks in the room.
  int8_t* factors = reinterpret_cast<int8_t*>(room + chunks);
  int32_t* bases = reinterpret_cast<int32_t*>(factors + 64 * static_cast<size_t>(chunks));
  bool unitFactors = true, evenWeights = true;
  for (int32_t k = 0; k < chunks; ++k) {
    ResampleChunk& c = room[k];
    c = ResampleChunk{};
    int8_t* factor = factors + 64 * static_cast<size_t>(k);
    std::fill(factor, factor + 64, int8_t{0});
    int32_t* base = bases + 4 * static_cast<size_t>(k);
    std::fill(base, base + 4, 0);
    for (int32_t run = 0; run < 4; ++run) {
      // The first source byte (a) of each output byte of the run.
      const int64_t first = int64_t{k} * kChunkBytes + run * 8;
      int64_t at[8];
      uint32_t weight[8];
      int32_t n = 0;
      int64_t lo = INT64_MAX, hi = INT64_MIN;
      for (int64_t o = first; o < bytes && n < 8; ++o, ++n) {
        const SampleEntry& e = table[o / midBytes];
        at[n] = int64_t{e.offset} * srcBytes + o % midBytes;
        weight[n] = e.weight;
        lo = std::min(lo, at[n]);
        hi = std::max(hi, at[n]);
      }
      if (n == 0) continue;  // past the row's end: window 0, weight 0
      if (hi + srcBytes - lo > 15) return false;
      // A window that would pass the row's end moves back to end with it;
      // it still holds every sample of the run.
      const int64_t start = windowsInRow ? std::min(lo, rowBytes - 16) : lo;
      base[run] = static_cast<int32_t>(start);
      const int32_t slot = RunSlot(run);
      for (int32_t j = 0; j < n; ++j) {
        const int32_t lane = slot * 8 + j;
        const uint8_t a = static_cast<uint8_t>(at[j] - start);
        const uint8_t b = static_cast<uint8_t>(a + srcBytes);
        const uint32_t w = weight[j];
        const bool flip = w > 32768;
        c.take[2 * lane] = flip ? b : a;
        c.take[2 * lane + 1] = flip ? a : b;
        c.weight[lane] = static_cast<int16_t>(w == 32768 ? 16384
                                              : flip     ? 65536 - std::min<uint32_t>(w, 65536)
                                                         : w);
        evenWeights = evenWeights && (c.weight[lane] & 1) == 0;
        const int8_t f = w == 32768 ? 2 : 1;
        factor[2 * lane] = static_cast<int8_t>(-f);
        factor[2 * lane + 1] = f;
        unitFactors = unitFactors && f == 1;
      }
    }
  }
  plan->chunks = room;
  plan->factors = factors;
  plan->bases = bases;
  plan->bytes = static_cast<int32_t>(bytes);
  plan->windowsInRow = windowsInRow;
  plan->unitFactors = unitFactors;
  plan->evenWeights = evenWeights;
  FindSteadyChunks(plan);
  return true;
}

namespace {

bool SameChunk(const ResamplePlan& plan, int32_t a, int32_t b) {
  const int8_t* fa = plan.factors + 64 * static_cast<size_t>(a);
  const int8_t* fb = plan.factors + 64 * static_cast<size_t>(b);
  return std::memcmp(&plan.chunks[a], &plan.chunks[b], sizeof(ResampleChunk)) == 0 &&
         std::memcmp(fa, fb, 64) == 0;
}

// True when each window of chunk k lies stride bytes after that of k - 1.
bool Advances(const ResamplePlan& plan, int32_t k, int32_t stride) {
  const int32_t* b = plan.bases + 4 * static_cast<size_t>(k);
  for (int32_t r = 0; r < 4; ++r) {
    if (b[r] - b[r - 4] != stride) return false;
  }
  return true;
}

}  // namespace

void FindSteadyChunks(ResamplePlan* plan) {
  const int32_t chunks = (plan->bytes + kChunkBytes - 1) / kChunkBytes;
  plan->steadyFirst = plan->steadyEnd = plan->steadyStride = 0;
  for (int32_t first = 0; first < 2 && first + 1 < chunks; ++first) {
    const int32_t stride = plan->bases[4 * static_cast<size_t>(first) + 4] -
                           plan->bases[4 * static_cast<size_t>(first)];
    int32_t end = first + 1;
    while (end < chunks && Advances(*plan, end, stride) && SameChunk(*plan, first, end)) ++end;
    if (end - first > plan->steadyEnd - plan->steadyFirst) {
      plan->steadyFirst = first;
      plan->steadyEnd = end;
      plan->steadyStride = stride;
    }
  }
}

}  // namespace travex
