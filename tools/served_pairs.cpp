/*
 * Answers whether one format can be converted to another from a table built by calling Travex() on
 * every pair in FormatNames(). The table is built on the first query that needs it and reused for
 * the rest of the run. The two ServedAs functions scan one row or one column of it through
 * PairServed().
 */
#include "served_pairs.h"

#include <cstdint>
#include <vector>

#include "format_names.h"

namespace travex_tool {
namespace {

struct Matrix {
  std::vector<std::vector<bool>> served;

  Matrix() {
    const auto& formats = FormatNames();
    // 4 x 4 frames, room for every layout; a palette for "LUT8".
    std::vector<uint8_t> in(256, 0), out(256, 0), palette(1024, 0);
    for (const FormatName& s : formats) {
      served.emplace_back();
      for (const FormatName& d : formats) {
        // Rows are sources and columns destinations, both in FormatNames() order, which IndexOf()
        // relies on. Only a result of 1 counts as served.
        served.back().push_back(Travex(0, s.code, in.data(), 16, 4, 4, d.code, out.data(), 16, 4, 4,
                                       palette.data(), FILTER_POINT, nullptr, nullptr) == 1);
      }
    }
  }
};

const Matrix& Served() {
  static const Matrix kMatrix;
  return kMatrix;
}

int IndexOf(FourCC code) {
  const auto& formats = FormatNames();
  for (size_t i = 0; i < formats.size(); ++i) {
    if (formats[i].code == code) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool PairServed(FourCC src, FourCC dst) {
  const int s = IndexOf(src), d = IndexOf(dst);
  // An unlisted code gives -1 and ends the test before it can be used as an index.
  return s >= 0 && d >= 0 && Served().served[s][d];
}

bool ServedAsSource(FourCC code) {
  for (const FormatName& d : FormatNames()) {
    if (PairServed(code, d.code)) return true;
  }
  return false;
}

bool ServedAsDestination(FourCC code) {
  for (const FormatName& s : FormatNames()) {
    if (PairServed(s.code, code)) return true;
  }
  return false;
}

}  // namespace travex_tool
