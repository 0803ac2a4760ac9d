// The command-line tool through its binary: help, containers, streams,
// threads, options and every kind of error.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "tool_runner.h"

namespace tool_test {
namespace {

TEST(ToolCommandLine, EverySubcommandHasHelpAndTheToolHasAVersion) {
  // The first element spells out its type because the element type of the braced list is deduced
  // from it; the bare lists after it could not supply one.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"-h"},
                                               {"convert", "--help"},
                                               {"convert", "-h"},
                                               {"formats", "--help"},
                                               {"demo", "--help"},
                                               {"demo", "-h"}}) {
    const Ran r = Tool(args);
    EXPECT_EQ(r.status, 0) << args.back();
    EXPECT_NE(r.out.find("Usage:"), std::string::npos) << args.back();
  }
  const Ran v = Tool({"--version"});
  EXPECT_EQ(v.status, 0);
  // rfind with position 0 can only match at the very start, so this asks whether the output begins
  // with "travex ".
  EXPECT_EQ(v.out.rfind("travex ", 0), 0u) << v.out;
  // A mistake in the arguments is one line and exit status 2.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"convert", "a"},
                                               {"convert", "a", "b", "--bogus"},
                                               {"convert", "a", "b", "--filter", "cubic"}}) {
    // Status 2 is expected for a missing output name, an unknown option and an unknown filter. An
    // unknown format name or a bad --size value ends with status 1 instead, as the cases of
    // EachFailureIsOneLineNamingTheFileAndLeavesNoOutput expect.
    const Ran r = Tool(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(Lines(r.err), 1) << r.err;
  }
}

TEST(ToolFormats, NamesAreCaseInsensitiveAndTheMatrixIsWhatConvertDoes) {
  TempDir dir;
  const Ran list = Tool({"formats"});
  ASSERT_EQ(list.status, 0);
  // The matrix rows: a code, then one mark per destination column.
  std::istringstream in(list.out.substr(list.out.find("Served pairs")));
  std::string line, header;
  std::getline(in, line);
  std::getline(in, line);
  std::getline(in, header);
  std::vector<std::string> codes;
  std::istringstream h(header);
  for (std::string c; h >> c;) codes.push_back(c);
  ASSERT_EQ(codes.size(), 11u);
  WriteBytes(dir / "palette", Bytes(1024, 9));
  for (size_t s = 0; s < codes.size(); ++s) {
    ASSERT_TRUE(std::getline(in, line));
    std::istringstream row(line);
    std::string code, mark;
    row >> code;
    EXPECT_EQ(code, codes[s]);
    // One 2 x 2 frame of the source's layout.
    const size_t bytes = code == "BGRA" || code == "VUYA"   ? 16
                         : code == "BGR3"                   ? 12
                         : code == "GRAY" || code == "LUT8" ? 4
                         : code == "I420" || code == "YV12" ? 6
                                                            : 8;
    WriteBytes(dir / "frame", Bytes(bytes, 100));
    for (size_t d = 0; d < codes.size(); ++d) {
      row >> mark;
      std::string lower = codes[d];
      std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
      // Served pairs are one call, but for packed 4:2:2 into colour, whose
      // pairs are read as planes so that chroma is interpolated where it is
      // sited (one call with --chroma-loc library); the others but palette
      // outputs are composed of several.
      const bool packed422 = code == "YUYV" || code == "UYVY";
      const bool sited = mark == "x" && packed422 && codes[d] != "YUYV" && codes[d] != "UYVY";
      const std::string direct = "travex: " + code + " -> " + codes[d] + " (1 call)\n";
      const Ran r = Tool({"convert", dir / "frame", dir / "out.raw", "--from", code, "--in-size",
                          "2x2", "--to", lower, "--palette", dir / "palette", "--verbose"});
      EXPECT_EQ(r.status == 0, codes[d] != "LUT8") << code << " to " << codes[d] << ": " << r.err;
      EXPECT_EQ(r.err == direct, mark == "x" && !sited)
          << code << " to " << codes[d] << ": " << r.err;
      if (sited) {
        const Ran library =
            Tool({"convert", dir / "frame", dir / "out.raw", "--from", code, "--in-size", "2x2",
                  "--to", lower, "--chroma-loc", "library", "--verbose"});
        EXPECT_EQ(library.err, direct) << code << " to " << codes[d];
      }
    }
  }
  // Video-tool names and aliases, in any case.
  WriteBytes(dir / "frame", Bytes(16, 100));
  for (const char* name : {"yuyv422", "YUY2", "yuyv", "YUYV", "Uyvy422", "bgr24", "RGB565LE"}) {
    EXPECT_EQ(Tool({"convert", dir / "frame", dir / "out.raw", "--from", "bgra", "--in-size", "2x2",
                    "--to", name})
                  .status,
              0)
        << name;
  }
}

