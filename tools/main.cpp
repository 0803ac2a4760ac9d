// travex: the library's command-line tool.
//
//   travex convert --in FILE --from FOURCC --in-size WxH --out FILE --to FOURCC
//                  [--out-size WxH] [options]
//   travex demo [--out DIR]
//
// Files ending in .ppm are read as "BGR3" pictures and written from any
// format the library can turn into "BGR3"; other files hold raw frames.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frame_io.h"
#include "pattern.h"
#include "travex.h"

namespace travex_tool {
namespace {

const char kUsage[] =
    "usage:\n"
    "  travex convert --in FILE --from FOURCC --in-size WxH [--in-pitch N]\n"
    "                 --out FILE --to FOURCC [--out-size WxH] [--out-pitch N]\n"
    "                 [--filter point|linear|smooth] [--align-h A] [--align-v A]\n"
    "                 [--crop x0,y0,x1,y1] [--interlaced] [--copy] [--palette FILE]\n"
    "  travex demo [--out DIR]\n"
    "\n"
    "FOURCC is BGRA, VUYA, BGR3, G565, G555, YUYV, UYVY, GRAY, LUT8, I420 or YV12.\n"
    "A .ppm input is read as BGR3 (no --from or --in-size needed); a .ppm output\n"
    "is written from the converted frame turned into BGR3. A is center, start,\n"
    "end or corners. --crop takes the source rectangle in 1/256 pixel.\n";

bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool ParseSize(const std::string& text, int32_t* w, int32_t* h) {
  char* end = nullptr;
  const long a = std::strtol(text.c_str(), &end, 10);
  if (*end != 'x') return false;
  const long b = std::strtol(end + 1, &end, 10);
  if (*end != '\0' || a < 1 || b < 1 || a > 65536 || b > 65536) return false;
  *w = static_cast<int32_t>(a);
  *h = static_cast<int32_t>(b);
  return true;
}

bool ParseInt(const std::string& text, int32_t* v) {
  char* end = nullptr;
  const long long x = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || x < INT32_MIN || x > INT32_MAX) return false;
  *v = static_cast<int32_t>(x);
  return true;
}

bool ParseAlign(const std::string& text, uint32_t* a) {
  static const std::map<std::string, uint32_t> kNames = {{"center", ALIGN_CENTER},
                                                         {"start", ALIGN_START},
                                                         {"end", ALIGN_END},
                                                         {"corners", ALIGN_CORNERS}};
  const auto it = kNames.find(text);
  if (it == kNames.end()) return false;
  *a = it->second;
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "travex: %s\n", message.c_str());
  return 1;
}

// Scales and converts src into dst (format and size already set in dst).
bool Convert(const Image& src, Image* dst, uint32_t mode, uint32_t flags, const CropRect* crop,
             const void* palette) {
  return Travex(mode, src.format, src.bytes.data(), src.pitch, src.width, src.height, dst->format,
                dst->bytes.data(), dst->pitch, dst->width, dst->height, palette, flags, crop,
                nullptr) == 1;
}

// Writes image as a PPM, converting it to "BGR3" first when needed.
bool SavePpm(const std::string& path, const Image& image, std::string* error) {
  if (image.format == FOURCC_BGR3) return WritePpm(path, image, error);
  Image bgr3 = MakeImage(FOURCC_BGR3, image.width, image.height);
  if (!Convert(image, &bgr3, 0, FLAG_COPY, nullptr, nullptr)) {
    *error = FourCCName(image.format) + " frames cannot be written as PPM";
    return false;
  }
  return WritePpm(path, bgr3, error);
}

