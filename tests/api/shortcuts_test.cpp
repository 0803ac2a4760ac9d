// The shortcuts against the general path, whole calls on every route at
// every processor level: geometries that meet them (reductions by powers of
// two, whose horizontal tables only take whole samples and whose vertical
// weights are all one half; vertical weights within 128 of 0 or 65536;
// tables that take whole samples but clamp or mirror) must give the bytes
// of the general algorithm.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "api/engine.h"
#include "api/formats.h"
#include "api/routes.h"
#include "support/frame.h"
#include "support/levels.h"

namespace {

using travex::Engine;
using travex::MakeEngine;
using travex::RunCall;
using travex_test::Frame;

int32_t PixelBytes(FourCC f) { return travex::FindFormat(f)->bytesPerPixel; }

struct Geometry {
  const char* name;
  int32_t sw, sh, dw, dh;
  uint32_t flags;
  bool hasCrop;
  CropRect crop;
  bool hard = false;  // source bytes 0 and 255 only: the largest differences
};

const Geometry kGeometries[] = {
    // Rows that map one to one are read where they are, by the sink too.
    {"unscaled", 33, 9, 33, 9, FILTER_LINEAR, false, {}},
    {"unscaled, cropped", 40, 9, 30, 7, FILTER_POINT, true, {6 * 256, 1 * 256, 35 * 256, 7 * 256}},
    {"halved", 64, 32, 32, 16, FILTER_LINEAR, false, {}},
    {"halved smooth", 64, 32, 32, 16, FILTER_SMOOTH, false, {}},
    {"quartered smooth", 128, 20, 32, 5, FILTER_SMOOTH, false, {}},
    // Pairs halved twice in one pass: rows with many steps, and rows whose
    // last step ends at each place before the last outputs.
    {"quartered wide", 1000, 8, 250, 4, FILTER_LINEAR, false, {}, true},
    {"quartered wide smooth", 804, 6, 201, 3, FILTER_SMOOTH, false, {}},
    {"quartered, mirrored down", 276, 12, 69, 6, FILTER_LINEAR, true, {0, 11 * 256, 275 * 256, 0}},
    {"halved interlaced", 64, 34, 32, 18, FILTER_LINEAR | FLAG_INTERLACED, false, {}},
    {"halved odd", 62, 30, 31, 15, FILTER_LINEAR, false, {}},
    // Rows of 8 to 16 pixels halved whole, pairs of them averaged.
    {"halved small", 16, 16, 8, 8, FILTER_LINEAR, false, {}},
    {"halved small odd", 13, 10, 6, 5, FILTER_LINEAR, false, {}},
    {"halved small, mirrored down", 10, 12, 5, 6, FILTER_LINEAR, true, {0, 11 * 256, 9 * 256, 0}},
    // Vertical weights start near 0 and wrap past 65536 - 128 further down:
    // 32, 98, 163, ... and 65392, 65457, 65523 near the bottom.
    {"near-whole weights", 8, 1000, 8, 999, FILTER_LINEAR, false, {}, true},
    {"near-whole weights halved", 16, 1000, 8, 999, FILTER_LINEAR, false, {}, true},
    {"near-whole weights wide", 40, 300, 40, 299, FILTER_LINEAR, false, {}},
    {"mirrored", 37, 23, 37, 20, FILTER_LINEAR, true, {36 * 256, 0, 0, 22 * 256}},
    {"mirrored halved", 36, 23, 18, 20, FILTER_LINEAR, true, {35 * 256, 0, 0, 22 * 256}},
    // Whole samples, but the first entries clamp to the frame's edge.
    {"halved past the left edge",
     48,
     16,
     24,
     8,
     FILTER_LINEAR,
     true,
     {-4 * 256, 0, 43 * 256, 15 * 256}},
    {"halved past the right edge",
     48,
     16,
     24,
     8,
     FILTER_LINEAR,
     true,
     {8 * 256, 0, 55 * 256, 15 * 256}},
    {"halved from a fraction",
     48,
     16,
     20,
     8,
     FILTER_LINEAR,
     true,
     {3 * 256 + 77, 0, 42 * 256 + 77, 15 * 256}},
    // Rows long enough for the streamed converters to store whole cache
    // lines past the caches (every shipped engine here streams).
    {"unscaled wide", 300, 4, 300, 4, FILTER_LINEAR, false, {}},
    {"halved wide", 602, 6, 301, 3, FILTER_LINEAR, false, {}},
    {"corners",
     50,
     12,
     25,
     6,
     FILTER_LINEAR | (ALIGN_CORNERS << 12) | (ALIGN_CORNERS << 14),
     false,
     {}},
};

TEST(Shortcuts, MatchTheGeneralPathOnEveryRoute) {
  std::mt19937 rng(11);
  std::vector<uint8_t> palette(1024);
  for (auto& b : palette) b = static_cast<uint8_t>(rng());
  for (travex::CpuLevel level : travex_test::MachineLevels()) {
    // Destinations of any size stream where the call only writes them.
    Engine fast = MakeEngine(level);
    fast.streamFrom = 0;
    const Engine general = MakeEngine(level, true);
    for (size_t r = 0; r < travex::kRouteCount; ++r) {
      const travex::Route& route = travex::kRoutes[r];
      const bool planar = travex::FindFormat(route.src)->planar();
      const bool blendable = route.dst == FOURCC_BGRA || route.dst == FOURCC_VUYA;
      for (const Geometry& g : kGeometries) {
        for (uint32_t mode : {0u, MODE_BLEND_OVER}) {
          if (mode && !blendable) continue;
          const int32_t sb = PixelBytes(route.src), db = PixelBytes(route.dst);
          // Planar frames hold their chroma planes below the luma rows; the
          // planes' rows, at half the pitch, would run into the padding (which
          // reads fault under ASan), so planar frames have none.
          const int32_t pad = planar ? 0 : 7;
          Frame src(g.sw * sb, planar ? 2 * g.sh : g.sh, pad);
          src.FillRandom(static_cast<uint32_t>(r * 131 + level));
          if (g.hard) {
            for (int32_t y = 0; y < src.rows(); ++y) {
              for (int32_t x = 0; x < src.rowBytes(); ++x) {
                src.row(y)[x] = (src.row(y)[x] & 1) ? 255 : 0;
              }
            }
          }
          Frame a(g.dw * db, planar ? 2 * g.dh : g.dh, pad),
              b(g.dw * db, planar ? 2 * g.dh : g.dh, pad);
          a.FillRandom(7);
          b.FillRandom(7);
          const uint32_t m = mode | (g.hasCrop ? MODE_CROP : 0);
          const CropRect* crop = g.hasCrop ? &g.crop : nullptr;
          ASSERT_EQ(
              RunCall(fast, m, route.src, src.data(), src.pitch(), g.sw, g.sh, route.dst, a.data(),
                      a.pitch(), g.dw, g.dh, palette.data(), g.flags, crop, nullptr),
              RunCall(general, m, route.src, src.data(), src.pitch(), g.sw, g.sh, route.dst,
                      b.data(), b.pitch(), g.dw, g.dh, palette.data(), g.flags, crop, nullptr));
          ASSERT_EQ(a.Memory(), b.Memory())
              << "level " << level << " route " << r << " (" << g.name << ", mode " << mode << ")";
        }
      }
    }
  }
}

}  // namespace
