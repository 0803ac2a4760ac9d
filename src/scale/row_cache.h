// The driver's row cache: two slots, each holding one source row as the
// plan builds it (smoothed, resampled to the working width and halved), or,
// with the in-place shortcut, the source row itself.
#ifndef TRAVEX_SCALE_ROW_CACHE_H
#define TRAVEX_SCALE_ROW_CACHE_H

#include <cstdint>
#include <cstring>

#include "scale/edge_runs.h"
#include "scale/kernel_ops.h"
#include "scale/pass_plan.h"
#include "scale/scale_job.h"

namespace travex {

class RowCache {
 public:
  // slots are two rows of the working width in the cached layout;
  // smoothRow a source row, used when the plan smooths.
  RowCache(const KernelOps& ops, const ScaleJob& job, const PassPlan& plan, uint8_t* slot0,
           uint8_t* slot1, uint8_t* smoothRow)
      : ops_(ops), job_(job), plan_(plan), slot_{slot0, slot1}, smoothRow_(smoothRow) {}

  // Builds source row r into out, a row of the working width in the cached
  // layout (a slot, or a destination row whose layout is the cached one),
  // the way the plan's row source says (never in place).
  void Build(uint8_t* out, int32_t r) const {
    for (int32_t p = BuildWorking(out, r); p < plan_.passes; ++p) ops_.halve(out, plan_.width >> p);
  }

  // Builds source row r into out as Build does, short of the halving passes
  // it leaves to the caller, and returns the passes done: none, but the
  // first for a halved run and all of them for edge runs.
  [[gnu::always_inline]] int32_t BuildWorking(uint8_t* out, int32_t r) const {
    const uint8_t* row = SourceRow(r);
    if (plan_.smooth) {
      ops_.smooth(smoothRow_, row, job_.srcWidth);
      row = smoothRow_;
    }
    int32_t p = 0;
    switch (plan_.source) {
      case RowSource::kHalvedRun:
        plan_.halveRun(out, row + plan_.runOffset, plan_.width);
        p = 1;
        break;
      case RowSource::kInPlace:  // (a copy of the row it refers to)
      case RowSource::kCopiedRun:
        std::memcpy(out, row + plan_.runOffset, static_cast<size_t>(plan_.width) * ops_.midBytes);
        break;
      case RowSource::kPlanned:
        ops_.planned(*plan_.resample, row, out);
        break;
      case RowSource::kShiftRuns:
        ops_.shiftRuns(*plan_.shiftRuns, row, out, nullptr, nullptr);
        break;
      case RowSource::kEdgeRuns:
        ResampleWithEdgeRuns(*plan_.edgeRuns, ops_, plan_.resampleRow, plan_.hTable, plan_.cTable,
                             plan_.passes, row, out, job_.palette);
        return plan_.passes;
      case RowSource::kResampled:
        plan_.resampleRow(plan_.hTable, plan_.cTable, plan_.width, row, out, job_.palette);
        break;
    }
    return p;
  }

  // Source rows r and r + 1 built into out0 and out1 as BuildWorking
  // builds them: rows resampled by shift runs (and not smoothed) both in
  // one call.
  void BuildWorkingPair(uint8_t* out0, uint8_t* out1, int32_t r) const {
    if (plan_.source == RowSource::kShiftRuns && !plan_.smooth) {
      ops_.shiftRuns(*plan_.shiftRuns, SourceRow(r), out0, SourceRow(r + 1), out1);
      return;
    }
    BuildWorking(out0, r);
    BuildWorking(out1, r + 1);
  }

  // Source rows r and r + 1 built into the two slots (or referred to in
  // place), whatever the slots held: for plans that never use a row twice.
  void TakePair(int32_t r, const uint8_t** top, const uint8_t** bottom) {
    Fill(0, r);
    Fill(1, r + 1);
    *top = row_[0];
    *bottom = row_[1];
  }

  bool Holds(int32_t r) const { return tag_[0] == r || tag_[1] == r; }

  // The cached rows of source rows need[0 .. count-1] (count 1 or 2, in
  // that order) into rows. A row held by a slot is taken from it; a missing
  // one is filled into the lowest-numbered slot not taken for this call, so
  // the slot overwritten is the one whose row is no longer needed.
  void Fetch(const int32_t* need, int32_t count, const uint8_t** rows) {
    int32_t which[2] = {-1, -1};
    bool taken[2] = {false, false};
    for (int32_t n = 0; n < count; ++n) {
      for (int32_t k = 0; k < 2; ++k) {
        if (tag_[k] == need[n]) {
          which[n] = k;
          taken[k] = true;
          break;
        }
      }
    }
    for (int32_t n = 0; n < count; ++n) {
      if (which[n] < 0) {
        const int32_t k = taken[0] ? 1 : 0;
        Fill(k, need[n]);
        taken[k] = true;
        which[n] = k;
      }
      rows[n] = row_[which[n]];
    }
  }

 private:
  const uint8_t* SourceRow(int32_t r) const { return job_.src + job_.srcPitch * r; }

  void Fill(int32_t k, int32_t r) {
    tag_[k] = r;
    if (plan_.source == RowSource::kInPlace) {
      row_[k] = SourceRow(r) + plan_.runOffset;
    } else {
      Build(slot_[k], r);
      row_[k] = slot_[k];
    }
  }

  const KernelOps& ops_;
  const ScaleJob& job_;
  const PassPlan& plan_;
  uint8_t* slot_[2];
  uint8_t* smoothRow_;
  int32_t tag_[2] = {-1, -1};
  const uint8_t* row_[2] = {nullptr, nullptr};
};

}  // namespace travex

#endif
