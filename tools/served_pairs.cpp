#include "served_pairs.h"

#include <vector>

#include "format_names.h"
#include "library_use.h"

namespace travex_tool {
namespace {

using travex_host::LibraryServes;

struct Matrix {
  std::vector<std::vector<bool>> served;

  Matrix() {
    const auto& formats = FormatNames();
    for (const FormatName& s : formats) {
      served.emplace_back();
      for (const FormatName& d : formats) served.back().push_back(LibraryServes(s.code, d.code));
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
