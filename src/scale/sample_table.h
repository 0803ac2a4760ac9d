// Sample-position tables: where each output sample of one axis falls in the
// source, as a source index and the weight of the sample after it.
#ifndef TRAVEX_SCALE_SAMPLE_TABLE_H
#define TRAVEX_SCALE_SAMPLE_TABLE_H

#include <cstdint>

#include "scale/scale_options.h"
#include "scale/units.h"

namespace travex {

struct SampleEntry {
  uint16_t offset;  // source index at or below the position, clamped
  uint32_t weight;  // share of sample offset + 1, in 1/65536 (0..65536)
};

// Table mode bits: the Align code in bits 0-1, point sampling in bit 4.
constexpr uint32_t SAMPLE_POINT = 0x10;

// Where the entries of a table sit: entry i at position + i * step (in
// 1/65536 of a sample) from sample first, forwards or backwards, before
// the clamps.
struct Progression {
  int64_t first;
  int64_t position;
  int64_t step;
  bool forwards;
};
Progression ProgressionOf(int32_t count, int32_t start, int32_t end, uint32_t mode);

// Fills table[0 .. count-1] for the span start..end (1/256 pixel, inclusive;
// start >= end runs backwards). Source indices are multiplied by unit and
// clamped to lower..upper. A count below 1 builds nothing; one entry in
// corner alignment sits at the start coordinate.
void BuildSampleTable(SampleEntry* table, int32_t count, int32_t start, int32_t end, uint32_t mode,
                      int32_t unit, int32_t lower, int32_t upper);

// As BuildSampleTable, but writes emitCount >= count entries: the entries
// past count continue the same progression (same first position and step).
void BuildSampleTableExtended(SampleEntry* table, int32_t count, int32_t emitCount, int32_t start,
                              int32_t end, uint32_t mode, int32_t unit, int32_t lower,
                              int32_t upper);

// From crop coordinates (1/256) to table positions (1/65536).
constexpr int64_t kCoordTo16 = kWeightScale / kCoordUnit;

// The progression's step is m whole samples (m * kWeightScale), told
// without the divide: the step is the quotient q of a / b (b > 0, a >= 0),
// and q == m exactly when m * b <= a < (m + 1) * b.
namespace detail {

inline bool StepIs(int32_t count, int64_t d, Align align, int64_t m) {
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

}  // namespace detail

// True when the table BuildSampleTable would build from these arguments
// (unit 1) is known from its progression alone to name samples *first,
// *first + 1, ... at weight 0, but for a linear table's entry of sample
// upper, which it stores as (upper - 1, kWeightScale). False says nothing.
// (Inline, as is the next: the plan asks them on every call.)
inline bool SampleTableIsRun(int32_t count, int32_t start, int32_t end, uint32_t mode,
                             int32_t lower, int32_t upper, int32_t* first) {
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
  if (!detail::StepIs(count, d, static_cast<Align>(mode & 3), 1)) return false;
  const int64_t i0 = int64_t{start} >> 8;
  if (i0 < lower || i0 + count - 1 > upper) return false;
  *first = static_cast<int32_t>(i0);
  return true;
}

// True when the table BuildSampleTable would build from these arguments
// (unit 1) is known from its progression alone to hold the entries
// (*first + i * *stride, 32768), *stride 2 or -2. False says nothing.
inline bool SampleTableIsHalves(int32_t count, int32_t start, int32_t end, uint32_t mode,
                                int32_t lower, int32_t upper, int32_t* first, int32_t* stride) {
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
  if (!detail::StepIs(count, d, Align::kCenter, 2)) return false;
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

}  // namespace travex

#endif
