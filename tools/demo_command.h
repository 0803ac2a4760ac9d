// `travex demo [DIR]`: the test card through one call of every route family
// and option, written as one labelled contact sheet, with a table of what
// each call made.
#ifndef TRAVEX_TOOLS_DEMO_COMMAND_H
#define TRAVEX_TOOLS_DEMO_COMMAND_H

#include <string>

namespace travex_tool {

void RunDemo(const std::string& dir);

}  // namespace travex_tool

#endif