// Each case runs the tool in a folder holding "pic.ppm" (8 x 6), "two.bgra"
// (two 8 x 6 BGRA frames), "sub" (a folder), "short.y4m" and "mixed.ppm" (a
// stream of two pictures of different sizes); it must fail
// with one line naming the file and the reason, and create no output.
TEST(ToolErrors, EachFailureIsOneLineNamingTheFileAndLeavesNoOutput) {
  struct Case {
    std::vector<std::string> args;  // "@" stands for the folder
    std::string message;
  };
  const Case cases[] = {
      {{"@/missing.png", "@/out.png"}, "@/missing.png: cannot open: No such file or directory"},
      {{"@/sub", "@/out.png"}, "@/sub: cannot read: Is a directory"},
      {{"@/two.bgra", "@/out.raw", "--from", "bgra", "--in-size", "8x5"},
       "@/two.bgra: 384 bytes are not a whole number of 8x5 BGRA frames of 160 bytes"},
      {{"@/two.bgra", "@/out.raw", "--from", "bgra", "--in-size", "7x6"},
       "@/two.bgra: 384 bytes are not a whole number"},
      {{"@/two.bgra", "@/out.raw"}, "@/two.bgra: not a PNG, PGM/PPM or YUV4MPEG2 file"},
      {{"@/short.y4m", "@/out.y4m"}, "@/short.y4m: frame 1 is truncated"},
      {{"@/pic.ppm", "@/out.raw", "--to", "bgrz"}, "unknown format 'bgrz'; known: BGRA (bgra)"},
      {{"@/pic.ppm", "@/out.raw", "--to", "pal8"},
       "@/out.raw: no conversion of BGR3 frames to LUT8"},
      {{"@/pic.ppm", "@/out.png", "--to", "yuyv422"}, "@/out.png: a PNG output holds"},
      {{"@/two.bgra", "@/out.png", "--from", "bgra", "--in-size", "8x6"},
       "@/out.png: a PNG holds one picture, and @/two.bgra holds 2 frames"},
      {{"@/pic.ppm", "@/out.raw", "--crop", "4,0,5,6"},
       "@/pic.ppm: --crop 4,0,5,6 does not lie inside the 8x6 picture"},
      {{"@/pic.ppm", "@/out.raw", "--size", "0x6"}, "--size needs WxH"},
      {{"@/pic.ppm", "@/out.raw", "--from", "lut8", "--in-size", "8x6"}, "needs --palette"},
      {{"@/pic.ppm", "@/nowhere/out.png"}, "@/nowhere/out.png: cannot create: No such file"},
      {{"@/pic.ppm", "@/sub"}, "@/sub: cannot write: Is a directory"},
      {{"@/mixed.ppm", "@/out.ppm"}, "@/mixed.ppm: picture 2 differs in size or kind"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes(dir / "pic.ppm", Pnm(8, 6, Picture(8, 6, 3), 3));
    WriteBytes(dir / "two.bgra", PictureStream(8, 6, 4, 2, 7));
    std::filesystem::create_directory(dir / "sub");
    const std::string y4m = "YUV4MPEG2 W8 H6 F25:1 C420jpeg\nFRAME\n0123456789";
    WriteBytes(dir / "short.y4m", Bytes(y4m.begin(), y4m.end()));
    Bytes mixed = Pnm(8, 6, Picture(8, 6, 3), 3);
    const Bytes other = Pnm(6, 8, Picture(6, 8, 3), 3);
    mixed.insert(mixed.end(), other.begin(), other.end());
    WriteBytes(dir / "mixed.ppm", mixed);
    auto place = [&](std::string s) {
      for (size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, dir.path());
      return s;
    };
    std::vector<std::string> args{"convert"};
    for (const std::string& a : c.args) args.push_back(place(a));
    const Ran r = Tool(args);
    const std::string message = place(c.message);
    EXPECT_EQ(r.status, 1) << message;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_EQ(r.err.rfind("travex: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err << "wanted: " << message;
    std::vector<std::string> left = dir.Entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"mixed.ppm", "pic.ppm", "short.y4m", "sub", "two.bgra"}))
        << message;
  }
}

