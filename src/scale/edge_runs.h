// Working rows with constant ends. Every position of a working row that
// falls outside the source is clamped by the table to an edge sample, so a
// rectangle reaching far outside the frame makes rows that begin and end in
// long runs of one value; and every pre-filter here maps a run of one value
// to that value. Such a row is computed as its covered part only: the runs
// are written just where a halving pass reads them, and in full only in the
// finished row. The bytes are those of resampling and halving the whole
// row; the work is bounded by the covered part and the finished row,
// whatever the rectangle.
#ifndef TRAVEX_SCALE_EDGE_RUNS_H
#define TRAVEX_SCALE_EDGE_RUNS_H

#include <cstdint>

#include "scale/kernel_ops.h"
#include "scale/sample_table.h"

namespace travex {

// The runs of a working row, in units: a sample, or a pixel pair for 4:2:2
// rows (whose chroma table has one entry per pair).
struct EdgeRuns {
  bool use = false;     // compute the row this way
  int32_t unitSamples;  // working-row samples per unit
  int32_t unitBytes;    // cached-row bytes per unit
  int32_t units;        // units in the working row
  int32_t lead;         // leading units equal to the first
  int32_t trail;        // trailing units equal to the last
};

// Finds the edge runs of a working row from its tables (the row has width
// samples and is halved passes times). use is set only where it saves
// work: at least two passes and long runs.
EdgeRuns FindEdgeRuns(const KernelOps& ops, const SampleEntry* table, const SampleEntry* chroma,
                      int32_t width, int32_t passes);

// Resamples src through the tables into out and halves it passes times,
// giving the bytes of the whole-row operations while computing only the
// part that differs from the runs.
// out has room for the whole working row.
void ResampleWithEdgeRuns(const EdgeRuns& runs, const KernelOps& ops, ResampleRowFn resample,
                          const SampleEntry* table, const SampleEntry* chroma, int32_t passes,
                          const uint8_t* src, uint8_t* out, const uint8_t* palette);

}  // namespace travex

#endif
