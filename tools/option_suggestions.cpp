#include "option_suggestions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <sstream>
#include <vector>

namespace travex_tool {
namespace {

size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1] ? 1 : 0)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

void LongNames(const CLI::App& app, std::vector<std::string>* names) {
  for (const CLI::Option* o : app.get_options()) {
    for (const std::string& n : o->get_lnames()) names->push_back("--" + n);
  }
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    LongNames(*sub, names);
}

}  // namespace

std::string SuggestOption(const CLI::App& app, const std::string& message) {
  std::vector<std::string> names;
  LongNames(app, &names);
  std::istringstream words(message);
  for (std::string word; words >> word;) {
    if (word.rfind("--", 0) != 0) continue;
    word = word.substr(0, word.find('='));
    std::string best;
    size_t bestDistance = 3;
    for (const std::string& n : names) {
      const size_t d = EditDistance(word, n);
      if (d < bestDistance && d > 0) {
        best = n;
        bestDistance = d;
      }
    }
    if (!best.empty()) return "; did you mean " + best + "?";
  }
  return "";
}

}  // namespace travex_tool
