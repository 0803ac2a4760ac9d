#include "formats_command.h"

#include <string>

#include "format_names.h"
#include "plans.h"
#include "served_pairs.h"

namespace travex_tool {

void PrintFormats(std::FILE* out) {
  std::fprintf(out, "%-5s %-9s %-14s %-6s %-11s %s\n", "code", "name", "also", "source",
               "destination", "layout");
  for (const FormatName& f : FormatNames()) {
    std::fprintf(out, "%-5s %-9s %-14s %-6s %-11s %s\n", CodeName(f.code).c_str(), f.videoName,
                 *f.aliases ? f.aliases : "-", ServedAsSource(f.code) ? "yes" : "no",
                 ServedAsDestination(f.code) ? "yes" : "no", f.layout);
  }
  // The tool's own formats, read and written through the library's.
  for (const FormatName& f : ToolFormatNames()) {
    std::fprintf(out, "%-5s %-9s %-14s %-6s %-11s %s (tool)\n", CodeName(f.code).c_str(),
                 f.videoName, *f.aliases ? f.aliases : "-",
                 PlanExists(f.code, FOURCC_BGRA) ? "yes" : "no",
                 PlanExists(FOURCC_BGRA, f.code) ? "yes" : "no", f.layout);
  }
  std::fprintf(out,
               "\nPairs outside the table below are composed of several library calls (see "
               "convert --help).\n");
  std::fprintf(out, "\nServed pairs (rows: source, columns: destination):\n\n     ");
  for (const FormatName& d : FormatNames()) std::fprintf(out, " %s", CodeName(d.code).c_str());
  std::fputc('\n', out);
  for (const FormatName& s : FormatNames()) {
    std::fprintf(out, "%s ", CodeName(s.code).c_str());
    for (const FormatName& d : FormatNames())
      std::fprintf(out, "  %s  ", PairServed(s.code, d.code) ? "x" : ".");
    std::fputc('\n', out);
  }
}

}  // namespace travex_tool
