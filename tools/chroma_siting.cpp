#include "chroma_siting.h"

#include <cmath>
#include <cstdlib>

namespace travex_tool {

bool ParseSiting(const std::string& name, Siting* siting) {
  if (name == "center" || name == "centre") {
    *siting = kSitingCenter;
  } else if (name == "left") {
    *siting = kSitingLeft;
  } else if (name == "topleft") {
    *siting = kSitingTopLeft;
  } else {
    return false;
  }
  return true;
}

std::string SitingName(const Siting& siting) {
  if (siting == kSitingLeft) return "left";
  if (siting == kSitingTopLeft) return "topleft";
  return "center";
}

Siting FieldSiting(const Siting& frame, int parity) { return {frame.h, (parity + frame.v) / 2}; }

// The sample table's arithmetic (16.16 positions from a 24.8 span), for the
// first output sample and the step between output samples.
AxisLine LibraryAxis(int32_t start, int32_t end, int32_t count, uint32_t align, bool halves) {
  // No samples (a field of a frame too small to have one): nowhere.
  if (count < 1) return AxisLine{static_cast<double>(start) / 256, 0};
  const bool forwards = start < end;
  const int64_t d = std::llabs(int64_t{end} - start), g = int64_t{start} >> 8;
  const int64_t span = (d + 256) >> 8;
  int64_t n = count, passes = 1;
  while (halves && 2 * n <= span && 2 * n <= 65536) {
    n *= 2;
    passes *= 2;
  }
  int64_t step, s0 = 0;
  if (align == ALIGN_CORNERS) {
    step = n > 1 ? (d * 256 + n - 2) / (n - 1) : 0;
  } else {
    step = (n + d * 256 + 65535) / n;
    const int64_t n0 = (n >> 1) + 65536 + (d - n * 256) * 256;
    if (align == ALIGN_CENTER) s0 = n0 / (2 * n);
    if (align == ALIGN_END) s0 = n0 / n;
  }
  const double sign = forwards ? 1 : -1;
  return AxisLine{static_cast<double>(g) + sign * static_cast<double>(s0) / 65536,
                  sign * static_cast<double>(step * passes) / 65536};
}

ChromaAxis SolveChromaAxis(const AxisLine& want, int32_t count, bool halves) {
  ChromaAxis best;
  best.error = 1e30;
  const double length = std::fabs(want.step);
  // Every sample of a finer grid is interpolated where it lies as long as
  // no row is halved or smoothed, so an enlarging axis, or any axis that is
  // not halved (rows are only ever smoothed along the row), may take every
  // second or fourth sample of a finer one, whose places fall closer: an
  // axis of whole steps alone puts its samples on whole source places only.
  for (int32_t every : {1, 2, 4}) {
    if (every > 1 && length > 1 && halves) break;
    for (int32_t lead = 0; lead <= 3; ++lead) {
      const int32_t total = lead + every * (count - 1) + 1;
      const double fine = length / every;
      const int64_t span = std::llround((fine * total - 1) * 256);
      // The span as asked, and a 1/256 shorter or longer, which may take a
      // halving pass away or add one.
      for (int64_t d = span - 1; d <= span + 1; ++d) {
        if (d < 0 || d > (int64_t{65535} << 8)) continue;
        for (uint32_t align : {ALIGN_CENTER, ALIGN_START, ALIGN_END}) {
          const int32_t end = static_cast<int32_t>(want.step < 0 ? -d : d);
          const AxisLine at = LibraryAxis(0, end, total, align, halves);
          const double shift = want.first - (at.first + lead * at.step);
          const double whole = std::round(shift);
          if (std::fabs(whole) > 1e6) continue;
          const double error =
              std::fabs(shift - whole) + std::fabs(at.step * every - want.step) * (count - 1);
          if (error < best.error - 1e-9) {
            best.start = static_cast<int32_t>(whole) * 256;
            best.end = best.start + end;
            best.align = align;
            best.lead = lead;
            best.every = every;
            best.error = error;
          }
        }
      }
      if (best.error < 1.0 / 256) return best;
    }
  }
  return best;
}

}  // namespace travex_tool
