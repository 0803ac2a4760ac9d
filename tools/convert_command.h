// `travex convert IN OUT [options]`: files, streams and pictures through the
// library, frame by frame.
#ifndef TRAVEX_TOOLS_CONVERT_COMMAND_H
#define TRAVEX_TOOLS_CONVERT_COMMAND_H

#include <cstdint>
#include <string>

#include "containers.h"

namespace CLI {
class App;
}

namespace travex_tool {

struct ConvertArgs {
  std::string in, out;
  std::string from, inSize, palette;
  std::string to, size, container;
  std::string filter = "linear", align, alignH, alignV;
  std::string crop, mirror;
  bool interlaced = false, copy = false;
  std::string blend, background;
  int threads = 0;
  bool quiet = false;
  int64_t maxPixels = kDefaultMaxPixels;
  // The stream and the output file.
  bool verbose = false, progressive = false, overwrite = false, noOverwrite = false;
  int64_t frames = -1, start = 0;
  std::string chromaLoc;
};

// Adds the subcommand with its options bound to args.
CLI::App* AddConvertCommand(CLI::App* app, ConvertArgs* args);

// Throws ToolError on any failure; the output is then left as it was.
void RunConvert(const ConvertArgs& args);

}  // namespace travex_tool

#endif
