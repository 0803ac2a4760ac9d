// `travex formats`: the formats and the matrix of served pairs, as the
// library answers them.
#ifndef TRAVEX_TOOLS_FORMATS_COMMAND_H
#define TRAVEX_TOOLS_FORMATS_COMMAND_H

#include <cstdio>

namespace travex_tool {

void PrintFormats(std::FILE* out);

}  // namespace travex_tool

#endif
