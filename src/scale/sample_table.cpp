#include "scale/sample_table.h"

#include <cstdint>

#include "scale/scale_options.h"
#include "scale/units.h"

namespace travex {
namespace {

// From crop coordinates (1/256) to table positions (1/65536).
constexpr int64_t kCoordTo16 = kWeightScale / kCoordUnit;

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

// The progression's step is m whole samples (m * kWeightScale), told
// without the divide: the step is the quotient q of a / b (b > 0, a >= 0),
// and q == m exactly when m * b <= a < (m + 1) * b.
namespace {

bool StepIs(int32_t count, int64_t d, Align align, int64_t m) {
  const int64_t n = count;
  int64_t a, b;
  if (align == Align::kCorners) {
    if (count < 2) return false;  // one entry has no step
    a = d * kCoordTo16 + n - 2;
    b = n - 1;
  } else {
    a = n + d * kCoordTo16 + kWeightScale - 1;
    b = n;
  }
  const int64_t q = m * kWeightScale;
  return q * b <= a && a < (q + 1) * b;
}

}  // namespace

bool SampleTableIsRun(int32_t count, int32_t start, int32_t end, uint32_t mode, int32_t lower,
                      int32_t upper, int32_t* first) {
  if (count < 1) return false;
  // Whole steps of one sample from a whole position, forwards: entry i is
  // sample i0 + i, unclamped from i0 >= lower up to upper (which a linear
  // table stores as the sample before it, at weight kWeightScale).
  //
  // With a step of one sample the start position is 0 in every alignment:
  // the step's bounds put the centred and end numerators n0 within
  // -n < n0 < n, so both quotients are 0 (ProgressionOf's divides are not
  // needed). Then i0 is the start sample.
  if (start >= end) return false;
  const int64_t d = int64_t{end} - start;
  if (!StepIs(count, d, static_cast<Align>(mode & 3), 1)) return false;
  const int64_t i0 = int64_t{start} >> 8;
  if (i0 < lower || i0 + count - 1 > upper) return false;
  *first = static_cast<int32_t>(i0);
  return true;
}

bool SampleTableIsHalves(int32_t count, int32_t start, int32_t end, uint32_t mode, int32_t lower,
                         int32_t upper, int32_t* first, int32_t* stride) {
  if (count < 1) return false;
  // Steps of two samples from half a sample past a whole one: every weight
  // is one half, forwards or backwards, where no entry is clamped.
  //
  // With a step of two samples only the centred alignment starts half a
  // sample in: the start and corner positions are 0, and the end position
  // n0 / n lies in 65535 .. 65536. The centred n0 is 65536 n + x with
  // (n >> 1) - n < x <= n >> 1, so n0 / (2n) is 32768 for x >= 0 and 32767
  // below: the half holds from x >= 0 on, and the position's whole part is
  // 0. (ProgressionOf's divides are not needed.)
  if (static_cast<Align>(mode & 3) != Align::kCenter) return false;
  const bool forwards = start < end;
  const int64_t d = forwards ? int64_t{end} - start : int64_t{start} - end;
  if (!StepIs(count, d, Align::kCenter, 2)) return false;
  const int64_t n = count;
  const int64_t x = (n >> 1) + kWeightScale + (d - n * kCoordUnit) * kCoordTo16 - n * kWeightScale;
  if (x < 0) return false;
  const int64_t span = 2 * (n - 1);
  const int64_t i0 = forwards ? int64_t{start} >> 8 : (int64_t{start} >> 8) - 1;
  const int64_t low = forwards ? i0 : i0 - span, high = forwards ? i0 + span : i0;
  if (low < lower || high >= upper) return false;
  *first = static_cast<int32_t>(i0);
  *stride = forwards ? 2 : -2;
  return true;
}

void BuildSampleTableExtended(SampleEntry* table, int32_t count, int32_t emitCount, int32_t start,
                              int32_t end, uint32_t mode, int32_t unit, int32_t lower,
                              int32_t upper) {
  if (count < 1 || emitCount < 1) return;
  const Progression progression = ProgressionOf(count, start, end, mode);
  const bool forwards = progression.forwards;
  const int64_t g = progression.first;
  const int64_t step = progression.step;
  int64_t s = progression.position;

  // Positions run one way, so the entries clamped below lower and those
  // clamped at upper are a run at either end; the ones between go without
  // the clamps.
  const bool point = (mode & SAMPLE_POINT) != 0;
  auto clamped = [&](int64_t index, uint32_t weight) {
    if (index < lower) {
      index = lower;
      weight = 0;
    }
    if (index >= upper) {
      if (point) {
        index = upper;
        weight = 0;
      } else {
        index = int64_t{upper} - 1;
        weight = kWeightScale;
      }
    }
    return SampleEntry{static_cast<uint16_t>(index), weight};
  };
  int32_t i = 0;
  if (forwards) {
    auto index = [&] { return (g + (s >> 16)) * unit; };
    for (; i < emitCount && index() < lower; ++i, s += step) {
      table[i] = clamped(index(), static_cast<uint32_t>(s & 0xFFFF));
    }
    for (int64_t at = index(); i < emitCount && at < upper; ++i, s += step, at = index()) {
      table[i] = SampleEntry{static_cast<uint16_t>(at), static_cast<uint32_t>(s & 0xFFFF)};
    }
    for (; i < emitCount; ++i, s += step) {
      table[i] = clamped(index(), static_cast<uint32_t>(s & 0xFFFF));
    }
  } else {
    auto index = [&] { return (g - ((s + 65535) >> 16)) * unit; };
    auto weight = [&] { return static_cast<uint32_t>(65535 - ((s + 65535) & 0xFFFF)); };
    for (; i < emitCount && index() >= upper; ++i, s += step) table[i] = clamped(index(), weight());
    for (int64_t at = index(); i < emitCount && at >= lower; ++i, s += step, at = index()) {
      table[i] = SampleEntry{static_cast<uint16_t>(at), weight()};
    }
    for (; i < emitCount; ++i, s += step) table[i] = clamped(index(), weight());
  }
}

void BuildSampleTable(SampleEntry* table, int32_t count, int32_t start, int32_t end, uint32_t mode,
                      int32_t unit, int32_t lower, int32_t upper) {
  BuildSampleTableExtended(table, count, count, start, end, mode, unit, lower, upper);
}

}  // namespace travex
