// The nearest option to a misspelt one, for CLI11's error messages.
#ifndef TRAVEX_TOOLS_OPTION_SUGGESTIONS_H
#define TRAVEX_TOOLS_OPTION_SUGGESTIONS_H

#include <string>

namespace CLI {
class App;
}

namespace travex_tool {

// "; did you mean --frames?" when an argument of message that starts with
// "--" is a few letters away from an option of app or its subcommands;
// empty otherwise.
std::string SuggestOption(const CLI::App& app, const std::string& message);

}  // namespace travex_tool

#endif
