#include "scale/edge_runs.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace travex {
namespace {

// Output units kept on each side of the covered part in every pass, and
// units of margin around the part of the row a pass halves: more than the
// three units an output reads on each side.
constexpr int32_t kMargin = 4;

// Runs shorter than this are not worth the bookkeeping.
constexpr int32_t kMinRunUnits = 32;

bool SameEntry(const SampleEntry& a, const SampleEntry& b) {
  return a.offset == b.offset && a.weight == b.weight;
}

// True when unit u of the working row is computed from the same entries as
// unit v, so that both hold the same bytes.
bool SameUnit(const EdgeRuns& r, const SampleEntry* table, const SampleEntry* chroma, int32_t u,
              int32_t v) {
  if (r.unitSamples == 1) return SameEntry(table[u], table[v]);
  return SameEntry(table[2 * u], table[2 * v]) && SameEntry(table[2 * u + 1], table[2 * v]) &&
         SameEntry(table[2 * u + 1], table[2 * v + 1]) && SameEntry(chroma[u], chroma[v]);
}

// Writes count copies of the unit value at units [at, at + count) of row:
// one copy, then the copies made so far, doubling.
void FillUnits(uint8_t* row, int32_t unitBytes, int32_t at, int32_t count, const uint8_t* value) {
  if (count <= 0) return;
  uint8_t* p = row + static_cast<ptrdiff_t>(at) * unitBytes;
  const size_t total = static_cast<size_t>(count) * unitBytes;
  std::memcpy(p, value, unitBytes);
  for (size_t done = unitBytes; done < total;) {
    const size_t n = std::min(done, total - done);
    std::memcpy(p + done, p, n);
    done += n;
  }
}

}  // namespace

EdgeRuns FindEdgeRuns(const KernelOps& ops, const SampleEntry* table, const SampleEntry* chroma,
                      int32_t width, int32_t passes) {
  EdgeRuns r;
  r.unitSamples = ops.chroma422 ? 2 : 1;
  r.unitBytes = ops.midBytes * r.unitSamples;
  r.units = width / r.unitSamples;
  r.lead = r.trail = 0;
  // Every pass but the last halves a row of an even number of units.
  if (passes < 2 || width % r.unitSamples != 0 || (r.units >> (passes - 2)) % 2 != 0 ||
      r.units < 2) {
    return r;
  }
  while (r.lead < r.units && SameUnit(r, table, chroma, r.lead, 0)) ++r.lead;
  if (r.lead == r.units) {
    r.lead = r.units - 1;  // one unit computed, the rest copies of it
  } else {
    while (r.trail < r.units - r.lead &&
           SameUnit(r, table, chroma, r.units - 1 - r.trail, r.units - 1))
      ++r.trail;
  }
  r.use = r.lead + r.trail >= kMinRunUnits;
  return r;
}

void ResampleWithEdgeRuns(const EdgeRuns& runs, const KernelOps& ops, ResampleRowFn resample,
                          const SampleEntry* table, const SampleEntry* chroma, int32_t passes,
                          const uint8_t* src, uint8_t* out, const uint8_t* palette) {
  const int32_t us = runs.unitSamples, ub = runs.unitBytes;
  // The row is [0, lo) copies of first, [lo, hi) computed, [hi, n) copies
  // of last. The computed part includes one unit of each run.
  int32_t n = runs.units;
  int32_t lo = std::max(runs.lead - 1, 0);
  int32_t hi = std::min(n - runs.trail + 1, n);
  resample(table + static_cast<ptrdiff_t>(lo) * us, chroma + (us == 2 ? lo : 0), (hi - lo) * us,
           src, out + static_cast<ptrdiff_t>(lo) * ub, palette);
  uint8_t first[8] = {}, last[8] = {};
  std::memcpy(first, out + static_cast<ptrdiff_t>(lo) * ub, ub);
  std::memcpy(last, out + static_cast<ptrdiff_t>(hi - 1) * ub, ub);

  for (int32_t p = 0; p + 1 < passes; ++p) {
    const bool hasFirst = lo > 0, hasLast = hi < n;
    const int32_t half = n >> 1;
    // Outputs that read only one run are that run's value; keep a margin of
    // outputs beside the runs.
    const int32_t lo2 = hasFirst ? std::max(lo / 2 - kMargin, 0) : 0;
    const int32_t hi2 = hasLast ? std::min((hi + 1) / 2 + kMargin, half) : half;
    // Halve units [2s, e): far enough from the computed outputs that they
    // see no edge of this shorter row, unless it is the row's own edge.
    const int32_t s = hasFirst ? std::max(lo2 - kMargin, 0) : 0;
    const int32_t e = hasLast ? std::min(2 * (hi2 + kMargin), n) : n;
    if (2 * s < lo) FillUnits(out, ub, 2 * s, lo - 2 * s, first);
    if (hi < e) FillUnits(out, ub, hi, e - hi, last);
    uint8_t* part = out + static_cast<ptrdiff_t>(2 * s) * ub;
    ops.halve(part, (e - 2 * s) * us);
    // Output j of the row is output j - s of the part, stored at unit j + s.
    if (s > 0) {
      std::memmove(out + static_cast<ptrdiff_t>(lo2) * ub,
                   out + static_cast<ptrdiff_t>(lo2 + s) * ub, static_cast<size_t>(hi2 - lo2) * ub);
    }
    n = half;
    lo = lo2;
    hi = hi2;
  }
  // The last pass halves the whole row into the finished row.
  FillUnits(out, ub, 0, lo, first);
  FillUnits(out, ub, hi, n - hi, last);
  ops.halve(out, n * us);
}

}  // namespace travex
