// Linear resampling of packed rows through a per-call plan: the output row
// in chunks of 8 bytes, each chunk reading its samples from one window of 16
// source bytes. The plan is built once per call from the horizontal table;
// vector rows then gather each chunk with byte shuffles of one load instead
// of a load per sample.
#ifndef TRAVEX_SCALE_RESAMPLE_PLAN_H
#define TRAVEX_SCALE_RESAMPLE_PLAN_H

#include <cstddef>
#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

// Eight output bytes: byte j is the blend of source bytes base + index[j]
// and base + index[j] + step by weight[j] (a table weight, 65536 stored as
// 65535, which blends bytes alike). index[j] + step is at most 15.
struct ResampleChunk {
  uint16_t weight[8];
  uint8_t index[8];
  int32_t base;
  int32_t unused;
};
static_assert(sizeof(ResampleChunk) == 32, "chunks are 32 bytes");

struct ResamplePlan {
  const ResampleChunk* chunks;  // (bytes + 7) / 8 of them
  int32_t bytes;                // output bytes: working width times cached pixel bytes
  int32_t step;                 // source bytes from a sample to the next
  // Whole chunks whose 16-byte windows lie inside the source row, so that a
  // vector row may load them: chunks vectorBegin .. vectorEnd - 1.
  int32_t vectorBegin;
  int32_t vectorEnd;
};

// Chunks of a plan for count table entries.
inline size_t ResampleChunkCount(int32_t count, int32_t midBytes) {
  return (static_cast<size_t>(count) * midBytes + 7) / 8;
}

// Builds the plan of a linear table for rows of srcWidth pixels of srcBytes
// bytes into pixels of the first midBytes bytes, into ResampleChunkCount
// chunks at room. False when some chunk's samples do not fit one window
// (then the table is read as it is).
bool BuildResamplePlan(const SampleEntry* table, int32_t count, int32_t srcBytes, int32_t midBytes,
                       int32_t srcWidth, ResampleChunk* room, ResamplePlan* plan);

// Output bytes from .. to - 1 of the planned row, byte by byte: the plain
// row, and the part vector rows leave.
inline void ResamplePlannedBytes(const ResamplePlan& plan, const uint8_t* src, uint8_t* out,
                                 int32_t from, int32_t to) {
  for (int32_t o = from; o < to; ++o) {
    const ResampleChunk& c = plan.chunks[o >> 3];
    const uint8_t* a = src + c.base + c.index[o & 7];
    const int32_t d = static_cast<int32_t>(a[plan.step]) - static_cast<int32_t>(a[0]);
    out[o] = static_cast<uint8_t>(a[0] + ((d * c.weight[o & 7] + 32768) >> 16));
  }
}

inline void ResamplePlanned(const ResamplePlan& plan, const uint8_t* src, uint8_t* out) {
  ResamplePlannedBytes(plan, src, out, 0, plan.bytes);
}

}  // namespace travex

#endif
