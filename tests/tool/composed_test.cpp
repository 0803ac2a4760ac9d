// Conversions the tool composes of several library calls, and the formats
// it reads and writes by moving bytes, beside ffmpeg: the same input
// converted by both agrees plane by plane within stated bounds, and the
// names mean the same layouts. Skipped where ffmpeg is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "tool_runner.h"

namespace tool_test {
namespace {

struct PlaneStats {
  double psnr;
  int maxDiff;
};

// PSNR and largest difference of `count` samples from offset, every `step`.
PlaneStats Compare(const Bytes& a, const Bytes& b, size_t offset, size_t count, size_t step = 1) {
  double sum = 0;
  int most = 0;
  for (size_t i = 0; i < count; ++i) {
    const int d = std::abs(a[offset + i * step] - b[offset + i * step]);
    sum += d * d;
    most = std::max(most, d);
  }
  const double mse = sum / static_cast<double>(count);
  return {mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse), most};
}

// The planes of a frame: (offset, samples, step) each.
struct Plane {
  const char* name;
  size_t offset, count, step;
};
std::vector<Plane> PlanesOf(const std::string& format, size_t w, size_t h) {
  const size_t n = w * h, cw = (w + 1) / 2, ch = (h + 1) / 2;
  if (format == "yuv420p")
    return {{"Y", 0, n, 1}, {"U", n, cw * ch, 1}, {"V", n + cw * ch, cw * ch, 1}};
  if (format == "nv12") return {{"Y", 0, n, 1}, {"U", n, cw * ch, 2}, {"V", n + 1, cw * ch, 2}};
  if (format == "yuv444p") return {{"Y", 0, n, 1}, {"U", n, n, 1}, {"V", 2 * n, n, 1}};
  if (format == "yuyv422") return {{"Y", 0, n, 2}, {"U", 1, cw * h, 4}, {"V", 3, cw * h, 4}};
  if (format == "rgb24") return {{"R", 0, n, 3}, {"G", 1, n, 3}, {"B", 2, n, 3}};
  if (format == "ya8") return {{"Y", 0, n, 2}, {"A", 1, n, 2}};
  return {{"Y", 0, n, 1}};
}

class ComposedWithFfmpeg : public ::testing::Test {
 protected:
  void SetUp() override {
    ffmpeg_ = tool_test::Ffmpeg();
    if (ffmpeg_.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  }
  void RunFfmpeg(std::vector<std::string> args) {
    args.insert(args.begin(), {"-v", "error", "-y"});
    const Ran r = RunProgram(ffmpeg_, args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string ffmpeg_;
  TempDir dir_;
};

// ffmpeg's scaler at its most exact, chroma interpolated at full resolution.
const std::vector<std::string> kExact = {"-sws_flags",
                                         "bilinear+accurate_rnd+full_chroma_int+full_chroma_inp"};

// Each case: the tool's input and arguments, ffmpeg's filters for the same
// conversion, the raw output both write and the bounds per plane. Where
// the picture is reduced, the library's filters differ from ffmpeg's.
TEST_F(ComposedWithFfmpeg, ComposedConversionsAgreeWithFfmpegPlaneByPlane) {
  RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=s=64x48", "-frames:v", "1", dir_ / "card.png"});
  RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=s=64x48", "-frames:v", "1", "-vf",
             "format=ya8,geq=lum='lum(X,Y)':a='X*4'", "-pix_fmt", "ya8", dir_ / "alpha.png"});
  RunFfmpeg({"-i", dir_ / "card.png", "-vf", "format=yuv444p,format=yuv420p", kExact[0], kExact[1],
             "-f", "rawvideo", "-pix_fmt", "yuv420p", dir_ / "card.yuv"});
  RunFfmpeg({"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "64x48", "-i", dir_ / "card.yuv",
             dir_ / "card.y4m"});
  RunFfmpeg({"-i", dir_ / "card.png", kExact[0], kExact[1], "-f", "rawvideo", "-pix_fmt", "yuyv422",
             dir_ / "card.yuyv"});
  RunFfmpeg({"-i", dir_ / "card.png", "-f", "rawvideo", "-pix_fmt", "rgb24", dir_ / "card.rgb"});
  // A softer card for reductions, where the library's filters and ffmpeg's
  // differ less than a misplaced chroma sample would; and it as an
  // interlaced, MPEG-2 sited stream.
  RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=s=16x12", "-frames:v", "1", "-vf",
             "scale=64:48:flags=bicubic,format=yuv444p,format=yuv420p", kExact[0], kExact[1], "-f",
             "rawvideo", "-pix_fmt", "yuv420p", dir_ / "soft.yuv"});
  const std::string fields = "YUV4MPEG2 W64 H48 F25:1 It A1:1 C420mpeg2\nFRAME\n";
  Bytes interlaced(fields.begin(), fields.end());
  const Bytes soft = ReadBytes(dir_ / "soft.yuv");
  interlaced.insert(interlaced.end(), soft.begin(), soft.end());
  WriteBytes(dir_ / "fields.y4m", interlaced);
  struct Case {
    std::string name;
    std::vector<std::string> tool;  // after "convert IN OUT"; IN is args[0]
    std::string ffmpegIn;           // input options and file of ffmpeg
    std::string filters;
    std::string format, size;
    double minPsnr;
    int maxDiff;
    int chromaMaxDiff = -1;  // for U and V where their bound is tighter than luma's
  };
  const std::string raw420 = "-f rawvideo -pix_fmt yuv420p -s 64x48 " + dir_ / "card.yuv";
  const std::string soft420 = "-f rawvideo -pix_fmt yuv420p -s 64x48 " + dir_ / "soft.yuv";
  const std::vector<std::string> fromSoft = {dir_ / "soft.yuv", "--from", "yuv420p", "--in-size",
                                             "64x48"};
  auto softArgs = [&](std::vector<std::string> more) {
    std::vector<std::string> args = fromSoft;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const std::vector<Case> cases = {
      {"png -> yuv420p",
       {dir_ / "card.png", "--to", "yuv420p"},
       dir_ / "card.png",
       "format=yuv444p,format=yuv420p",
       "yuv420p",
       "64x48",
       50,
       2},
      {"png -> yuv420p 2x",
       {dir_ / "card.png", "--to", "yuv420p", "-s", "128x96"},
       dir_ / "card.png",
       "format=yuv444p,scale=128:96:flags=bilinear,format=yuv420p",
       "yuv420p",
       "128x96",
       50,
       1},
      {"y4m -> rgb24",
       {dir_ / "card.y4m", "--to", "rgb24"},
       dir_ / "card.y4m",
       "format=yuv444p,format=rgb24",
       "rgb24",
       "64x48",
       48,
       3},
      {"png -> gray",
       {dir_ / "card.png", "--to", "gray"},
       dir_ / "card.png",
       "format=gray",
       "gray",
       "64x48",
       50,
       1},
      {"yuv420p -> gray 2x",
       {dir_ / "card.yuv", "--from", "yuv420p", "--in-size", "64x48", "--to", "gray", "-s",
        "128x96"},
       raw420,
       "scale=128:96:flags=bilinear,format=gray",
       "gray",
       "128x96",
       45,
       2},
      {"yuv420p 2x",
       {dir_ / "card.yuv", "--from", "yuv420p", "--in-size", "64x48", "-s", "128x96"},
       raw420,
       "scale=128:96:flags=bilinear",
       "yuv420p",
       "128x96",
       50,
       1},
      {"yuv420p left-sited 2x",
       {dir_ / "card.yuv", "--from", "yuv420p", "--in-size", "64x48", "-s", "128x96",
        "--chroma-loc", "left"},
       raw420,
       "scale=128:96:flags=bilinear:in_h_chr_pos=0:in_v_chr_pos=128:out_h_chr_pos=0:out_v_chr_"
       "pos=128",
       "yuv420p",
       "128x96",
       50,
       1},
      {"yuv420p top-left 2x",
       {dir_ / "card.yuv", "--from", "yuv420p", "--in-size", "64x48", "-s", "128x96",
        "--chroma-loc", "topleft"},
       raw420,
       "scale=128:96:flags=bilinear:in_h_chr_pos=0:in_v_chr_pos=0:out_h_chr_pos=0:out_v_chr_pos="
       "0",
       "yuv420p",
       "128x96",
       50,
       1},
      {"yuv420p odd 2x",
       {dir_ / "card.yuv", "--from", "yuv420p", "--in-size", "64x48", "-s", "127x95"},
       raw420,
       "scale=127:95:flags=bilinear",
       "yuv420p",
       "127x95",
       45,
       2},
      {"yuv420p -> nv12 2x",
       {dir_ / "card.yuv", "--from", "yuv420p", "--in-size", "64x48", "--to", "nv12", "-s",
        "128x96"},
       raw420,
       "scale=128:96:flags=bilinear",
       "nv12",
       "128x96",
       50,
       1},
      // Sited reductions: the luma as the library filters it, the chroma
      // where ffmpeg puts it within a few levels.
      {"yuv420p left-sited 1/2", softArgs({"-s", "32x24", "--chroma-loc", "left"}), soft420,
       "scale=32:24:flags=bilinear:in_h_chr_pos=0:in_v_chr_pos=128:out_h_chr_pos=0:out_v_chr_"
       "pos=128",
       "yuv420p", "32x24", 30, 30, 9},
      {"yuv420p left-sited 1/2 across", softArgs({"-s", "32x48", "--chroma-loc", "left"}), soft420,
       "scale=32:48:flags=bilinear:in_h_chr_pos=0:in_v_chr_pos=128:out_h_chr_pos=0:out_v_chr_"
       "pos=128",
       "yuv420p", "32x48", 30, 26, 6},
      {"yuv420p top-left 1/2 x 1/3", softArgs({"-s", "32x16", "--chroma-loc", "topleft"}), soft420,
       "scale=32:16:flags=bilinear:in_h_chr_pos=0:in_v_chr_pos=0:out_h_chr_pos=0:out_v_chr_pos=0",
       "yuv420p", "32x16", 30, 30, 13},
      // Field by field, each field's chroma where MPEG-2 puts it (ffmpeg's
      // default for interlaced 4:2:0); the library's fields map their luma
      // over half a line more than ffmpeg's.
      {"y4m It C420mpeg2 2x",
       {dir_ / "fields.y4m", "-s", "128x96", "--chroma-loc", "left"},
       dir_ / "fields.y4m",
       "scale=128:96:flags=bilinear:interl=1:in_h_chr_pos=0:out_h_chr_pos=0",
       "yuv420p",
       "128x96",
       30,
       32,
       12},
      // Packed 4:2:2 read through its planes, chroma interpolated where it
      // is sited, and made from them left-sited.
      {"yuyv422 -> yuv444p",
       {dir_ / "card.yuyv", "--from", "yuyv422", "--in-size", "64x48", "--to", "yuv444p"},
       "-f rawvideo -pix_fmt yuyv422 -s 64x48 " + dir_ / "card.yuyv",
       "format=yuv444p",
       "yuv444p",
       "64x48",
       50,
       1},
      {"yuyv422 -> rgb24",
       {dir_ / "card.yuyv", "--from", "yuyv422", "--in-size", "64x48", "--to", "rgb24"},
       "-f rawvideo -pix_fmt yuyv422 -s 64x48 " + dir_ / "card.yuyv",
       "format=rgb24",
       "rgb24",
       "64x48",
       50,
       1},
      {"yuyv422 2x",
       {dir_ / "card.yuyv", "--from", "yuyv422", "--in-size", "64x48", "-s", "128x96"},
       "-f rawvideo -pix_fmt yuyv422 -s 64x48 " + dir_ / "card.yuyv",
       "scale=128:96:flags=bilinear",
       "yuyv422",
       "128x96",
       50,
       2},
      {"rgb24 -> yuyv422 left-sited",
       {dir_ / "card.rgb", "--from", "rgb24", "--in-size", "64x48", "--to", "yuyv422",
        "--chroma-loc", "left"},
       "-f rawvideo -pix_fmt rgb24 -s 64x48 " + dir_ / "card.rgb",
       "format=yuv444p,scale=out_h_chr_pos=0,format=yuyv422",
       "yuyv422",
       "64x48",
       40,
       10},
      {"ya8 png -> ya8",
       {dir_ / "alpha.png", "--to", "ya8"},
       dir_ / "alpha.png",
       "format=ya8",
       "ya8",
       "64x48",
       99,
       0},
  };
  for (const Case& c : cases) {
    const std::string ours = dir_ / "ours.raw", theirs = dir_ / "theirs.raw";
    std::vector<std::string> args{"convert", c.tool[0], ours};
    args.insert(args.end(), c.tool.begin() + 1, c.tool.end());
    const Ran r = Tool(args);
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    std::vector<std::string> ff;
    std::istringstream in(c.ffmpegIn);
    for (std::string w; in >> w;) ff.push_back(w);
    ff.insert(ff.begin() + static_cast<std::ptrdiff_t>(ff.size() - 1), "-i");
    ff.insert(ff.end(), {"-vf", c.filters, kExact[0], kExact[1], "-f", "rawvideo", "-pix_fmt",
                         c.format, theirs});
    RunFfmpeg(ff);
    const Bytes a = ReadBytes(ours), b = ReadBytes(theirs);
    ASSERT_EQ(a.size(), b.size()) << c.name;
    const size_t x = c.size.find('x');
    std::string line = c.name + ":";
    for (const Plane& p :
         PlanesOf(c.format, std::stoul(c.size.substr(0, x)), std::stoul(c.size.substr(x + 1)))) {
      const PlaneStats s = Compare(a, b, p.offset, p.count, p.step);
      char text[64];
      std::snprintf(text, sizeof(text), " %s %.1f dB max %d", p.name, s.psnr, s.maxDiff);
      line += text;
      const bool chroma = std::string(p.name) == "U" || std::string(p.name) == "V";
      EXPECT_GE(s.psnr, c.minPsnr) << c.name << " " << p.name;
      EXPECT_LE(s.maxDiff, chroma && c.chromaMaxDiff >= 0 ? c.chromaMaxDiff : c.maxDiff)
          << c.name << " " << p.name;
    }
    std::printf("%s\n", line.c_str());
  }
}

// Every format of the tool's own is a name ffmpeg reads and writes, for the
// same bytes: what the tool writes from a picture ffmpeg decodes as that
// picture, and what ffmpeg writes the tool reads back.
TEST_F(ComposedWithFfmpeg, TheToolsFormatNamesMeanFfmpegsLayouts) {
  WriteBytes(dir_ / "in.rgb24", Picture(32, 16, 3));
  const Ran list = Tool({"formats"});
  std::istringstream in(list.out);
  int checked = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("(tool)") == std::string::npos) continue;
    std::istringstream fields(line);
    std::string code, name;
    fields >> code >> name;
    // 16-bit grey keeps 8 bits and alpha-less layouts drop colour; grey
    // formats are compared with ffmpeg's grey of the same picture.
    const bool grey = name.rfind("gray", 0) == 0 || name == "ya8";
    const std::string mine = dir_ / ("mine." + name), theirs = dir_ / ("theirs." + name);
    ASSERT_EQ(Tool({"convert", dir_ / "in.rgb24", mine, "--from", "rgb24", "--in-size", "32x16",
                    "--to", name})
                  .status,
              0)
        << name;
    RunFfmpeg({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "32x16", "-i", dir_ / "in.rgb24",
               kExact[0], kExact[1], "-f", "rawvideo", "-pix_fmt", name, theirs});
    const std::string back = grey ? "gray" : "rgb24";
    const bool subsampled = name == "nv12" || name == "nv21" || name == "yuv422p";
    // Subsampled chroma interpolated before the colour conversion.
    auto decoded = [&](const std::string& path) {
      RunFfmpeg({"-f", "rawvideo", "-pix_fmt", name, "-s", "32x16", "-i", path, "-vf",
                 subsampled ? "format=yuv444p" : "null", kExact[0], kExact[1], "-f", "rawvideo",
                 "-pix_fmt", back, path + ".back"});
      return ReadBytes(path + ".back");
    };
    EXPECT_LE(MeanDifference(decoded(mine), decoded(theirs)), subsampled ? 3 : 1) << name;
    // Read back by the tool, as ffmpeg reads it.
    ASSERT_EQ(Tool({"convert", theirs, dir_ / "read.raw", "--from", name, "--in-size", "32x16",
                    "--to", back})
                  .status,
              0)
        << name;
    EXPECT_LE(MeanDifference(ReadBytes(dir_ / "read.raw"), decoded(theirs)), subsampled ? 2 : 1)
        << name;
    ++checked;
  }
  EXPECT_GE(checked, 15);
  // 5-6-5 and 5-5-5 words as inputs, their bits repeated as ffmpeg repeats them.
  for (const char* name : {"rgb565le", "rgb555le"}) {
    RunFfmpeg({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "32x16", "-i", dir_ / "in.rgb24", "-f",
               "rawvideo", "-pix_fmt", name, dir_ / "words"});
    RunFfmpeg({"-f", "rawvideo", "-pix_fmt", name, "-s", "32x16", "-i", dir_ / "words", kExact[0],
               kExact[1], "-f", "rawvideo", "-pix_fmt", "rgb24", dir_ / "words.rgb24"});
    ASSERT_EQ(Tool({"convert", dir_ / "words", dir_ / "ours.rgb24", "--from", name, "--in-size",
                    "32x16", "--to", "rgb24"})
                  .status,
              0);
    EXPECT_EQ(ReadBytes(dir_ / "ours.rgb24"), ReadBytes(dir_ / "words.rgb24")) << name;
  }
}

