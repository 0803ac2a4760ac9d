#include "scale/resample_plan.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

// The four lanes of channels j .. j + 3 of a pixel, one store each, from
// words of byte patterns: the same bytes in every byte order, as no sum or
// small multiple of them carries from one byte into the next.
struct LaneWords {
  uint64_t low, high, steps, unit, half;
  // Channels 0 .. 3 of a pixel at window byte 0, taking a first (straight)
  // or b first (flipped).
  uint64_t straight, flipped;
};

uint64_t Word(const uint8_t (&bytes)[8]) {
  uint64_t w;
  std::memcpy(&w, bytes, 8);
  return w;
}

LaneWords MakeLaneWords(int32_t srcBytes) {
  constexpr uint8_t kLow[8] = {1, 0, 1, 0, 1, 0, 1, 0};
  constexpr uint8_t kHigh[8] = {0, 1, 0, 1, 0, 1, 0, 1};
  constexpr uint8_t kSteps[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  constexpr uint8_t kUnit[8] = {0xFF, 1, 0xFF, 1, 0xFF, 1, 0xFF, 1};
  constexpr uint8_t kHalf[8] = {0xFE, 2, 0xFE, 2, 0xFE, 2, 0xFE, 2};
  LaneWords w{Word(kLow), Word(kHigh), Word(kSteps), Word(kUnit), Word(kHalf), 0, 0};
  w.straight = static_cast<uint64_t>(srcBytes) * w.high + w.steps;
  w.flipped = static_cast<uint64_t>(srcBytes) * w.low + w.steps;
  return w;
}

// A table entry in the plan's form: the source byte of channel 0 of its
// sample a. Where the pixel's width is known, the words of its four lanes
// from channel 0 on, their window bytes counted from the row's start (moved
// to the window's start by adding a multiple of the byte pairs: the words
// wrap, the bytes don't). Otherwise which of a and b its lanes take first,
// their weight, and whether it is a half (factors 2 instead of 1).
struct PixelForm {
  int32_t at;
  uint64_t takeWord, weightWord, factorWord;
  bool flip;
  bool half;
  uint16_t weight;
};

// The pieces of a run's build (BuildRun), inlined into it: apart, the
// calls cost a third more instructions of a plan build.
//
// The pixels and channels a run covers: from channel c0 of pixel q0 to
// channel c1 of pixel q1, and the source byte its window starts at.
struct RunCover {
  int32_t q0, q1, c0, c1;
  int32_t start;
};

// Finds the pixels and channels that output bytes from .. to of a chunk
// cover, and where their window starts, from the forms of the chunk's
// pixels (byte 0 being channel 0 of form[0], each pixel mid bytes). False
// when the run's samples do not fit one window of 16 bytes.
[[gnu::always_inline]] inline bool CoverRun(const RowShape& row, const PixelForm* form, int32_t mid,
                                            int32_t from, int32_t to, RunCover* cover) {
  const int32_t q0 = static_cast<int32_t>(static_cast<uint32_t>(from) / mid);
  const int32_t q1 = static_cast<int32_t>(static_cast<uint32_t>(to) / mid);
  const int32_t c0 = from - q0 * mid, c1 = to - q1 * mid;
  int32_t lo = form[q0].at + c0, hi = form[q1].at + c1;
  for (int32_t q = q0; q < q1; ++q) {
    lo = std::min(lo, form[q + 1].at);
    hi = std::max(hi, form[q].at + mid - 1);
  }
  if (hi + row.srcBytes - lo > 15) return false;
  // A window that would pass the row's end moves back to end with it; it
  // still holds every sample of the run.
  const int32_t start = row.windowsInRow ? std::min(lo, row.rowBytes - 16) : lo;
  *cover = RunCover{q0, q1, c0, c1, start};
  return true;
}

// Where a run's lanes go: its slot's shuffle bytes, weights and factors.
struct SlotLanes {
  uint8_t* take;
  int16_t* weight;
  int8_t* factors;
};

[[gnu::always_inline]] inline SlotLanes LanesOfRun(int32_t run, ResampleChunk* c, int8_t* factor) {
  const int32_t slot = RunSlot(run);
  return SlotLanes{c->take + 16 * slot, c->weight + 8 * slot, factor + 16 * slot};
}

// Writes the lanes of one pixel from lane on (own of them its own), its
// shuffle word moved by move: kPut lanes (four, or one for pixels of one
// byte) where lanes past its own may be written (they land under the next
// pixel's, or past the run's end where the run may spill), else only its
// own.
template <int32_t kPut>
[[gnu::always_inline]] inline void PutPixel(const SlotLanes& s, const PixelForm& f, int32_t lane,
                                            uint64_t move, int32_t own, bool spill) {
  const uint64_t t = f.takeWord + move;
  if (spill || own >= kPut) {
    std::memcpy(s.take + 2 * lane, &t, 2 * kPut);
    std::memcpy(s.weight + lane, &f.weightWord, 2 * kPut);
    std::memcpy(s.factors + 2 * lane, &f.factorWord, 2 * kPut);
    return;
  }
  uint8_t bytes[3][8];
  std::memcpy(bytes[0], &t, 8);
  std::memcpy(bytes[1], &f.weightWord, 8);
  std::memcpy(bytes[2], &f.factorWord, 8);
  uint8_t* const weightBytes = reinterpret_cast<uint8_t*>(s.weight + lane);
  for (int32_t i = 0; i < 2 * own; ++i) {
    s.take[2 * lane + i] = bytes[0][i];
    weightBytes[i] = bytes[1][i];
    s.factors[2 * lane + i] = static_cast<int8_t>(bytes[2][i]);
  }
}

// Writes the lanes of a run of pixels of kMid bytes from their words:
// pixel q0 from channel c0, the others from channel 0, their window bytes
// moved to the window's start by adding a multiple of the byte pairs (the
// words wrap, the bytes don't).
template <int32_t kMid>
[[gnu::always_inline]] inline void PutWordLanes(const LaneWords& words, const PixelForm* form,
                                                const RunCover& v, int32_t from, bool spill,
                                                const SlotLanes& s) {
  const uint64_t bytePairs = words.low + words.high;
  const uint64_t back = static_cast<uint64_t>(-static_cast<int64_t>(v.start)) * bytePairs;
  constexpr int32_t kPut = kMid == 1 ? 1 : 4;
  const uint64_t first = back + static_cast<uint64_t>(v.c0) * bytePairs;
  if (v.q0 == v.q1) {
    PutPixel<kPut>(s, form[v.q0], 0, first, v.c1 - v.c0 + 1, spill);
    return;
  }
  PutPixel<kPut>(s, form[v.q0], 0, first, kPut, spill);
  for (int32_t q = v.q0 + 1; q < v.q1; ++q)
    PutPixel<kPut>(s, form[q], q * kMid - from, back, kPut, spill);
  PutPixel<kPut>(s, form[v.q1], v.q1 * kMid - from, back, v.c1 + 1, spill);
}

// Writes the same lanes for pixels of any width, one lane at a time from
// each form's flip, weight and half.
[[gnu::always_inline]] inline void PutByteLanes(const RowShape& row, const PixelForm* form,
                                                const RunCover& v, int32_t mid, int32_t from,
                                                const SlotLanes& s) {
  for (int32_t q = v.q0; q <= v.q1; ++q) {
    const PixelForm& f = form[q];
    const int32_t channel = q == v.q0 ? v.c0 : 0;
    const int32_t lane = q * mid + channel - from;
    const int32_t lanes = (q == v.q1 ? v.c1 : mid - 1) - channel + 1;
    // Window byte of sample a of the lane's channel, and of sample b.
    const int32_t a = f.at + channel - v.start;
    const int32_t l = f.flip ? a + row.srcBytes : a;
    const int32_t h = f.flip ? a : a + row.srcBytes;
    const int8_t unit = f.half ? 2 : 1;
    for (int32_t j = 0; j < lanes; ++j) {
      s.take[2 * (lane + j)] = static_cast<uint8_t>(l + j);
      s.take[2 * (lane + j) + 1] = static_cast<uint8_t>(h + j);
      s.weight[lane + j] = static_cast<int16_t>(f.weight);
      s.factors[2 * (lane + j)] = static_cast<int8_t>(-unit);
      s.factors[2 * (lane + j) + 1] = unit;
    }
  }
}

// Builds one run of a chunk (number run, 0 to 3) from the forms of the
// chunk's pixels: its output bytes from .. to, byte 0 being channel 0 of
// form[0]. Its window goes to
// base[run], its lanes straight into its slot. Where the pixel's width is
// known (kMid), each pixel writes four lanes, those past the run's part of
// it landing under the next pixel's, or past the run's end where the run
// may spill. False when the run's samples do not fit one window. For a run
// of a whole chunk, kPhase (the channel of the chunk's byte 0 in its first
// pixel) and kRun give the run's place, and the run may spill unless it is
// in the last slot (the next slot is yet to be written).
template <int32_t kMid, int32_t kPhase = -1, int32_t kRun = 0>
bool BuildRun(const RowShape& row, const LaneWords& words, const PixelForm* form, int32_t mid,
              int32_t from, int32_t to, int32_t run, ResampleChunk* c, int8_t* factor,
              int32_t* base) {
  constexpr bool kWhole = kPhase >= 0;
  static_assert(!kWhole || kMid > 0, "whole chunks are of pixels of known width");
  if (kWhole) {
    mid = kMid;
    from = kPhase + 8 * kRun;
    to = from + 7;
    run = kRun;
  }
  RunCover cover;
  if (!CoverRun(row, form, mid, from, to, &cover)) return false;
  base[run] = cover.start;
  const SlotLanes lanes = LanesOfRun(run, c, factor);
  if (kMid != 0) {
    PutWordLanes<kMid != 0 ? kMid : 1>(words, form, cover, from, kWhole && RunSlot(kRun) < 3,
                                       lanes);
  } else {
    PutByteLanes(row, form, cover, mid, from, lanes);
  }
  return true;
}

// Makes the forms of the table's pixels p0 .. p0 + pixels - 1, noting their
// weights in seen. Where the pixel's width is known only the words are
// made.
template <bool kWords>
inline void FormPixels(const RowShape& row, const LaneWords& words, int32_t p0, int32_t pixels,
                       PixelForm* form, Seen* seen) {
  const int32_t srcBytes = row.srcBytes;
  const uint64_t bytePairs = words.low + words.high;
  int32_t odd = 0;
  bool halves = false;
  for (int32_t q = 0; q < pixels; ++q) {
    const SampleEntry& e = row.table[p0 + q];
    const uint32_t w = e.weight;
    const bool flip = w > 32768;
    const bool half = w == 32768;
    const uint32_t weight = half ? 16384 : flip ? 65536 - std::min<uint32_t>(w, 65536) : w;
    odd |= static_cast<int32_t>(weight);
    halves |= half;
    PixelForm& f = form[q];
    f.at = int32_t{e.offset} * srcBytes;
    if (kWords) {
      f.takeWord =
          static_cast<uint64_t>(f.at) * bytePairs + (flip ? words.flipped : words.straight);
      f.weightWord = weight * uint64_t{0x0001000100010001};
      f.factorWord = half ? words.half : words.unit;
    } else {
      f.flip = flip;
      f.half = half;
      f.weight = static_cast<uint16_t>(weight);
    }
  }
  seen->oddWeights |= odd;
  seen->halfWeights |= halves;
}

// Builds chunk k where it is whole, for pixels of kMid cached bytes, its
// byte 0 at channel kPhase of its first pixel: every run's pixels are known
// when it is compiled.
template <int32_t kMid, int32_t kPhase, int32_t... kSlots>
bool BuildWholeChunk(const RowShape& row, const LaneWords& words, int32_t k, ResampleChunk* c,
                     int8_t* factor, int32_t* base, Seen* seen,
                     std::integer_sequence<int32_t, kSlots...>) {
  constexpr int32_t kPixels = (kPhase + kChunkBytes - 1) / kMid + 1;
  PixelForm form[kPixels];
  FormPixels<true>(row, words, k * kChunkBytes / kMid, kPixels, form, seen);
  // Slot by slot, so that the lanes a run writes past its end land in the
  // next slot before it is written.
  return (
      BuildRun<kMid, kPhase, RunSlot(kSlots)>(row, words, form, kMid, 0, 0, 0, c, factor, base) &&
      ...);
}

// Builds chunk k from the table, for kMid cached bytes per pixel (mid when kMid is
// 0), a pixel at a time: every byte of a pixel shares its table entry. The
// chunk, its factors and bases are written in full where the row covers
// them; lanes past its end keep what they hold. False when some run's
// samples do not fit one window. (Every offset of the table names a pixel
// of the row, so every lane's bytes lie within a few windows of it.)
template <int32_t kMid>
bool BuildChunk(const RowShape& row, const LaneWords& words, int32_t mid, int32_t k,
                ResampleChunk* c, int8_t* factor, int32_t* base, Seen* seen) {
  static_assert(kMid <= 4, "a pixel's lanes are written four at a time");
  constexpr bool kWords = kMid != 0;
  if (kWords) mid = kMid;
  // The chunk's pixels: p0 and on, its byte 0 at channel phase of p0.
  const int32_t chunkFirst = k * kChunkBytes;
  const int32_t bytes = std::min(kChunkBytes, row.bytes - chunkFirst);
  const int32_t p0 = static_cast<int32_t>(static_cast<uint32_t>(chunkFirst) / mid);
  const int32_t phase = chunkFirst - p0 * mid;
  if (kWords && bytes == kChunkBytes) {
    constexpr auto kRuns = std::make_integer_sequence<int32_t, 4>{};
    constexpr int32_t kM = kWords ? kMid : 1;
    // Only 3-byte pixels start chunks at phases 1 and 2.
    constexpr int32_t kPhase1 = kM == 3 ? 1 : 0;
    constexpr int32_t kPhase2 = kM == 3 ? 2 : 0;
    switch (phase) {
      case 0:
        return BuildWholeChunk<kM, 0>(row, words, k, c, factor, base, seen, kRuns);
      case 1:
        return BuildWholeChunk<kM, kPhase1>(row, words, k, c, factor, base, seen, kRuns);
      default:
        return BuildWholeChunk<kM, kPhase2>(row, words, k, c, factor, base, seen, kRuns);
    }
  }
  const int32_t pixels = static_cast<int32_t>(static_cast<uint32_t>(phase + bytes - 1) / mid) + 1;
  PixelForm form[kChunkBytes + 2];
  FormPixels<kWords>(row, words, p0, pixels, form, seen);
  for (int32_t run = 0; run < 4; ++run) {
    const int32_t first = run * 8;
    if (first >= bytes) break;  // past the row's end: window 0, weight 0
    const int32_t last = std::min(first + 8, bytes) - 1;
    if (!BuildRun<kMid>(row, words, form, mid, phase + first, phase + last, run, c, factor, base)) {
      return false;
    }
  }
  return true;
}

// Where the table repeats, a chunk is the chunk period chunks before it
// with its windows moved: the same weights at the same byte phase, every
// offset moved by the same number of samples. Copies chunks k, k + 1, ...
// (whole chunks only, those below whole), each from the chunk period
// chunks before it, whose table entries lie span entries earlier, for as
// long as the entries repeat and the windows move with them (none held
// back at the row's end, in the copy or its original). Returns the number
// of chunks copied.
int32_t CopyChunks(const RowShape& row, int32_t mid, int32_t period, int32_t span, int32_t k,
                   int32_t whole, ResampleChunk* chunks, int8_t* factors, int32_t* bases) {
  const SampleEntry* const t = row.table;
  // Entries before next are known to repeat.
  int32_t next = k * kChunkBytes / mid;
  if (k >= whole || t[next].weight != t[next - span].weight) return 0;
  const int32_t moved = int32_t{t[next].offset} - t[next - span].offset;
  const int32_t shift = moved * row.srcBytes;
  // A window below the last place a window can start is where its run
  // starts; it moves with its samples while it stays at or below.
  const bool mayHoldBack = row.windowsInRow && shift != 0;
  const int32_t last = row.rowBytes - 16;
  int32_t j = k;
  for (; j < whole; ++j) {
    const int32_t end = ((j + 1) * kChunkBytes - 1) / mid + 1;
    uint32_t differs = 0;
    for (; next < end; ++next) {
      differs |= (t[next].weight ^ t[next - span].weight) |
                 static_cast<uint32_t>(int32_t{t[next].offset} - t[next - span].offset - moved);
    }
    if (differs != 0) break;
    const int32_t* from = bases + 4 * static_cast<size_t>(j - period);
    if (mayHoldBack) {
      const int32_t top = std::max(std::max(from[0], from[1]), std::max(from[2], from[3]));
      if (top >= last || top + shift > last) break;
    }
    chunks[j] = chunks[j - period];
    std::memcpy(factors + 64 * static_cast<size_t>(j),
                factors + 64 * static_cast<size_t>(j - period), 64);
    int32_t* to = bases + 4 * static_cast<size_t>(j);
    for (int32_t r = 0; r < 4; ++r) to[r] = from[r] + shift;
  }
  return j - k;
}

template <int32_t kMid>
bool BuildChunks(const RowShape& row, int32_t mid, int32_t chunks, ResampleChunk* room,
                 int8_t* factors, int32_t* bases, Seen* seen, CopyRun* copies) {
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
  const LaneWords words = MakeLaneWords(row.srcBytes);
  const int32_t whole = row.bytes / kChunkBytes;
  for (int32_t k = 0; k < chunks;) {
    // (Most tables that do not repeat show it in the chunk's first weight.)
    const int32_t e = k * kChunkBytes / mid;
    if (k >= period && k < whole && row.table[e].weight == row.table[e - span].weight) {
      const int32_t copied = CopyChunks(row, mid, period, span, k, whole, room, factors, bases);
      if (copied > 0) {
        // The first run of chunks each a copy of the one before.
        if (period == 1 && copies->first == copies->end) {
          *copies =
              CopyRun{k, k + copied,
                      bases[4 * static_cast<size_t>(k)] - bases[4 * static_cast<size_t>(k) - 4]};
        }
        k += copied;
        continue;
      }
    }
    int8_t* factor = factors + 64 * static_cast<size_t>(k);
    int32_t* base = bases + 4 * static_cast<size_t>(k);
    if (k >= whole) {
      room[k] = ResampleChunk{};
      std::fill(factor, factor + 64, int8_t{0});
      std::fill(base, base + 4, 0);
    }
    if (!BuildChunk<kMid>(row, words, mid, k, room + k, factor, base, seen)) return false;
    ++k;
  }
  return true;
}

// Moves the runs of whole chunks 0 .. whole - 1 to the window of the
// chunk's lowest base where all its samples fit one window (their shuffle
// bytes moved by as much), up to the first chunk where they do not. True
// when every whole chunk reads one window.
bool ShareWindows(ResampleChunk* chunks, int32_t* bases, int32_t whole) {
  for (int32_t k = 0; k < whole; ++k) {
    int32_t* const b = bases + 4 * static_cast<size_t>(k);
    const int32_t lo = std::min(std::min(b[0], b[1]), std::min(b[2], b[3]));
    if (std::max(std::max(b[0], b[1]), std::max(b[2], b[3])) - lo > 15) return false;
    uint8_t* const take = chunks[k].take;
    for (int32_t r = 0; r < 4; ++r) {
      const uint8_t* lanes = take + 16 * RunSlot(r);
      if (*std::max_element(lanes, lanes + 16) + b[r] - lo > 15) return false;
    }
    for (int32_t r = 0; r < 4; ++r) {
      uint8_t* lanes = take + 16 * RunSlot(r);
      const int32_t move = b[r] - lo;
      for (int32_t j = 0; j < 16; ++j) lanes[j] = static_cast<uint8_t>(lanes[j] + move);
      b[r] = lo;
    }
  }
  return whole > 0;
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
  CopyRun copies;
  bool built;
  switch (midBytes) {
    case 1:
      built = BuildChunks<1>(row, midBytes, chunks, room, factors, bases, &seen, &copies);
      break;
    case 3:
      built = BuildChunks<3>(row, midBytes, chunks, room, factors, bases, &seen, &copies);
      break;
    case 4:
      built = BuildChunks<4>(row, midBytes, chunks, room, factors, bases, &seen, &copies);
      break;
    default:
      built = BuildChunks<0>(row, midBytes, chunks, room, factors, bases, &seen, &copies);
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
  plan->oneWindow = ShareWindows(room, bases, row.bytes / kChunkBytes);
  FindSteadyChunks(plan, copies);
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

void FindSteadyChunks(ResamplePlan* plan, CopyRun copies) {
  const int32_t chunks = (plan->bytes + kChunkBytes - 1) / kChunkBytes;
  plan->steadyFirst = plan->steadyEnd = plan->steadyStride = 0;
  for (int32_t first = 0; first < 2 && first + 1 < chunks; ++first) {
    const int32_t stride = plan->bases[4 * static_cast<size_t>(first) + 4] -
                           plan->bases[4 * static_cast<size_t>(first)];
    int32_t end = first + 1;
    while (end < chunks) {
      // Copies of the chunk before equal chunk first when that one does,
      // and they advance by the stride when their shift is the stride.
      if (end >= copies.first && end < copies.end) {
        if (copies.shift != stride) break;
        end = copies.end;
        continue;
      }
      if (!Advances(*plan, end, stride) || !SameChunk(*plan, first, end)) break;
      ++end;
    }
    if (end - first > plan->steadyEnd - plan->steadyFirst) {
      plan->steadyFirst = first;
      plan->steadyEnd = end;
      plan->steadyStride = stride;
    }
  }
}

}  // namespace travex
