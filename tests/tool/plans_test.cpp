// The tool's composed plans and its habits through the binary: the same
// bytes on any number of threads, the plan it says it runs, sizes that keep
// the aspect, frames picked from a stream, and each new error in one line
// with nothing written.
#include <gtest/gtest.h>

#include <algorithm>

#include "tool_runner.h"

namespace tool_test {
namespace {

TEST(ToolPlans, ComposedPlansGiveTheSameBytesOnAnyNumberOfThreads) {
  TempDir dir;
  WriteBytes(dir / "in.rgb24", PictureStream(37, 23, 3, 9, 5));
  const std::vector<std::vector<std::string>> cases = {
      {"--to", "yuv420p", "-s", "50x30"},
      {"--to", "nv21", "-s", "19x11"},
      {"--to", "gray", "-s", "74x46"},
      {"--to", "yuv422p", "-s", "40x20"},
      {"--to", "ya8"},
      {"--to", "yuv444p", "-s", "20x30"},
      {"--to", "yuyv422", "-s", "18x23", "--chroma-loc", "left"},
      {"--to", "yuv420p", "-s", "18x10", "--chroma-loc", "topleft", "--interlaced"}};
  for (const auto& extra : cases) {
    Bytes first;
    for (const char* threads : {"1", "4"}) {
      std::vector<std::string> args{"convert", dir / "in.rgb24", dir / "out.raw", "--from",
                                    "rgb24",   "--in-size",      "37x23",         "-j",
                                    threads};
      args.insert(args.end(), extra.begin(), extra.end());
      const Ran r = Tool(args);
      ASSERT_EQ(r.status, 0) << extra[1] << ": " << r.err;
      if (first.empty()) {
        first = ReadBytes(dir / "out.raw");
      } else {
        EXPECT_EQ(ReadBytes(dir / "out.raw"), first) << extra[1];
      }
    }
    // And back: 4:2:0 and friends to packed RGB, scaled.
    std::vector<std::string> back{"convert",
                                  dir / "out.raw",
                                  dir / "back.raw",
                                  "--from",
                                  extra[1],
                                  "--in-size",
                                  extra.size() > 2 ? extra[3] : "37x23",
                                  "--to",
                                  "bgra",
                                  "-s",
                                  "33x21"};
    Bytes one;
    for (const char* threads : {"1", "4"}) {
      std::vector<std::string> args = back;
      args.insert(args.end(), {"-j", threads});
      const Ran r = Tool(args);
      ASSERT_EQ(r.status, 0) << extra[1] << ": " << r.err;
      if (one.empty()) {
        one = ReadBytes(dir / "back.raw");
        EXPECT_EQ(one.size(), 9u * 33 * 21 * 4);
      } else {
        EXPECT_EQ(ReadBytes(dir / "back.raw"), one) << extra[1];
      }
    }
  }
}

TEST(ToolPlans, VerboseNamesThePlanAndStreamsKeepTheirContainer) {
  TempDir dir;
  WriteBytes(dir / "in.ppm", Pnm(16, 8, Picture(16, 8, 3), 3));
  Ran r = Tool({"convert", dir / "in.ppm", dir / "out.y4m", "--verbose"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "travex: BGR3 -> VUYA (1 call), VUYA -> I420 (plane split, 1 call per plane, chroma "
            "rows then columns, center)\n");
  // White stays white in grey: the full range, not the library's luma.
  WriteBytes(dir / "white.ppm", Pnm(4, 2, Bytes(24, 255), 3));
  ASSERT_EQ(Tool({"convert", dir / "white.ppm", dir / "white.pgm", "--to", "gray"}).status, 0);
  const Bytes grey = ReadBytes(dir / "white.pgm");
  EXPECT_EQ(Bytes(grey.end() - 8, grey.end()), Bytes(8, 255));
  // Standard output keeps the input's container; -1 keeps the aspect,
  // rounded to whole chroma samples; --start and --frames pick frames.
  RunOptions pipes;
  pipes.stdoutPath = dir / "piped";
  r = Tool({"convert", dir / "out.y4m", "-", "-s", "-1:5"}, pipes);
  ASSERT_EQ(r.status, 0) << r.err;
  const Bytes piped = ReadBytes(dir / "piped");
  const std::string head = "YUV4MPEG2 W10 H5 ";
  EXPECT_EQ(std::string(piped.begin(), piped.begin() + head.size()), head);
  WriteBytes(dir / "five.rgb24", PictureStream(4, 2, 3, 5, 5));
  ASSERT_EQ(Tool({"convert", dir / "five.rgb24", dir / "two.rgb", "--from", "rgb24", "--in-size",
                  "4x2", "--start", "2", "--frames", "2"})
                .status,
            0);
  const Bytes five = PictureStream(4, 2, 3, 5, 5);
  EXPECT_EQ(ReadBytes(dir / "two.rgb"), Bytes(five.begin() + 48, five.begin() + 96));
}

// The tool's byte moves keep every sample where the layouts put it, at
// widths on either side of the blocks they move at once and at odd widths,
// whose last 4:2:2 pair has one pixel (its second luma made as a copy).
TEST(ToolPlans, ByteMovesKeepEverySampleAtAnyWidth) {
  TempDir dir;
  auto bytes = [](size_t n, uint32_t seed) {
    Bytes b(n);
    for (uint8_t& v : b) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
    return b;
  };
  constexpr int kRows = 3;
  for (int w : {1, 2, 3, 15, 16, 17, 31, 32, 33, 34, 47, 48, 49, 50, 65, 97}) {
    const size_t n = static_cast<size_t>(w) * kRows, cw = (w + 1) / 2;
    // Packed 4:2:2 and its planes, each sample named by where it lies.
    const Bytes planes422 = bytes(n + 2 * cw * kRows, w);
    Bytes yuyv(4 * cw * kRows), uyvy(yuyv.size());
    for (size_t y = 0; y < kRows; ++y) {
      for (size_t i = 0; i < cw; ++i) {
        const uint8_t* luma = &planes422[y * w];
        const uint8_t y0 = luma[2 * i], y1 = luma[2 * i + 1 < size_t(w) ? 2 * i + 1 : 2 * i];
        const uint8_t u = planes422[n + y * cw + i], v = planes422[n + (kRows + y) * cw + i];
        const size_t at = 4 * (y * cw + i);
        yuyv[at] = uyvy[at + 1] = y0;
        yuyv[at + 1] = uyvy[at] = u;
        yuyv[at + 2] = uyvy[at + 3] = y1;
        yuyv[at + 3] = uyvy[at + 2] = v;
      }
    }
    // An odd row's last pair read as packed 4:2:2 drops its second luma.
    Bytes split = planes422;
    const Bytes rgb = bytes(3 * n, w + 1);
    Bytes bgr(rgb.size());
    for (size_t i = 0; i < n; ++i) {
      bgr[3 * i] = rgb[3 * i + 2];
      bgr[3 * i + 1] = rgb[3 * i + 1];
      bgr[3 * i + 2] = rgb[3 * i];
    }
    const Bytes planes444 = bytes(4 * n, w + 2);
    Bytes vuya(4 * n), vuyaOpaque(4 * n);
    for (size_t i = 0; i < n; ++i) {
      vuya[4 * i] = vuyaOpaque[4 * i] = planes444[2 * n + i];
      vuya[4 * i + 1] = vuyaOpaque[4 * i + 1] = planes444[n + i];
      vuya[4 * i + 2] = vuyaOpaque[4 * i + 2] = planes444[i];
      vuya[4 * i + 3] = planes444[3 * n + i];
      vuyaOpaque[4 * i + 3] = 255;
    }
    // 4:2:0 planes and their chroma interleaved as U, V or V, U pairs.
    const size_t chroma420 = cw * ((kRows + 1) / 2);
    const Bytes i420 = bytes(n + 2 * chroma420, w + 4);
    Bytes nv12(i420.begin(), i420.begin() + n), nv21 = nv12;
    for (size_t i = 0; i < chroma420; ++i) {
      const uint8_t u = i420[n + i], v = i420[n + chroma420 + i];
      nv12.insert(nv12.end(), {u, v});
      nv21.insert(nv21.end(), {v, u});
    }
    struct Case {
      std::string from, to;
      Bytes in, out;
    };
    std::vector<Case> cases = {
        {"rgb24", "bgr24", rgb, bgr},
        {"bgr24", "rgb24", bgr, rgb},
        {"yuyv422", "yuv422p", yuyv, split},
        {"uyvy422", "yuv422p", uyvy, split},
        {"yuv422p", "yuyv422", planes422, yuyv},
        {"yuv422p", "uyvy422", planes422, uyvy},
        {"yuva444p", "vuya", planes444, vuya},
        {"yuv444p", "vuya", Bytes(planes444.begin(), planes444.begin() + 3 * n), vuyaOpaque},
        {"vuya", "yuva444p", vuya, planes444},
        {"vuya", "yuv444p", vuya, Bytes(planes444.begin(), planes444.begin() + 3 * n)},
        {"nv12", "yuv420p", nv12, i420},
        {"nv21", "yuv420p", nv21, i420},
        {"yuv420p", "nv12", i420, nv12},
        {"yuv420p", "nv21", i420, nv21},
    };
    // 4-byte layouts from and to "BGRA": the places of B, G, R and A (-1:
    // an unused byte, read as opaque alpha and written as 255).
    const Bytes bgra = bytes(4 * n, w + 3);
    struct Layout {
      const char* name;
      int b, g, r, a;
    };
    for (const Layout& l :
         {Layout{"rgba", 2, 1, 0, 3}, Layout{"argb", 3, 2, 1, 0}, Layout{"abgr", 1, 2, 3, 0},
          Layout{"bgr0", 0, 1, 2, -1}, Layout{"rgb0", 2, 1, 0, -1}, Layout{"0rgb", 3, 2, 1, -1},
          Layout{"0bgr", 1, 2, 3, -1}}) {
      Bytes laid(4 * n, 255), read = bgra;
      for (size_t i = 0; i < n; ++i) {
        const int places[4] = {l.b, l.g, l.r, l.a};
        for (int k = 0; k < 4; ++k) {
          if (places[k] >= 0) laid[4 * i + places[k]] = bgra[4 * i + k];
        }
        if (l.a < 0) read[4 * i + 3] = 255;
      }
      cases.push_back({"bgra", l.name, bgra, laid});
      cases.push_back({l.name, "bgra", laid, read});
    }
    for (const Case& c : cases) {
      const std::string at = c.from + " -> " + c.to + " " + std::to_string(w) + " wide";
      WriteBytes(dir / "in.raw", c.in);
      const Ran r = Tool({"convert", dir / "in.raw", dir / "out.raw", "--from", c.from, "--in-size",
                          std::to_string(w) + "x" + std::to_string(kRows), "--to", c.to});
      ASSERT_EQ(r.status, 0) << at << ": " << r.err;
      EXPECT_EQ(ReadBytes(dir / "out.raw"), c.out) << at;
    }
  }
}

// Each case runs in a folder holding "pic.ppm" and "old.png"; it fails
// with one line and leaves the folder as it was.
TEST(ToolPlans, NewErrorsAreOneLineAndWriteNothing) {
  TempDir dir;
  WriteBytes(dir / "pic.ppm", Pnm(8, 6, Picture(8, 6, 3), 3));
  WriteBytes(dir / "old.png", Bytes{1, 2, 3});
  WriteBytes(dir / "deep.y4m", Bytes{});
  const std::string deep = "YUV4MPEG2 W8 H6 C420p10\nFRAME\n";
  WriteBytes(dir / "deep.y4m", Bytes(deep.begin(), deep.end()));
  WriteBytes(dir / "row.yuv", Bytes(16, 100));  // one 8 x 1 yuv420p frame
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{dir / "pic.ppm", dir / "out.jpg"}, "out.jpg: unknown output extension; known: .png"},
      {{dir / "pic.ppm", dir / "out.raw", "-s", "-1x-1"}, "--size needs WxH or W:H"},
      {{dir / "pic.ppm", dir / "out.raw", "-s", "-2x10"}, "--size needs WxH or W:H"},
      {{dir / "pic.ppm", dir / "old.png", "-n"}, "old.png: exists, and -n keeps existing files"},
      {{dir / "deep.y4m", dir / "out.y4m"}, "deep.y4m: C420p10 frames are not supported"},
      {{dir / "pic.ppm", dir / "out.raw", "--start", "3"}, "holds 1 frames, none from --start 3"},
      {{dir / "pic.ppm", dir / "out.y4m", "--copy", "-s", "4x4"},
       "out.y4m: --copy keeps the common area of two sizes only where the library converts the "
       "pair in one call, and BGR3 to I420 is composed of several"},
      {{dir / "row.yuv", dir / "out.rgb", "--from", "yuv420p", "--in-size", "8x1", "-s", "8x4",
        "--interlaced"},
       "row.yuv: the library cannot scale a 8x1 I420 frame to 8x4 I420 with --interlaced: a field "
       "of it is too small to scale from"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"convert"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran r = Tool(args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    std::vector<std::string> left = dir.Entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"deep.y4m", "old.png", "pic.ppm", "row.yuv"}))
        << c.message;
    EXPECT_EQ(ReadBytes(dir / "old.png"), (Bytes{1, 2, 3}));
  }
  // A misspelt option names the nearest one.
  const Ran r = Tool({"convert", dir / "pic.ppm", dir / "out.raw", "--frmes", "2"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("did you mean --frames?"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tool_test