int RunConvert(const std::vector<std::string>& args) {
  std::map<std::string, std::string> opt;
  bool interlaced = false, copy = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--interlaced") {
      interlaced = true;
    } else if (a == "--copy") {
      copy = true;
    } else if (a.rfind("--", 0) == 0 && i + 1 < args.size()) {
      opt[a.substr(2)] = args[++i];
    } else {
      return Fail("unexpected argument '" + a + "'\n" + kUsage);
    }
  }
  static const char* const kKnown[] = {"in",      "from",     "in-size",   "in-pitch", "out",
                                       "to",      "out-size", "out-pitch", "filter",   "align-h",
                                       "align-v", "crop",     "palette"};
  for (const auto& [key, value] : opt) {
    bool known = false;
    for (const char* k : kKnown) known = known || key == k;
    if (!known) return Fail("unknown option --" + key);
  }
  if (!opt.count("in") || !opt.count("out"))
    return Fail(std::string("need --in and --out\n") + kUsage);

  std::string error;
  Image src;
  if (EndsWith(opt["in"], ".ppm") && !opt.count("from")) {
    if (!ReadPpm(opt["in"], &src, &error)) return Fail(error);
  } else {
    src.format = ParseFourCC(opt["from"]);
    if (!RowBytes(src.format, 1)) return Fail("--from needs a known FOURCC");
    if (!ParseSize(opt["in-size"], &src.width, &src.height)) return Fail("--in-size needs WxH");
    src.pitch = RowBytes(src.format, src.width);
    if (opt.count("in-pitch") &&
        (!ParseInt(opt["in-pitch"], &src.pitch) || src.pitch < RowBytes(src.format, src.width)))
      return Fail("--in-pitch must hold a whole row");
    if (!ReadFile(opt["in"], &src.bytes, &error)) return Fail(error);
    if (src.bytes.size() < FrameBytes(src.format, src.pitch, src.height))
      return Fail(opt["in"] + " is shorter than the frame it should hold");
  }

  const bool ppmOut = EndsWith(opt["out"], ".ppm");
  FourCC to = opt.count("to") ? ParseFourCC(opt["to"]) : (ppmOut ? FOURCC_BGR3 : 0);
  if (!RowBytes(to, 1)) return Fail("--to needs a known FOURCC");
  int32_t dw = src.width, dh = src.height;
  if (opt.count("out-size") && !ParseSize(opt["out-size"], &dw, &dh))
    return Fail("--out-size needs WxH");
  Image dst = MakeImage(to, dw, dh);
  if (opt.count("out-pitch")) {
    if (!ParseInt(opt["out-pitch"], &dst.pitch) || dst.pitch < RowBytes(to, dw))
      return Fail("--out-pitch must hold a whole row");
    dst.bytes.assign(FrameBytes(to, dst.pitch, dh), 0);
  }

  uint32_t flags = FILTER_LINEAR, mode = 0;
  if (opt.count("filter")) {
    const std::string& f = opt["filter"];
    if (f == "point")
      flags = FILTER_POINT;
    else if (f == "smooth")
      flags = FILTER_SMOOTH;
    else if (f != "linear")
      return Fail("--filter is point, linear or smooth");
  }
  uint32_t ah = ALIGN_CENTER, av = ALIGN_CENTER;
  if (opt.count("align-h") && !ParseAlign(opt["align-h"], &ah)) return Fail("bad --align-h");
  if (opt.count("align-v") && !ParseAlign(opt["align-v"], &av)) return Fail("bad --align-v");
  flags |= TRAVEX_ALIGN_H(ah) | TRAVEX_ALIGN_V(av);
  if (interlaced) flags |= FLAG_INTERLACED;
  if (copy) flags |= FLAG_COPY;
  CropRect crop{};
  if (opt.count("crop")) {
    int32_t v[4];
    std::string text = opt["crop"];
    for (int i = 0; i < 4; ++i) {
      const size_t comma = text.find(',');
      if ((i < 3) != (comma != std::string::npos) || !ParseInt(text.substr(0, comma), &v[i]))
        return Fail("--crop needs x0,y0,x1,y1");
      text = comma == std::string::npos ? "" : text.substr(comma + 1);
    }
    crop = CropRect{v[0], v[1], v[2], v[3]};
    mode |= MODE_CROP;
  }
  std::vector<uint8_t> palette;
  if (opt.count("palette")) {
    if (!ReadFile(opt["palette"], &palette, &error)) return Fail(error);
    if (palette.size() < 1024) return Fail("a palette holds 256 entries of 4 bytes");
  }

  if (!Convert(src, &dst, mode, flags, &crop, palette.empty() ? nullptr : palette.data()))
    return Fail("the library refused " + FourCCName(src.format) + " to " + FourCCName(to) +
                " (pair not served, or LUT8 without --palette)");
  const bool ok =
      ppmOut ? SavePpm(opt["out"], dst, &error) : WriteFile(opt["out"], dst.bytes, &error);
  return ok ? 0 : Fail(error);
}

