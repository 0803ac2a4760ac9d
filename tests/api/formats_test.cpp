// The format table against the route table: a format is marked as a source
// (destination) exactly when some served pair has it on that side, and
// planar frames pair only with planar frames.
#include <gtest/gtest.h>

#include <vector>

#include "api/formats.h"
#include "api/routes.h"

namespace {

using travex::FindFormat;
using travex::FormatInfo;

TEST(Formats, UsesAgreeWithTheRouteTable) {
  for (const FormatInfo& f : travex::kFormats) {
    bool asSource = false, asDestination = false;
    for (size_t i = 0; i < travex::kRouteCount; ++i) {
      asSource |= travex::kRoutes[i].src == f.code;
      asDestination |= travex::kRoutes[i].dst == f.code;
    }
    EXPECT_EQ(f.source, asSource) << f.code;
    EXPECT_EQ(f.destination, asDestination) << f.code;
  }
  for (size_t i = 0; i < travex::kRouteCount; ++i) {
    const FormatInfo* s = FindFormat(travex::kRoutes[i].src);
    const FormatInfo* d = FindFormat(travex::kRoutes[i].dst);
    ASSERT_TRUE(s && d) << "route " << i;
    EXPECT_EQ(s->planar(), d->planar()) << "route " << i;
  }
  EXPECT_EQ(FindFormat(FOURCC_RGB3), nullptr);  // only the shorthands' name for "BGR3"
  EXPECT_EQ(FindFormat(0), nullptr);
}

// The lookups against scans of the tables: every format code, and codes one
// bit away from each (many of which share its slot in the lookup), alone
// and in every pair.
TEST(Formats, LookupsFindWhatTheTablesHold) {
  std::vector<FourCC> codes = {0, FOURCC_RGB3, 0xFFFFFFFFu};
  for (const FormatInfo& f : travex::kFormats) {
    codes.push_back(f.code);
    for (int bit = 0; bit < 32; ++bit) codes.push_back(f.code ^ (1u << bit));
  }
  auto scanFormat = [](FourCC c) -> const FormatInfo* {
    for (const FormatInfo& f : travex::kFormats) {
      if (f.code == c) return &f;
    }
    return nullptr;
  };
  auto scanRoute = [](FourCC s, FourCC d) -> const travex::Route* {
    for (size_t i = 0; i < travex::kRouteCount; ++i) {
      if (travex::kRoutes[i].src == s && travex::kRoutes[i].dst == d) return &travex::kRoutes[i];
    }
    return nullptr;
  };
  for (FourCC s : codes) {
    ASSERT_EQ(FindFormat(s), scanFormat(s)) << std::hex << s;
    for (FourCC d : codes) {
      ASSERT_EQ(travex::FindRoute(s, d), scanRoute(s, d)) << std::hex << s << " to " << d;
    }
  }
}

TEST(Formats, FrameBytesCountEveryPlane) {
  EXPECT_EQ(travex::FrameBytes(*FindFormat(FOURCC_BGR3), 33, 7), 231);
  // 4:2:0 of odd sizes: chroma planes of half the pitch and rows, rounded down.
  EXPECT_EQ(travex::FrameBytes(*FindFormat(FOURCC_I420), 9, 5), 45 + 2 * 4 * 2);
  // Pitch times height may pass 32 bits.
  EXPECT_EQ(travex::FrameBytes(*FindFormat(FOURCC_BGRA), 65536 * 4, 65536), int64_t{1} << 34);
}

}  // namespace
