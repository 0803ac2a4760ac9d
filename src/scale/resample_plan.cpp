#include "scale/resample_plan.h"

#include <algorithm>
#include <cstring>

namespace travex {

namespace {

// What the build needs to know of the row, the same for every chunk.
struct RowShape {
  const SampleEntry* table;
  int32_t bytes;     // output bytes
  int32_t srcBytes;  // source pixel bytes
  int32_t rowBytes;  // source row bytes
  bool windowsInRow;
};

// What the chunks built so far hold: the weights' low bits, and whether a
// weight was 32768.
struct Seen {
  int32_t oddWeights = 0;
  bool halfWeights = false;
};

// Chunk k from the table, for kMid cached bytes per pixel (mid when kMid is
// 0). The chunk, its factors and bases are written in full where the row
// covers them; lanes past its end keep what they hold. False when some
// run's samples do not fit one window.
template <int32_t kMid>
bool BuildChunk(const RowShape& row, int32_t mid, int32_t k, ResampleChunk* c, int8_t* factor,
                int32_t* base, Seen* seen) {
  if (kMid != 0) mid = kMid;
  const int32_t srcBytes = row.srcBytes;
  for (int32_t run = 0; run < 4; ++run) {
    const int32_t first = k * kChunkBytes + run * 8;
    if (first >= row.bytes) break;  // past the row's end: window 0, weight 0
    const int32_t n = std::min(8, row.bytes - first);
    // The first source byte (a) of each output byte of the run, and its
    // weight, walking the entries byte by byte.
    int32_t i = first / mid;
    int32_t ch = first - i * mid;
    int32_t at[8];
    uint32_t weight[8];
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (int32_t j = 0; j < n; ++j) {
      const SampleEntry& e = row.table[i];
      at[j] = int32_t{e.offset} * srcBytes + ch;
      weight[j] = e.weight;
      lo = std::min(lo, at[j]);
      hi = std::max(hi, at[j]);
      if (++ch == mid) {
        ch = 0;
        ++i;
      }
    }
    if (hi + srcBytes - lo > 15) return false;
    // A window that would pass the row's end moves back to end with it;
    // it still holds every sample of the run.
    const int32_t start = row.windowsInRow ? std::min(lo, row.rowBytes - 16) : lo;
    base[run] = start;
    const int32_t slot = RunSlot(run);
    for (int32_t j = 0; j < n; ++j) {
      const int32_t lane = slot * 8 + j;
      const uint8_t a = static_cast<uint8_t>(at[j] - start);
      const uint8_t b = static_cast<uint8_t>(a + srcBytes);
      const uint32_t w = weight[j];
      const bool flip = w > 32768;
      const bool half = w == 32768;
      c->take[2 * lane] = flip ? b : a;
      c->take[2 * lane + 1] = flip ? a : b;
      const int32_t planned = half   ? 16384
                              : flip ? 65536 - static_cast<int32_t>(std::min<uint32_t>(w, 65536))
                                     : static_cast<int32_t>(w);
      c->weight[lane] = static_cast<int16_t>(planned);
      seen->oddWeights |= planned;
      seen->halfWeights |= half;
      const int8_t f = half ? 2 : 1;
      factor[2 * lane] = static_cast<int8_t>(-f);
      factor[2 * lane + 1] = f;
    }
  }
  return true;
}

// Where the table repeats, a chunk is the chunk period chunks before it
// with its windows moved: the same weights at the same byte phase, every
// offset moved by the same number of samples. Copies chunk k so from chunk
// k - period, whose entries lie span entries before, when its entries
// show that, its windows move with them (none held back at the row's end,
// before or after), and the chunk is whole; false otherwise.
bool CopyChunk(const RowShape& row, int32_t mid, int32_t period, int32_t span, int32_t k,
               ResampleChunk* chunks, int8_t* factors, int32_t* bases) {
  if ((k + 1) * kChunkBytes > row.bytes) return false;
  const SampleEntry* e = row.table + k * kChunkBytes / mid;
  const SampleEntry* const end = row.table + ((k + 1) * kChunkBytes - 1) / mid + 1;
  const int32_t moved = int32_t{e->offset} - e[-span].offset;
  for (; e < end; ++e) {
    if (e->weight != e[-span].weight || int32_t{e->offset} - e[-span].offset != moved) return false;
  }
  const int32_t shift = moved * row.srcBytes;
  const int32_t* from = bases + 4 * static_cast<size_t>(k - period);
  if (row.windowsInRow && shift != 0) {
    // A window below the last place a window can start is where its run
    // starts; it moves with its samples while it stays at or below.
    const int32_t last = row.rowBytes - 16;
    for (int32_t r = 0; r < 4; ++r) {
      if (from[r] >= last || from[r] + shift > last) return false;
    }
  }
  chunks[k] = chunks[k - period];
  std::memcpy(factors + 64 * static_cast<size_t>(k), factors + 64 * static_cast<size_t>(k - period),
              64);
  int32_t* to = bases + 4 * static_cast<size_t>(k);
  for (int32_t r = 0; r < 4; ++r) to[r] = from[r] + shift;
  return true;
}

template <int32_t kMid>
bool BuildChunks(const RowShape& row, int32_t mid, int32_t chunks, ResampleChunk* room,
                 int8_t* factors, int32_t* bases, Seen* seen) {
  if (kMid != 0) mid = kMid;
  // The chunks that meet the pixels at the same byte phase, and the
  // entries between them.
  int32_t period = mid;
  for (int32_t g = kChunkBytes; g != 0;) {
    const int32_t t = period % g;
    period = g;
    g = t;
  }
  period = mid / period;
  const int32_t span = period * kChunkBytes / mid;
  for (int32_t k = 0; k < chunks; ++k) {
    int8_t* factor = factors + 64 * static_cast<size_t>(k);
    int32_t* base = bases + 4 * static_cast<size_t>(k);
    if (k >= period && CopyChunk(row, mid, period, span, k, room, factors, bases)) continue;
    if ((k + 1) * kChunkBytes > row.bytes) {
      room[k] = ResampleChunk{};
      std::fill(factor, factor + 64, int8_t{0});
      std::fill(base, base + 4, 0);
    }
    if (!BuildChunk<kMid>(row, mid, k, room + k, factor, base, seen)) return false;
  }
  return true;
}

}  // namespace

bool BuildResamplePlan(const SampleEntry* table, int32_t count, int32_t srcBytes, int32_t midBytes,
                       int32_t srcWidth, ResampleChunk* room, ResamplePlan* plan) {
  const int64_t bytes = int64_t{count} * midBytes;
  const int64_t rowBytes = int64_t{srcWidth} * srcBytes;
  const int32_t chunks = static_cast<int32_t>((bytes + kChunkBytes - 1) / kChunkBytes);
  const RowShape row{table, static_cast<int32_t>(bytes), srcBytes, static_cast<int32_t>(rowBytes),
                     rowBytes >= 16};
  // The factors and bases follow the chunks in the room.
  int8_t* factors = reinterpret_cast<int8_t*>(room + chunks);
  int32_t* bases = reinterpret_cast<int32_t*>(factors + 64 * static_cast<size_t>(chunks));
  Seen seen;
  bool built;
  switch (midBytes) {
    case 1:
      built = BuildChunks<1>(row, midBytes, chunks, room, factors, bases, &seen);
      break;
    case 3:
      built = BuildChunks<3>(row, midBytes, chunks, room, factors, bases, &seen);
      break;
    case 4:
      built = BuildChunks<4>(row, midBytes, chunks, room, factors, bases, &seen);
      break;
    default:
      built = BuildChunks<0>(row, midBytes, chunks, room, factors, bases, &seen);
      break;
  }
  if (!built) return false;
  plan->chunks = room;
  plan->factors = factors;
  plan->bases = bases;
  plan->bytes = row.bytes;
  plan->windowsInRow = row.windowsInRow;
  plan->unitFactors = !seen.halfWeights;
  plan->evenWeights = (seen.oddWeights & 1) == 0;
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