TEST(ToolErrors, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  WriteBytes(dir / "pic.ppm", Pnm(64, 48, Picture(64, 48, 3), 3));
  WriteBytes(dir / "out.raw", Bytes{'o', 'l', 'd'});
  RunOptions limited;
  limited.fileSizeLimit = 4096;  // the frame needs 64 x 48 x 4 bytes
  const Ran r = Tool({"convert", dir / "pic.ppm", dir / "out.raw", "--to", "bgra"}, limited);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "travex: " + dir / "out.raw" + ": cannot write: File too large\n");
  EXPECT_EQ(ReadBytes(dir / "out.raw"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(dir.Entries().size(), 2u);
  // A device is written in place; its failure is reported all the same.
  const Ran full = Tool({"convert", dir / "pic.ppm", "/dev/full", "--to", "bgra"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "travex: /dev/full: cannot write: No space left on device\n");
  // A PNG is written as it is encoded (noise: far more than the limit),
  // and fails alike.
  Bytes noise(128 * 128 * 3);
  uint32_t x = 1;
  for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  WriteBytes(dir / "noise.ppm", Pnm(128, 128, noise, 3));
  WriteBytes(dir / "out.png", Bytes{'o', 'l', 'd'});
  const Ran png = Tool({"convert", dir / "noise.ppm", dir / "out.png"}, limited);
  EXPECT_EQ(png.status, 1);
  EXPECT_EQ(png.err, "travex: " + dir / "out.png" + ": cannot write: File too large\n");
  EXPECT_EQ(ReadBytes(dir / "out.png"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(dir.Entries().size(), 4u);
}

TEST(ToolStreams, EveryFrameIsConvertedInOrderOnAnyNumberOfThreads) {
  TempDir dir;
  const int frames = 9;
  WriteBytes(dir / "in.bgra", PictureStream(24, 16, 4, frames, 7));
  // An odd output width: every 4:2:2 row ends in a whole pair.
  const std::vector<std::string> common{"--from",  "bgra",   "--in-size", "24x16",    "--to",
                                        "yuyv422", "--size", "13x9",      "--filter", "smooth"};
  auto convert = [&](const std::string& in, const std::string& out, const char* threads) {
    std::vector<std::string> args{"convert", in, out, "-j", threads};
    args.insert(args.end(), common.begin(), common.end());
    return Tool(args).status;
  };
  ASSERT_EQ(convert(dir / "in.bgra", dir / "one.yuyv", "1"), 0);
  ASSERT_EQ(convert(dir / "in.bgra", dir / "four.yuyv", "4"), 0);
  const Bytes one = ReadBytes(dir / "one.yuyv");
  const size_t frameBytes = 4 * 7 * 9;
  ASSERT_EQ(one.size(), frames * frameBytes);
  EXPECT_EQ(ReadBytes(dir / "four.yuyv"), one);
  // Frame 6 alone gives frame 6 of the stream.
  const Bytes all = ReadBytes(dir / "in.bgra");
  const size_t inBytes = 24 * 16 * 4;
  WriteBytes(dir / "six.bgra", Bytes(all.begin() + 6 * inBytes, all.begin() + 7 * inBytes));
  ASSERT_EQ(convert(dir / "six.bgra", dir / "six.yuyv", "1"), 0);
  EXPECT_EQ(ReadBytes(dir / "six.yuyv"),
            Bytes(one.begin() + 6 * frameBytes, one.begin() + 7 * frameBytes));

  // A YUV4MPEG2 stream through standard input and output, threaded.
  std::string y4m = "YUV4MPEG2 W9 H7 F30000:1001 Ip A1:1 C420mpeg2 XYSCSS=420MPEG2\n";
  Bytes stream(y4m.begin(), y4m.end());
  for (int i = 0; i < 5; ++i) {
    const std::string tag = "FRAME\n";
    stream.insert(stream.end(), tag.begin(), tag.end());
    const Bytes f = Picture(9 * 15, 1, 1, i);  // 63 luma + 2 x 5 x 4 chroma samples
    stream.insert(stream.end(), f.begin(), f.begin() + 63 + 40);
  }
  WriteBytes(dir / "in.y4m", stream);
  RunOptions pipes;
  pipes.stdinPath = dir / "in.y4m";
  pipes.stdoutPath = dir / "a.y4m";
  ASSERT_EQ(
      Tool({"convert", "-", "-", "--container", "y4m", "-s", "17x11", "-j", "1"}, pipes).status, 0);
  pipes.stdoutPath = dir / "b.y4m";
  ASSERT_EQ(
      Tool({"convert", "-", "-", "--container", "y4m", "-s", "17x11", "-j", "3"}, pipes).status, 0);
  const Bytes a = ReadBytes(dir / "a.y4m");
  EXPECT_EQ(ReadBytes(dir / "b.y4m"), a);
  // The tags stay, the aspect ratio of a scaled stream is unknown.
  const std::string header = "YUV4MPEG2 W17 H11 F30000:1001 Ip A0:0 C420mpeg2 XYSCSS=420MPEG2\n";
  ASSERT_GT(a.size(), header.size());
  EXPECT_EQ(std::string(a.begin(), a.begin() + header.size()), header);
  EXPECT_EQ(a.size(), header.size() + 5 * (6 + 17 * 11 + 2 * 9 * 6));
}

TEST(ToolErrors, AStreamThatStopsInsideAFrameIsAnError) {
  TempDir dir;
  Bytes s = PictureStream(8, 6, 4, 3, 7);
  s.resize(s.size() - 10);
  WriteBytes(dir / "cut.bgra", s);
  // Through a pipe, whose length is not known in advance.
  const Ran r =
      RunProgram("/bin/sh", {"-c", "cat " + dir / "cut.bgra" + " | " + TRAVEX_TOOL + " convert - " +
                                       dir / "out.raw" + " --from bgra --in-size 8x6"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "travex: standard input: frame 3 holds 182 of its 192 bytes (truncated, or not "
            "8x6 BGRA)\n");
  EXPECT_FALSE(Exists(dir / "out.raw"));
}

// Pictures through every container and back keep every byte.
TEST(ToolContainers, RoundTripsKeepEveryByte) {
  TempDir dir;
  // Rows of 39 and 13 bytes are not multiples of 4, so a mistake in row padding would change the
  // result.
  const Bytes ppm = Pnm(13, 7, Picture(13, 7, 3), 3), pgm = Pnm(13, 7, Picture(13, 7, 1), 1);
  WriteBytes(dir / "in.ppm", ppm);
  WriteBytes(dir / "in.pgm", pgm);
  // Each step names an input, an output and then its extra options. The steps form two chains, so
  // their order matters: a later step reads what an earlier one wrote, and only the ends are
  // compared with the start.
  const std::vector<std::vector<std::string>> steps = {
      {"in.ppm", "a.png"},
      {"a.png", "a.bgr", "--to", "BGR3"},
      {"a.bgr", "b.ppm", "--from", "bgr24", "--in-size", "13x7"},
      {"in.pgm", "c.png"},
      {"c.png", "c.y4m"},
      {"c.y4m", "d.pgm"},
  };
  for (const auto& step : steps) {
    std::vector<std::string> args{"convert", dir / step[0], dir / step[1]};
    args.insert(args.end(), step.begin() + 2, step.end());
    const Ran r = Tool(args);
    ASSERT_EQ(r.status, 0) << step[1] << ": " << r.err;
  }
  EXPECT_EQ(ReadBytes(dir / "b.ppm"), ppm);
  EXPECT_EQ(ReadBytes(dir / "d.pgm"), pgm);

  // A stream of PPM pictures stays a stream, every picture kept.
  Bytes stream;
  for (int i = 0; i < 3; ++i) {
    const Bytes p = Pnm(13, 7, Picture(13, 7, 3, i), 3);
    stream.insert(stream.end(), p.begin(), p.end());
  }
  WriteBytes(dir / "stream.ppm", stream);
  ASSERT_EQ(Tool({"convert", dir / "stream.ppm", dir / "copy.pnm", "-j", "2"}).status, 0);
  // Compares headers too, so the tool must write them exactly as Pnm does.
  EXPECT_EQ(ReadBytes(dir / "copy.pnm"), stream);

  // 4:2:0 at an odd size: raw to YUV4MPEG2, to YV12 and back with point
  // sampling.
  const Bytes i420 = Picture(13 * 7 + 2 * 7 * 4, 1, 1, 3);
  WriteBytes(dir / "odd.i420", i420);
  for (const auto& step : std::vector<std::vector<std::string>>{
           {"odd.i420", "odd.y4m", "--from", "i420", "--in-size", "13x7"},
           {"odd.y4m", "odd.yv12", "--to", "yv12", "--filter", "point"},
           {"odd.yv12", "back.i420", "--from", "YV12", "--in-size", "13x7", "--to", "iyuv",
            "--filter", "point"}}) {
    std::vector<std::string> args{"convert", dir / step[0], dir / step[1]};
    args.insert(args.end(), step.begin() + 2, step.end());
    const Ran r = Tool(args);
    ASSERT_EQ(r.status, 0) << step[1] << ": " << r.err;
  }
  EXPECT_EQ(ReadBytes(dir / "back.i420"), i420);
  // YV12 holds the same planes with the chroma ones swapped.
  const Bytes yv12 = ReadBytes(dir / "odd.yv12");
  ASSERT_EQ(yv12.size(), i420.size());
  // Luma fills bytes 0 to 90 in both layouts. The chroma plane at 91 to 118 in one is at 119 to
  // 146 in the other, and the reverse.
  EXPECT_TRUE(std::equal(i420.begin(), i420.begin() + 91, yv12.begin()));
  EXPECT_TRUE(std::equal(i420.begin() + 91, i420.begin() + 119, yv12.begin() + 119));
  EXPECT_TRUE(std::equal(i420.begin() + 119, i420.end(), yv12.begin() + 91));
}

// Returns void because the ASSERT macros need it. A failure ends only this helper, not the calling
// test, though the test is still marked as failed.
void WritePng(const std::string& path, int w, int h, png_uint_32 format, const Bytes& pixels,
              const Bytes& colormap = {}) {
  png_image image;
  // libpng's simplified API requires the structure to be zeroed before its version is set.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = format;
  // Three bytes for each entry; an empty colormap gives 0 entries, and a null pointer is passed
  // below.
  image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 3);
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0,
                                      colormap.empty() ? nullptr : colormap.data()))
      << image.message;
}

TEST(ToolContainers, PngPalettesAndGreyWithAlphaAreRead) {
  TempDir dir;
  const int w = 9, h = 5;
  const Bytes colormap = {255, 0, 0, 0, 200, 40, 20, 30, 250, 128, 128, 128};  // R, G, B
  Bytes indices(w * h), rgb;
  for (int i = 0; i < w * h; ++i) {
    // Gives 0, 3, 2, 1, 0, 3, 2, 1, 0 along each row, so all four colours occur.
    indices[i] = static_cast<uint8_t>((i * 7 + i / w) % 4);
    // Builds the same picture with its colours looked up, as the reference for the palette file.
    rgb.insert(rgb.end(), colormap.begin() + 3 * indices[i], colormap.begin() + 3 * indices[i] + 3);
  }
  WritePng(dir / "pal.png", w, h, PNG_FORMAT_RGB_COLORMAP, indices, colormap);
  WritePng(dir / "rgb.png", w, h, PNG_FORMAT_RGB, rgb);
  ASSERT_EQ(Tool({"convert", dir / "pal.png", dir / "pal.bgra", "--to", "bgra"}).status, 0);
  Bytes bgra;
  // Turns R, G, B into B, G, R with opaque alpha: the first entry, 255, 0, 0, becomes 0, 0, 255,
  // 255.
  for (size_t i = 0; i < rgb.size(); i += 3)
    bgra.insert(bgra.end(), {rgb[i + 2], rgb[i + 1], rgb[i], 255});
  EXPECT_EQ(ReadBytes(dir / "pal.bgra"), bgra);
  // A YUV output gets the palette in YUV: the same as from the RGB picture.
  for (const char* to : {"uyvy422", "vuya"}) {
    ASSERT_EQ(Tool({"convert", dir / "pal.png", dir / "pal.yuv", "--to", to}).status, 0);
    ASSERT_EQ(Tool({"convert", dir / "rgb.png", dir / "rgb.yuv", "--to", to}).status, 0);
    EXPECT_EQ(ReadBytes(dir / "pal.yuv"), ReadBytes(dir / "rgb.yuv")) << to;
  }

  Bytes ga(w * h * 2), expected;
  for (int i = 0; i < w * h; ++i) {
    // Grey wraps past 255 by the cast, while alpha falls from 255 to 35 at i = 44. The expected
    // output repeats grey in three channels and keeps alpha as stored, so multiplying the two
    // would be noticed.
    ga[2 * i] = static_cast<uint8_t>(20 * i);
    ga[2 * i + 1] = static_cast<uint8_t>(255 - 5 * i);
    expected.insert(expected.end(), {ga[2 * i], ga[2 * i], ga[2 * i], ga[2 * i + 1]});
  }
  WritePng(dir / "ga.png", w, h, PNG_FORMAT_GA, ga);
  ASSERT_EQ(Tool({"convert", dir / "ga.png", dir / "ga.bgra", "--to", "BGRA"}).status, 0);
  EXPECT_EQ(ReadBytes(dir / "ga.bgra"), expected);
}

// The options reach the library as the picture's geometry says: checked on a
// picture of distinct pixels with point sampling.
TEST(ToolOptions, CropMirrorCopyAndBlendActOnThePicture) {
  TempDir dir;
  const int w = 8, h = 6;
  Bytes gray(w * h);
  // The largest value is 47 x 5 = 235, so nothing wraps and all 48 pixels differ; a wrong position
  // therefore gives a wrong value.
  for (int i = 0; i < w * h; ++i) gray[i] = static_cast<uint8_t>(i * 5);
  WriteBytes(dir / "in.pgm", Pnm(w, h, gray, 1));
  auto pixel = [&](int x, int y) { return gray[y * w + x]; };
  struct Case {
    std::vector<std::string> options;
    int outW, outH;
    std::function<uint8_t(int, int)> expect;
  };
  // Each lambda maps an output position to the source pixel expected there. In the mirrored crop,
  // x = 0 reads column 5, the last of columns 2 to 5. With --copy the crop has no effect: the 5x4
  // output is the source's top left corner, unscaled. With --align start, output columns 0 and 1
  // read column 0, then 2 and 3 read column 1.
  const Case cases[] = {
      {{"--crop", "2,1,4,3"}, 4, 3, [&](int x, int y) { return pixel(x + 2, y + 1); }},
      {{"--crop", "2,1,4,3", "--mirror", "h"},
       4,
       3,
       [&](int x, int y) { return pixel(5 - x, y + 1); }},
      {{"--mirror", "hv"}, w, h, [&](int x, int y) { return pixel(w - 1 - x, h - 1 - y); }},
      {{"--mirror", "V"}, w, h, [&](int x, int y) { return pixel(x, h - 1 - y); }},
      {{"--copy", "--crop", "2,1,4,3"}, 5, 4, [&](int x, int y) { return pixel(x, y); }},
      {{"--align", "start"}, 16, 12, [&](int x, int y) { return pixel(x / 2, y / 2); }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"convert",
                                  dir / "in.pgm",
                                  dir / "out.raw",
                                  "--filter",
                                  "point",
                                  "--size",
                                  std::to_string(c.outW) + "x" + std::to_string(c.outH)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Ran r = Tool(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes out = ReadBytes(dir / "out.raw");
    // Without --to, the raw output keeps the input's single grey byte for each pixel.
    ASSERT_EQ(out.size(), static_cast<size_t>(c.outW * c.outH)) << c.options[0];
    for (int y = 0; y < c.outH; ++y)
      for (int x = 0; x < c.outW; ++x)
        ASSERT_EQ(out[y * c.outW + x], c.expect(x, y)) << c.options[0] << " at " << x << "," << y;
  }

  // Blending: a frame of alpha 0 over a background leaves the background, a
  // background of alpha 255 under the frame hides it.
  Bytes frame(w * h * 4, 0), back(w * h * 4);
  for (int i = 0; i < w * h; ++i) {
    // The colour is not zero although alpha is, so a blend that ignored alpha would let it show.
    frame[4 * i] = 200;
    back[4 * i] = static_cast<uint8_t>(i);
    back[4 * i + 1] = 100;
    back[4 * i + 3] = 255;
  }
  Bytes rgba(back);
  // The PNG is written as R, G, B, A while back is in BGRA order, so bytes 0 and 2 change places.
  for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
  WriteBytes(dir / "frame.bgra", frame);
  WritePng(dir / "back.png", w, h, PNG_FORMAT_RGBA, rgba);
  for (const char* how : {"over", "under"}) {
    const Ran r = Tool({"convert", dir / "frame.bgra", dir / "out.bgra", "--from", "bgra",
                        "--in-size", "8x6", "--background", dir / "back.png", "--blend", how});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir / "out.bgra"), back) << how;
  }
}

TEST(ToolDemo, WritesAContactSheetOfEveryFormatAndItsTable) {
  TempDir dir;
  const Ran r = Tool({"demo", dir / "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The table printed on standard output and the one saved in the folder must be the same bytes.
  EXPECT_EQ(ReadBytes(dir / "out/contact_sheet.txt"), Bytes(r.out.begin(), r.out.end()));
  // The sheet is a picture the tool itself reads back.
  ASSERT_EQ(Tool({"convert", dir / "out/contact_sheet.png", dir / "sheet.ppm"}).status, 0);
  const Bytes ppm = ReadBytes(dir / "sheet.ppm");
  ASSERT_GT(ppm.size(), 1000000u);
  // Every format takes part, as a source or a destination.
  for (const char* code :
       {"BGRA", "VUYA", "BGR3", "G565", "G555", "YUYV", "UYVY", "GRAY", "LUT8", "I420", "YV12"}) {
    // The table labels a pair as source>destination, so a code counts either right after the ">"
    // or right before it.
    EXPECT_TRUE(r.out.find(std::string(">") + code) != std::string::npos ||
                r.out.find(std::string(code) + ">") != std::string::npos)
        << code;
  }
}

}  // namespace
}  // namespace tool_test
