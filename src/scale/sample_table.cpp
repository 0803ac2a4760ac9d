#include "scale/sample_table.h"

#include <cstdint>

#include "scale/scale_options.h"
#include "scale/units.h"

namespace travex {
namespace {

// a / b for b > 0, through the 32-bit divide where both fit (the usual
// case, and several times quicker than the 64-bit one on many processors).
int64_t Quotient(int64_t a, int64_t b) {
  if (static_cast<uint64_t>(a) <= UINT32_MAX && static_cast<uint64_t>(b) <= UINT32_MAX) {
    return static_cast<uint32_t>(a) / static_cast<uint32_t>(b);
  }
  return a / b;
}

}  // namespace

Progression ProgressionOf(int32_t count, int32_t start, int32_t end, uint32_t mode) {
  // 64-bit throughout: spans and positions of far crop coordinates overflow
  // 32 bits, and the results equal the 32-bit form wherever that fits.
  Progression p{};
  p.forwards = start < end;
  const int64_t d = p.forwards ? int64_t{end} - start : int64_t{start} - end;
  p.first = int64_t{start} >> 8;  // the start fraction is dropped
  const int64_t n = count;
  const Align align = static_cast<Align>(mode & 3);
  if (align == Align::kCorners) {
    // One entry has no step: it sits at the start coordinate.
    p.step = count > 1 ? Quotient(d * kCoordTo16 + n - 2, n - 1) : 0;
  } else {
    p.step = Quotient(n + d * kCoordTo16 + kWeightScale - 1, n);
    const int64_t n0 = (n >> 1) + kWeightScale + (d - n * kCoordUnit) * kCoordTo16;
    if (align == Align::kCenter) p.position = Quotient(n0, 2 * n);
    if (align == Align::kEnd) p.position = Quotient(n0, n);
  }
  return p;
}

namespace {

// Entries of a table from a progression: source index g + (s >> 16)
// forwards (g - ceil(s / 65536) backwards) at position s, s moving on by
// step, times unit; indices clamped to lower .. upper.
struct Entries {
  SampleEntry* table;
  int32_t count;
  int64_t g, step;
  int32_t unit, lower, upper;
  bool point;
};

// The entry of an index outside lower .. upper - 1: the first sample below,
// the last sample (point tables) or all of it (linear tables) above.
[[gnu::always_inline]] inline SampleEntry Clamped(const Entries& e, int64_t index,
                                                  uint32_t weight) {
  if (index < e.lower) {
    index = e.lower;
    weight = 0;
  }
  if (index >= e.upper) {
    if (e.point) {
      index = e.upper;
      weight = 0;
    } else {
      index = int64_t{e.upper} - 1;
      weight = kWeightScale;
    }
  }
  return SampleEntry{static_cast<uint16_t>(index), weight};
}

// Positions run one way, so the entries clamped below lower and those
// clamped at upper are a run at either end; the ones between go without
// the clamps. (Inlined into the one build, as the table of every call is
// built here.)
[[gnu::always_inline]] inline void EmitForwards(const Entries& e, int64_t s) {
  auto index = [&] { return (e.g + (s >> 16)) * e.unit; };
  int32_t i = 0;
  for (; i < e.count && index() < e.lower; ++i, s += e.step) {
    e.table[i] = Clamped(e, index(), static_cast<uint32_t>(s & 0xFFFF));
  }
  for (int64_t at = index(); i < e.count && at < e.upper; ++i, s += e.step, at = index()) {
    e.table[i] = SampleEntry{static_cast<uint16_t>(at), static_cast<uint32_t>(s & 0xFFFF)};
  }
  for (; i < e.count; ++i, s += e.step) {
    e.table[i] = Clamped(e, index(), static_cast<uint32_t>(s & 0xFFFF));
  }
}

[[gnu::always_inline]] inline void EmitBackwards(const Entries& e, int64_t s) {
  auto index = [&] { return (e.g - ((s + 65535) >> 16)) * e.unit; };
  auto weight = [&] { return static_cast<uint32_t>(65535 - ((s + 65535) & 0xFFFF)); };
  int32_t i = 0;
  for (; i < e.count && index() >= e.upper; ++i, s += e.step) {
    e.table[i] = Clamped(e, index(), weight());
  }
  for (int64_t at = index(); i < e.count && at >= e.lower; ++i, s += e.step, at = index()) {
    e.table[i] = SampleEntry{static_cast<uint16_t>(at), weight()};
  }
  for (; i < e.count; ++i, s += e.step) e.table[i] = Clamped(e, index(), weight());
}

}  // namespace

void BuildSampleTableExtended(SampleEntry* table, int32_t count, int32_t emitCount, int32_t start,
                              int32_t end, uint32_t mode, int32_t unit, int32_t lower,
                              int32_t upper) {
  if (count < 1 || emitCount < 1) return;
  const Progression p = ProgressionOf(count, start, end, mode);
  const Entries e{table, emitCount, p.first, p.step,
                  unit,  lower,     upper,   (mode & SAMPLE_POINT) != 0};
  if (p.forwards) {
    EmitForwards(e, p.position);
  } else {
    EmitBackwards(e, p.position);
  }
}

void BuildSampleTable(SampleEntry* table, int32_t count, int32_t start, int32_t end, uint32_t mode,
                      int32_t unit, int32_t lower, int32_t upper) {
  BuildSampleTableExtended(table, count, count, start, end, mode, unit, lower, upper);
}

}  // namespace travex
