#include "scale/resample_plan.h"

#include <algorithm>

namespace travex {

bool BuildResamplePlan(const SampleEntry* table, int32_t count, int32_t srcBytes, int32_t midBytes,
                       int32_t srcWidth, ResampleChunk* room, ResamplePlan* plan) {
  const int64_t bytes = int64_t{count} * midBytes;
  const int64_t rowBytes = int64_t{srcWidth} * srcBytes;
  const int32_t chunks = static_cast<int32_t>(ResampleChunkCount(count, midBytes));
  int32_t vectorBegin = -1, vectorEnd = -1;
  for (int32_t k = 0; k < chunks; ++k) {
    // The source byte of each output byte of the chunk.
    int64_t at[8];
    uint16_t weight[8];
    int32_t n = 0;
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (int64_t o = int64_t{k} * 8; o < bytes && n < 8; ++o, ++n) {
      const SampleEntry& e = table[o / midBytes];
      at[n] = int64_t{e.offset} * srcBytes + o % midBytes;
      weight[n] = static_cast<uint16_t>(std::min<uint32_t>(e.weight, 65535));
      lo = std::min(lo, at[n]);
      hi = std::max(hi, at[n]);
    }
    if (hi + srcBytes - lo > 15) return false;
    ResampleChunk& c = room[k];
    c = ResampleChunk{};
    c.base = static_cast<int32_t>(lo);
    for (int32_t j = 0; j < n; ++j) {
      c.index[j] = static_cast<uint8_t>(at[j] - lo);
      c.weight[j] = weight[j];
    }
    // The first run of whole chunks whose windows fit the row.
    const bool vector = n == 8 && lo + 16 <= rowBytes;
    if (vector && vectorBegin < 0) vectorBegin = k;
    if (vector && vectorEnd == k) vectorEnd = k + 1;
    if (vector && vectorBegin == k) vectorEnd = k + 1;
  }
  plan->chunks = room;
  plan->bytes = static_cast<int32_t>(bytes);
  plan->step = srcBytes;
  plan->vectorBegin = vectorBegin < 0 ? 0 : vectorBegin;
  plan->vectorEnd = vectorBegin < 0 ? 0 : vectorEnd;
  return true;
}

}  // namespace travex
