// The tool beside ffmpeg: the pixel-format names mean the same layouts to
// both, frames the tool writes are read by ffmpeg and agree with ffmpeg's own
// conversion of the same picture, and the tool reads what ffmpeg writes.
// Skipped where ffmpeg is not installed.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tool_runner.h"

namespace tool_test {
namespace {

class WithFfmpeg : public ::testing::Test {
 protected:
  void SetUp() override {
    ffmpeg_ = tool_test::Ffmpeg();
    if (ffmpeg_.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  }

  // ffmpeg turns a raw frame of one pixel format into another: unscaled
  // without dithering, scaled bilinearly.
  void Convert(const std::string& in, const std::string& inFormat, const std::string& size,
               const std::string& out, const std::string& outFormat,
               const std::string& outSize = "") {
    std::vector<std::string> args{"-v",     "error", "-y", "-f", "rawvideo", "-pix_fmt",
                                  inFormat, "-s",    size, "-i", in};
    if (outSize.empty()) {
      args.insert(args.end(), {"-sws_flags", "neighbor+bitexact", "-sws_dither", "none"});
    } else {
      std::string wh = outSize;
      wh[wh.find('x')] = ':';
      args.insert(args.end(), {"-vf", "scale=" + wh + ":flags=bilinear"});
    }
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", outFormat, out});
    const Ran r = RunProgram(ffmpeg_, args);
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // A raw frame as ffmpeg decodes it to bgr24.
  Bytes Decoded(const std::string& path, const std::string& format, const std::string& size) {
    Convert(path, format, size, path + ".bgr24", "bgr24");
    return ReadBytes(path + ".bgr24");
  }

  std::string ffmpeg_;
  TempDir dir_;
};

// Pixel-format name -> the flags column of `ffmpeg -pix_fmts` ("IO...").
std::map<std::string, std::string> FfmpegPixelFormats(const std::string& ffmpeg) {
  const Ran r = RunProgram(ffmpeg, {"-hide_banner", "-pix_fmts"});
  std::map<std::string, std::string> formats;
  std::istringstream in(r.out);
  std::string flags, name, line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (fields >> flags >> name && flags.size() == 5 && name != "NAME") formats[name] = flags;
  }
  return formats;
}

TEST_F(WithFfmpeg, VideoToolNamesAreFfmpegsForTheSameUse) {
  const auto ffmpegFormats = FfmpegPixelFormats(ffmpeg_);
  ASSERT_GT(ffmpegFormats.count("bgra"), 0u);
  const Ran list = Tool({"formats"});
  std::istringstream in(list.out);
  std::string line;
  std::getline(in, line);  // heading
  int checked = 0;
  while (std::getline(in, line) && !line.empty()) {
    std::istringstream fields(line);
    std::string code, name, also, source, destination;
    fields >> code >> name >> also >> source >> destination;
    const auto it = ffmpegFormats.find(name);
    if (it == ffmpegFormats.end()) {
      // ffmpeg has no planar Y, V, U name; "vuya" came after ffmpeg 5.1.
      EXPECT_TRUE(name == "yvu420p" || name == "vuya") << name << " is not ffmpeg's";
      continue;
    }
    // What the tool writes, ffmpeg reads.
    if (destination == "yes") {
      EXPECT_EQ(it->second[0], 'I') << name;
    }
    ++checked;
  }
  EXPECT_GE(checked, 8);
}

TEST_F(WithFfmpeg, FramesTheToolWritesAgreeWithFfmpegsConversion) {
  // Even widths: at odd ones ffmpeg's own conversion of these layouts
  // leaves the last pair's chroma undefined.
  WriteBytes(dir_ / "in.bgr24", Picture(60, 34, 3));
  const std::map<std::string, double> tolerance = {{"bgra", 0},      {"bgr24", 0},
                                                   {"rgb565le", 8},  {"rgb555le", 8},
                                                   {"yuyv422", 0.5}, {"uyvy422", 0.5}};
  for (const auto& [format, limit] : tolerance) {
    const std::string ours = dir_ / ("ours." + format), theirs = dir_ / ("theirs." + format);
    const Ran r = Tool({"convert", dir_ / "in.bgr24", ours, "--from", "bgr24", "--in-size", "60x34",
                        "--to", format});
    ASSERT_EQ(r.status, 0) << r.err;
    Convert(dir_ / "in.bgr24", "bgr24", "60x34", theirs, format);
    EXPECT_LE(MeanDifference(Decoded(ours, format, "60x34"), Decoded(theirs, format, "60x34")),
              limit)
        << format;
  }
  // Scaled twofold, where both tools sample at the same places.
  ASSERT_EQ(Tool({"convert", dir_ / "in.bgr24", dir_ / "big.yuyv", "--from", "bgr24", "--in-size",
                  "60x34", "--to", "yuyv422", "-s", "120x68"})
                .status,
            0);
  Convert(dir_ / "in.bgr24", "bgr24", "60x34", dir_ / "ref.yuyv", "yuyv422", "120x68");
  EXPECT_LE(MeanDifference(Decoded(dir_ / "big.yuyv", "yuyv422", "120x68"),
                           Decoded(dir_ / "ref.yuyv", "yuyv422", "120x68")),
            2.5);
}

// The 4:2:2 layouts differ by a level or two here, where the two tools round
// their YUV to RGB arithmetic differently; their chroma is interpolated
// between the pairs, as ffmpeg does when asked for its full chroma.
TEST_F(WithFfmpeg, TheToolReadsWhatFfmpegWrites) {
  WriteBytes(dir_ / "in.bgr24", Picture(60, 34, 3));
  const std::map<std::string, double> tolerance = {
      {"bgra", 0}, {"bgr24", 0}, {"gray", 0}, {"yuyv422", 2}, {"uyvy422", 2}};
  for (const auto& [format, limit] : tolerance) {
    const std::string frame = dir_ / ("ffmpeg." + format), ours = dir_ / "ours.bgr24";
    Convert(dir_ / "in.bgr24", "bgr24", "60x34", frame, format);
    const Ran r =
        Tool({"convert", frame, ours, "--from", format, "--in-size", "60x34", "--to", "bgr24"});
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes want = Decoded(frame, format, "60x34");
    if (format.find("422") != std::string::npos) {
      const Ran f = RunProgram(
          ffmpeg_, {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", format, "-s", "60x34", "-i",
                    frame, "-sws_flags", "bilinear+accurate_rnd+full_chroma_int+full_chroma_inp",
                    "-f", "rawvideo", "-pix_fmt", "bgr24", frame + ".full"});
      ASSERT_EQ(f.status, 0) << f.err;
      want = ReadBytes(frame + ".full");
    }
    EXPECT_LE(MeanDifference(ReadBytes(ours), want), limit) << format;
  }
}

TEST_F(WithFfmpeg, SixteenBitPngsReadAsFfmpegReadsThem) {
  const Ran png =
      RunProgram(ffmpeg_, {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0x4080c0:s=6x4",
                           "-frames:v", "1", "-pix_fmt", "rgb48be", dir_ / "deep.png"});
  ASSERT_EQ(png.status, 0) << png.err;
  ASSERT_EQ(Tool({"convert", dir_ / "deep.png", dir_ / "ours.bgr24", "--to", "bgr24"}).status, 0);
  const Ran theirs = RunProgram(ffmpeg_, {"-v", "error", "-y", "-i", dir_ / "deep.png", "-f",
                                          "rawvideo", "-pix_fmt", "bgr24", dir_ / "theirs.bgr24"});
  ASSERT_EQ(theirs.status, 0) << theirs.err;
  EXPECT_LE(MeanDifference(ReadBytes(dir_ / "ours.bgr24"), ReadBytes(dir_ / "theirs.bgr24")), 1);
}

// Odd-size 4:2:0 frames as ffmpeg stores them: chroma planes of
// ((w + 1) / 2) x ((h + 1) / 2) samples, in raw files and YUV4MPEG2 streams.
TEST_F(WithFfmpeg, OddSizeI420GoesBothWays) {
  WriteBytes(dir_ / "in.bgr24", Picture(61, 35, 3));
  Convert(dir_ / "in.bgr24", "bgr24", "61x35", dir_ / "ffmpeg.i420", "yuv420p");
  const Bytes theirs = ReadBytes(dir_ / "ffmpeg.i420");
  ASSERT_EQ(theirs.size(), 61u * 35 + 2 * 31 * 18);

  // Unscaled, every sample stays: ffmpeg's frame through the tool into a
  // YUV4MPEG2 stream, which ffmpeg reads back, and ffmpeg's own stream read
  // by the tool.
  ASSERT_EQ(Tool({"convert", dir_ / "ffmpeg.i420", dir_ / "ours.y4m", "--from", "yuv420p",
                  "--in-size", "61x35"})
                .status,
            0);
  const Ran back = RunProgram(ffmpeg_, {"-v", "error", "-y", "-i", dir_ / "ours.y4m", "-f",
                                        "rawvideo", "-pix_fmt", "yuv420p", dir_ / "back.i420"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(ReadBytes(dir_ / "back.i420"), theirs);
  const Ran y4m =
      RunProgram(ffmpeg_, {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s",
                           "61x35", "-i", dir_ / "ffmpeg.i420", dir_ / "ffmpeg.y4m"});
  ASSERT_EQ(y4m.status, 0) << y4m.err;
  ASSERT_EQ(Tool({"convert", dir_ / "ffmpeg.y4m", dir_ / "read.i420", "--to", "i420"}).status, 0);
  EXPECT_EQ(ReadBytes(dir_ / "read.i420"), theirs);

  // Scaled, to an even and an odd size: the pictures agree with ffmpeg's
  // bilinear scaling (closely at twice the size, where both sample at the
  // same places).
  for (const auto& [size, limit] : std::map<std::string, double>{{"122x70", 1}, {"121x69", 6}}) {
    ASSERT_EQ(Tool({"convert", dir_ / "ffmpeg.i420", dir_ / "ours.i420", "--from", "I420",
                    "--in-size", "61x35", "-s", size})
                  .status,
              0);
    Convert(dir_ / "ffmpeg.i420", "yuv420p", "61x35", dir_ / "ref.i420", "yuv420p", size);
    EXPECT_LE(MeanDifference(Decoded(dir_ / "ours.i420", "yuv420p", size),
                             Decoded(dir_ / "ref.i420", "yuv420p", size)),
              limit)
        << size;
  }
}

}  // namespace
}  // namespace tool_test
