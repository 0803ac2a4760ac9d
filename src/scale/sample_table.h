// Sample-position tables: where each output sample of one axis falls in the
// source, as a source index and the weight of the sample after it.
#ifndef TRAVEX_SCALE_SAMPLE_TABLE_H
#define TRAVEX_SCALE_SAMPLE_TABLE_H

#include <cstdint>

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

// True when the table BuildSampleTable would build from these arguments
// (unit 1) is known from its progression alone to name samples *first,
// *first + 1, ... at weight 0, but for a linear table's entry of sample
// upper, which it stores as (upper - 1, kWeightScale). False says nothing.
bool SampleTableIsRun(int32_t count, int32_t start, int32_t end, uint32_t mode, int32_t lower,
                      int32_t upper, int32_t* first);

// True when the table BuildSampleTable would build from these arguments
// (unit 1) is known from its progression alone to hold the entries
// (*first + i * *stride, 32768), *stride 2 or -2. False says nothing.
bool SampleTableIsHalves(int32_t count, int32_t start, int32_t end, uint32_t mode, int32_t lower,
                         int32_t upper, int32_t* first, int32_t* stride);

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

}  // namespace travex

#endif
