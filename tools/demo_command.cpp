#include "demo_command.h"

#include "files.h"

namespace travex_tool {

void RunDemo(const std::string& dir) { throw ToolError(dir + ": demo not written yet"); }

}  // namespace travex_tool
