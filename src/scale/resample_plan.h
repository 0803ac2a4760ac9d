// Linear resampling of packed rows through a per-call plan: the output row
// in chunks of 32 bytes, each made of four runs of 8 bytes, and each run
// reading its samples from one window of 16 source bytes. The plan is built
// once per call from the horizontal table, already in the form the vector
// rows use: byte shuffles of the windows, 16-bit weights and byte factors,
// so that a vector row loads them and never rearranges them.
#ifndef TRAVEX_SCALE_RESAMPLE_PLAN_H
#define TRAVEX_SCALE_RESAMPLE_PLAN_H

#include <cstddef>
#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

// Thirty-two output bytes, runs 0 to 3 of 8 bytes each. Run r reads the
// window of 16 source bytes at the plan's base 4k + r (k the chunk); its
// lanes are stored in slot RunSlot(r), so that slots 0 and 1 (runs 0 and
// 2) and slots 2 and 3 (runs 1 and 3) each fill one 32-byte vector, and a
// pack of the two vectors puts the runs back in order.
//
// Lane j of slot s (s * 8 + j, output byte j of its run) is
//   L + ((d * weight + 32768) >> 16),  d = f0 * L + f1 * H,
// L and H being window bytes take[2 * lane] and take[2 * lane + 1], and f0,
// f1 the plan's factors 2 * lane and 2 * lane + 1 of the chunk. A table
// entry (a, b, w) becomes, with every weight below 32768 so that it reads
// as a positive 16-bit number:
//   w <  32768: L = a, H = b, weight w,          factors (-1, 1)
//   w == 32768: L = a, H = b, weight 16384,      factors (-2, 2)
//   w >  32768: L = b, H = a, weight 65536 - w,  factors (-1, 1)
// which are the same bytes: a + ((d * w + 32768) >> 16) equals
// b + ((-d * (65536 - w) + 32768) >> 16) for every d, and 2d * 16384 is
// d * 32768. Lanes past the row's end take byte 0 of their window by
// weight 0 and factors (0, 0).
struct ResampleChunk {
  uint8_t take[64];
  int16_t weight[32];
};
static_assert(sizeof(ResampleChunk) == 128, "chunks keep the 32-byte grid");

constexpr int32_t kChunkBytes = 32;

// Vector rows keep a steady run's chunk in registers from this many chunks
// on; a shorter run costs more to set up than it saves, and goes chunk by
// chunk.
constexpr int32_t kSteadyRunAtLeast = 4;

// Slot of run r (0 .. 3) in a chunk: runs 0, 2, 1, 3 in that order.
constexpr int32_t RunSlot(int32_t r) { return ((r & 1) << 1) | (r >> 1); }

struct ResamplePlan {
  const ResampleChunk* chunks;  // one per 32 output bytes
  const int8_t* factors;        // 64 per chunk
  const int32_t* bases;         // 4 per chunk: the source byte of each window
  int32_t bytes;                // output bytes: working width times cached pixel bytes
  // Every window lies inside the source row (a row of at least 16 bytes),
  // so vector rows may load them all.
  bool windowsInRow;
  // No weight is 32768, so that every factor pair of a lane in the row is
  // (-1, 1).
  bool unitFactors;
  // Every weight of the plan is even, so that (d * weight + 32768) >> 16 is
  // the rounded high half of 2 * d * (weight / 2), one rounding multiply.
  bool evenWeights;
  // The four runs of every whole chunk read one window (its four bases
  // equal), as in enlargements, where 32 output bytes take at most 16
  // source bytes: vector rows load it once. (The last, partial chunk may
  // read four.)
  bool oneWindow;
  // Chunks steadyFirst .. steadyEnd - 1 (none when equal) are the same
  // chunk, their shuffles, weights and factors those of chunk steadyFirst,
  // and each window lies steadyStride source bytes after the one of the
  // chunk before: a ratio whose output and source periods meet at every
  // chunk, such as 3:2. Vector rows keep that chunk in registers.
  int32_t steadyFirst;
  int32_t steadyEnd;
  int32_t steadyStride;
};

// Chunks first .. end - 1 (none when first equals end), each known to be
// the same as the chunk before it with every window moved shift source
// bytes on.
struct CopyRun {
  int32_t first = 0;
  int32_t end = 0;
  int32_t shift = 0;
};

// Fills in the steady run of a plan whose chunks, factors and bases are
// built: the longest run of equal chunks from chunk 0 or 1 (chunk 0 may
// differ at a clamped left edge). The chunks of copies are not compared.
void FindSteadyChunks(ResamplePlan* plan, CopyRun copies = CopyRun{});

// Room for the plan of count table entries, in ResampleChunk records: the
// chunks, then their factors and bases.
inline size_t ResampleChunkCount(int32_t count, int32_t midBytes) {
  const size_t chunks = (static_cast<size_t>(count) * midBytes + kChunkBytes - 1) / kChunkBytes;
  return chunks + (chunks + 1) / 2 + (chunks + 7) / 8;
}

// Builds the plan of a linear table for rows of srcWidth pixels of srcBytes
// bytes into pixels of the first midBytes bytes, into ResampleChunkCount
// chunks at room; every offset of the table names a pixel of the row. False
// when some run's samples do not fit one window (then the table is read as
// it is). Each whole chunk whose samples all fit one window reads them
// from the lowest of its runs' windows, up to the first chunk that does
// not. Chunks that repeat an earlier one with their windows moved (a
// table whose entries repeat with their offsets moved, as at 3:2 or 1:2)
// are copied, not built again.
bool BuildResamplePlan(const SampleEntry* table, int32_t count, int32_t srcBytes, int32_t midBytes,
                       int32_t srcWidth, ResampleChunk* room, ResamplePlan* plan);

// Output byte o of a planned row.
inline uint8_t PlannedByte(const ResamplePlan& plan, const uint8_t* src, int32_t o) {
  const int32_t k = o / kChunkBytes;
  const ResampleChunk& c = plan.chunks[k];
  const int8_t* f = plan.factors + 64 * static_cast<size_t>(k);
  const int32_t run = (o >> 3) & 3;
  const int32_t lane = RunSlot(run) * 8 + (o & 7);
  const uint8_t* window = src + plan.bases[4 * static_cast<size_t>(k) + run];
  const int32_t l = window[c.take[2 * lane]];
  const int32_t h = window[c.take[2 * lane + 1]];
  const int32_t d = f[2 * lane] * l + f[2 * lane + 1] * h;
  return static_cast<uint8_t>(l + ((d * c.weight[lane] + 32768) >> 16));
}

// The plain row.
inline void ResamplePlanned(const ResamplePlan& plan, const uint8_t* src, uint8_t* out) {
  for (int32_t o = 0; o < plan.bytes; ++o) out[o] = PlannedByte(plan, src, o);
}

}  // namespace travex

#endif