// The YUV4MPEG2 chroma tags mean what ffmpeg means by them, and the tool
// writes the tag of the frames it made.
TEST_F(ComposedWithFfmpeg, YuvStreamTagsReadAndWrittenAsFfmpegDoes) {
  RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=s=32x16", "-frames:v", "2", "-pix_fmt", "yuv444p",
             dir_ / "in.y4m"});
  for (const std::string format : {"yuv422p", "yuv444p", "yuva444p", "gray", "gray16le"}) {
    const std::string y4m = dir_ / ("ours." + format + ".y4m");
    const Ran r = Tool({"convert", dir_ / "in.y4m", y4m, "--to", format});
    ASSERT_EQ(r.status, 0) << format << ": " << r.err;
    RunFfmpeg({"-i", y4m, "-f", "rawvideo", "-pix_fmt", format, dir_ / "ffmpeg.raw"});
    ASSERT_EQ(Tool({"convert", dir_ / "in.y4m", dir_ / "tool.raw", "--to", format}).status, 0);
    EXPECT_EQ(ReadBytes(dir_ / "ffmpeg.raw"), ReadBytes(dir_ / "tool.raw")) << format;
    // And the tool reads ffmpeg's stream of that kind as ffmpeg does.
    RunFfmpeg({"-i", dir_ / "in.y4m", "-pix_fmt", format, "-strict", "-1", dir_ / "theirs.y4m"});
    ASSERT_EQ(Tool({"convert", dir_ / "theirs.y4m", dir_ / "read.raw", "--to", format}).status, 0);
    RunFfmpeg({"-i", dir_ / "theirs.y4m", "-f", "rawvideo", "-pix_fmt", format, dir_ / "want.raw"});
    Bytes read = ReadBytes(dir_ / "read.raw"), want = ReadBytes(dir_ / "want.raw");
    if (format == "gray16le") {  // 8 bits kept: the high bytes
      for (size_t i = 0; i < want.size(); i += 2) read[i] = want[i];
    }
    EXPECT_EQ(read, want) << format;
  }
}

}  // namespace
}  // namespace tool_test
