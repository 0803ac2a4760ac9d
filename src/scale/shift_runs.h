// Linear resampling of 3-byte rows whose samples move on with the output,
// as in a resize by a ratio near one: the output row as runs of pixels,
// each reading both samples of every byte at one fixed distance from that
// byte (the pixel's offset less its index, in bytes), where the whole row
// needs only a few runs. A vector row then loads the samples of a step
// straight from the source, with no shuffles, and weighs them by weights
// kept per output byte.
#ifndef TRAVEX_SCALE_SHIFT_RUNS_H
#define TRAVEX_SCALE_SHIFT_RUNS_H

#include <cstddef>
#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

// Output bytes first .. end - 1 read source bytes o + shift and
// o + shift + 3 for output byte o. Vector steps of 32 bytes start below
// wide (each with more than 16 of the run's bytes left), then one of 16
// below narrow, their output and source bytes within their rows; the rest
// go one at a time.
struct ShiftRun {
  int32_t first, end;
  int32_t shift;
  int32_t wide, narrow;
};

struct ShiftRuns {
  const int16_t* halfWeights;  // per output byte: its entry's weight / 2
  const ShiftRun* runs;
  int32_t count;     // runs
  int32_t bytes;     // output bytes
  int32_t rowBytes;  // source row bytes
};

// Room for the runs of a table of count entries, in bytes: the weights,
// then the runs, at most one per kShiftRunsMinPixels entries on average
// (a table that needs more is read as it is).
constexpr int32_t kShiftRunsMinPixels = 16;
inline size_t ShiftRunsRoom(int32_t count) {
  return 6 * static_cast<size_t>(count) + 4 +
         sizeof(ShiftRun) * (static_cast<size_t>(count) / kShiftRunsMinPixels + 1);
}

// Builds the runs of a linear table of count 3-byte pixels over a row of
// srcWidth pixels into room (ShiftRunsRoom bytes, 4-byte aligned). False
// when some weight is odd, or the table needs more runs than the room has.
bool BuildShiftRuns(const SampleEntry* table, int32_t count, int32_t srcWidth, void* room,
                    ShiftRuns* runs);

// Output byte o of a run of shift: the table row's byte. A weight of 0
// takes the first sample alone and reads no second one.
inline uint8_t ShiftRunByte(const ShiftRuns& runs, const uint8_t* src, int32_t shift, int32_t o) {
  const int32_t a = src[o + shift];
  const int32_t w = runs.halfWeights[o];
  if (w == 0) return static_cast<uint8_t>(a);
  const int32_t d = src[o + shift + 3] - a;
  return static_cast<uint8_t>(a + ((d * 2 * w + 32768) >> 16));
}

// The plain row: src into out, and src2 (unless null) into out2.
inline void ResampleShiftRuns(const ShiftRuns& runs, const uint8_t* src, uint8_t* out,
                              const uint8_t* src2, uint8_t* out2) {
  for (int32_t k = 0; k < runs.count; ++k) {
    const int32_t end = runs.runs[k].end;
    for (int32_t o = runs.runs[k].first; o < end; ++o) {
      out[o] = ShiftRunByte(runs, src, runs.runs[k].shift, o);
      if (src2 != nullptr) out2[o] = ShiftRunByte(runs, src2, runs.runs[k].shift, o);
    }
  }
}

}  // namespace travex

#endif