struct DemoStep {
  const char* name;
  FourCC to;
  int32_t width, height;
  uint32_t flags;
  CropRect crop;  // all zero: the whole picture
};

int RunDemo(const std::vector<std::string>& args) {
  std::string dir = "build/demo";
  if (args.size() == 2 && args[0] == "--out")
    dir = args[1];
  else if (!args.empty())
    return Fail(std::string("demo takes only --out DIR\n") + kUsage);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Fail("cannot create " + dir + ": " + ec.message());

  const Image pattern = TestPattern(1280, 720);
  std::string error;
  if (!SavePpm(dir + "/pattern.ppm", pattern, &error)) return Fail(error);
  const DemoStep steps[] = {
      {"half_smooth", FOURCC_BGRA, 640, 360, FILTER_SMOOTH, {}},
      {"quarter_point", FOURCC_BGRA, 320, 180, FILTER_POINT, {}},
      {"quarter_smooth", FOURCC_BGRA, 320, 180, FILTER_SMOOTH, {}},
      {"cif_yuyv", FOURCC_YUYV, 352, 288, FILTER_SMOOTH, {}},
      {"uyvy_odd_width", FOURCC_UYVY, 333, 187, FILTER_LINEAR, {}},
      {"full_hd_bgr3", FOURCC_BGR3, 1920, 1080, FILTER_LINEAR, {}},
      {"vuya", FOURCC_VUYA, 1280, 720, FILTER_LINEAR, {}},
      {"mirrored", FOURCC_BGR3, 640, 360, FILTER_LINEAR, {1279 * 256, 0, 0, 719 * 256}},
      {"zone_zoom",
       FOURCC_BGRA,
       640,
       360,
       FILTER_LINEAR | TRAVEX_ALIGN_H(ALIGN_CORNERS) | TRAVEX_ALIGN_V(ALIGN_CORNERS),
       {880 * 256, 380 * 256, 1040 * 256, 470 * 256}},
      {"interlaced", FOURCC_BGRA, 640, 360, FILTER_LINEAR | FLAG_INTERLACED, {}},
  };
  std::printf("%-16s %-4s %-10s %10s  %s\n", "step", "to", "size", "ms/frame", "file");
  for (const DemoStep& s : steps) {
    Image out = MakeImage(s.to, s.width, s.height);
    const bool cropped = s.crop.x0 || s.crop.x1 || s.crop.y0 || s.crop.y1;
    const int runs = 10;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
      if (!Convert(pattern, &out, cropped ? MODE_CROP : 0, s.flags, &s.crop, nullptr))
        return Fail(std::string("demo step ") + s.name + " was refused");
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        runs;
    const std::string file = dir + "/" + s.name + ".ppm";
    if (!SavePpm(file, out, &error)) return Fail(error);
    std::printf("%-16s %-4s %4dx%-5d %10.3f  %s\n", s.name, FourCCName(s.to).c_str(), s.width,
                s.height, ms, file.c_str());
  }
  return 0;
}

}  // namespace
}  // namespace travex_tool

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(travex_tool::kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "convert") return travex_tool::RunConvert(args);
  if (command == "demo") return travex_tool::RunDemo(args);
  return travex_tool::Fail("unknown command '" + command + "'\n" + travex_tool::kUsage);
}
