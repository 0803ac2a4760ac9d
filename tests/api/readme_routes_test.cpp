// The README's table of served pairs is the route table's own: this test
// renders the table from the code and finds it in the README word for word.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "api/routes.h"

namespace {

// Takes the bytes from the lowest up, so the code's low byte becomes the first character.
std::string Name(FourCC f) {
  return {static_cast<char>(f), static_cast<char>(f >> 8), static_cast<char>(f >> 16),
          static_cast<char>(f >> 24)};
}

std::string RenderRouteTable() {
  // Rows and columns follow these two lists, not the route table's order. A format new to the
  // routes must be added here too, or its pairs never reach the rendered table.
  const FourCC sources[] = {FOURCC_BGRA, FOURCC_VUYA, FOURCC_BGR3, FOURCC_GRAY, FOURCC_LUT8,
                            FOURCC_YUYV, FOURCC_UYVY, FOURCC_I420, FOURCC_YV12};
  const FourCC destinations[] = {FOURCC_BGRA, FOURCC_VUYA, FOURCC_BGR3, FOURCC_G565, FOURCC_G555,
                                 FOURCC_YUYV, FOURCC_UYVY, FOURCC_GRAY, FOURCC_I420, FOURCC_YV12};
  std::ostringstream out;
  out << "| source \\ destination |";
  for (FourCC d : destinations) out << ' ' << Name(d) << " |";
  out << "\n|---|";
  // The header above already opened the source column, so ten destinations give eleven columns.
  for (size_t i = 0; i < std::size(destinations); ++i) out << "---|";
  out << '\n';
  for (FourCC s : sources) {
    out << "| " << Name(s) << " |";
    for (FourCC d : destinations) out << (travex::FindRoute(s, d) ? " yes |" : " |");
    out << '\n';
  }
  return out.str();
}

TEST(Readme, ServedPairsTableMatchesTheRouteTable) {
  // The macro must be a string literal, since it is joined to the path at compile time.
  std::ifstream in(TRAVEX_SOURCE_DIR "/README.md");
  ASSERT_TRUE(in) << "README.md not found";
  std::stringstream readme;
  readme << in.rdbuf();
  const std::string table = RenderRouteTable();
  // The match is byte for byte, including spacing and the newline after the last row.
  EXPECT_NE(readme.str().find(table), std::string::npos)
      << "README.md must hold this table of served pairs:\n"
      << table;
}

}  // namespace
