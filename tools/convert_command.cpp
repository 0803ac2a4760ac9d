#include "convert_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <thread>

#include "containers.h"
#include "files.h"
#include "format_names.h"
#include "frame.h"
#include "progress.h"
#include "served_pairs.h"
#include "threading.h"
#include "travex.hpp"

namespace travex_tool {
namespace {

const char kConvertFooter[] = R"(
IN and OUT are files, or - for standard input and output.

Containers. An input is recognised by its first bytes: PNG (grey, grey with
alpha, RGB, RGBA, palette; 16-bit samples are reduced to 8), binary PGM/PPM
(one picture or several of one size back to back), YUV4MPEG2 (4:2:0 or mono,
every frame). With --from and --in-size the input is raw frames back to back,
every frame converted; the file must hold a whole number of frames. An output
is PNG, PGM/PPM or YUV4MPEG2 by its extension (.png, .pgm/.ppm/.pnm, .y4m) or
--container, raw otherwise.

Formats are named by the library's codes or by the pixel-format names of
video tools, in any case: BGRA bgra, VUYA vuya, BGR3 bgr24, G565 rgb565le,
G555 rgb555le, YUYV yuyv422 (yuy2), UYVY uyvy422, GRAY gray, LUT8 pal8,
I420 yuv420p, YV12 yvu420p. `travex formats` shows which pairs convert.
Without --to the output keeps the input's format where the container holds
it (PNG: gray, bgr24, bgra; PGM/PPM: gray, bgr24; YUV4MPEG2: gray, yuv420p).
Frames that keep their size, with no --crop or --mirror, keep every sample.

Raw frames are stored as video tools store them: rows without gaps, a 4:2:2
row of odd width ends in a whole pair, and a 4:2:0 frame holds its luma
plane, then two chroma planes of ((w + 1) / 2) x ((h + 1) / 2) samples.
Odd sizes: the library's own 4:2:0 frames have (w / 2) x (h / 2) chroma
samples and its odd 4:2:2 rows end in half a pair, so the tool hands odd
frames over one column (and for 4:2:0 one row) larger: inputs with their
last column and row repeated, outputs with the source area stretched by one
sample so that every sample keeps its place. No stored sample is dropped;
the extra luma column or row is made and thrown away. With --interlaced the
extra row of an odd-height 4:2:0 frame belongs to its second field, and the
rows of an odd-height output keep their places only approximately.

A "LUT8" (pal8) raw input needs --palette: 256 entries of B, G, R, A bytes
(1024 bytes); PNG palettes come with the picture. Palettes are turned into
YUV for YUV outputs.

An existing OUT is replaced only once the whole output is written (a failed
run leaves it as it was), and only when you may open it for writing. A
symbolic link is followed: the file it leads to is replaced, the link stays.
The new file keeps the old one's mode (and owner, where the system allows);
a file with several hard links is rewritten in place, so every link shows
the new content. OUT may not be the input itself. Devices and pipes are
written directly.

A frame of more than --max-pixels pixels is refused as soon as its header
claims it; memory is spent as the data arrives, not on what a header claims.
)";

// "WxH" with both in 1..65536.
bool ParseSize(const std::string& text, int32_t* w, int32_t* h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  std::istringstream in(text);
  if (!(in >> a >> x >> b) || (x != 'x' && x != 'X') || (in >> extra)) return false;
  if (a < 1 || b < 1 || a > 65536 || b > 65536) return false;
  *w = a;
  *h = b;
  return true;
}

FourCC NeedFormat(const std::string& text, const char* option) {
  const FourCC f = ParseFormat(text);
  if (f == 0)
    throw ToolError(std::string(option) + ": unknown format '" + text +
                    "'; known: " + KnownFormatList());
  return f;
}

std::string Named(FourCC f) {
  const FormatName* n = FindFormat(f);
  return CodeName(f) + (n ? std::string(" (") + n->videoName + ")" : "");
}

std::string FormatList(const std::vector<FourCC>& formats) {
  std::string s;
  for (FourCC f : formats) s += (s.empty() ? "" : ", ") + Named(f);
  return s;
}

uint32_t AlignValue(const std::string& name) {
  static const std::map<std::string, uint32_t> kAlign = {{"center", ALIGN_CENTER},
                                                         {"start", ALIGN_START},
                                                         {"end", ALIGN_END},
                                                         {"corners", ALIGN_CORNERS}};
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  return kAlign.at(lower);
}

// The output format: --to, or the input's where the container holds it.
FourCC OutputFormat(const ConvertArgs& args, Container container, FourCC src, bool blending) {
  const std::vector<FourCC> held = ContainerFormats(container);
  auto holds = [&](FourCC f) {
    return held.empty() || std::find(held.begin(), held.end(), f) != held.end();
  };
  FourCC to = 0;
  if (!args.to.empty()) {
    to = NeedFormat(args.to, "--to");
  } else if (blending) {
    to = FOURCC_BGRA;
  } else if (holds(src) && PairServed(src, src)) {
    to = src;
  } else if (container == Container::kY4m) {
    to = FOURCC_I420;
  } else if (container == Container::kPng &&
             (src == FOURCC_VUYA || src == FOURCC_LUT8 || src == FOURCC_BGRA)) {
    to = FOURCC_BGRA;
  } else if (!held.empty()) {
    to = FOURCC_BGR3;
  } else {
    throw ToolError(args.out + ": give --to: the library does not make " + Named(src) + " frames");
  }
  if (!holds(to))
    throw ToolError(args.out + ": a " + ContainerName(container) + " output holds " +
                    FormatList(held) + ", not " + Named(to));
  return to;
}

void CheckServed(const std::string& name, FourCC src, FourCC dst) {
  if (PairServed(src, dst)) return;
  std::vector<FourCC> made;
  for (const FormatName& f : FormatNames()) {
    if (PairServed(src, f.code)) made.push_back(f.code);
  }
  throw ToolError(name + ": the library does not convert " + Named(src) + " to " + Named(dst) +
                  (made.empty() ? std::string("; it reads no ") + Named(src) + " frames"
                                : "; from " + CodeName(src) + " it makes " + FormatList(made)));
}

// The source rectangle in 1/256 pixel from "X,Y,W,H" in pixels and the
// mirror axes; false when neither is given.
bool SourceRect(const ConvertArgs& args, const std::string& name, const Frame& src,
                CropRect* rect) {
  double x = 0, y = 0, w = src.width, h = src.height;
  if (!args.crop.empty()) {
    std::istringstream in(args.crop);
    char c1 = 0, c2 = 0, c3 = 0, extra = 0;
    if (!(in >> x >> c1 >> y >> c2 >> w >> c3 >> h) || c1 != ',' || c2 != ',' || c3 != ',' ||
        (in >> extra))
      throw ToolError("--crop needs X,Y,W,H in pixels, e.g. 10,20,320.5,240");
    if (!(x >= 0 && y >= 0 && w >= 1 && h >= 1 && x + w <= src.width && y + h <= src.height))
      throw ToolError(name + ": --crop " + args.crop + " does not lie inside the " +
                      std::to_string(src.width) + "x" + std::to_string(src.height) +
                      " picture (W and H at least 1)");
  }
  if (args.crop.empty() && args.mirror.empty()) return false;
  auto fixed = [](double v) { return static_cast<int32_t>(std::lround(v * 256)); };
  *rect = CropRect{fixed(x), fixed(y), fixed(x + w - 1), fixed(y + h - 1)};
  if (args.mirror.find_first_of("hH") != std::string::npos) std::swap(rect->x0, rect->x1);
  if (args.mirror.find_first_of("vV") != std::string::npos) std::swap(rect->y0, rect->y1);
  return true;
}

// The library's options for frames like the first one.
CallOptions CallFor(const ConvertArgs& args, const std::string& inName, const Frame& first,
                    int32_t outWidth, int32_t outHeight) {
  CallOptions call;
  std::string filter = args.filter;
  std::transform(filter.begin(), filter.end(), filter.begin(), ::tolower);
  call.flags = filter == "point"    ? FILTER_POINT
               : filter == "smooth" ? FILTER_SMOOTH
                                    : FILTER_LINEAR;
  const std::string both = args.align.empty() ? "center" : args.align;
  call.flags |= TRAVEX_ALIGN_H(AlignValue(args.alignH.empty() ? both : args.alignH));
  call.flags |= TRAVEX_ALIGN_V(AlignValue(args.alignV.empty() ? both : args.alignV));
  if (args.interlaced) call.flags |= FLAG_INTERLACED;
  if (args.copy) call.flags |= FLAG_COPY;
  if (SourceRect(args, inName, first, &call.crop)) call.mode |= MODE_CROP;
  // Frames that keep their size and area are point-sampled, one to one: a
  // plain change of format or container keeps every sample (linear sampling
  // would spread the chroma of 4:2:0 frames over half a sample more).
  if (outWidth == first.width && outHeight == first.height && !(call.mode & MODE_CROP))
    call.flags &= ~0xFu;
  return call;
}

// Why the library refused to turn src into dst, as the library's header
// tells it for the sizes the frames are handed over with.
std::string Refusal(const Frame& src, const Frame& dst, const CallOptions& call) {
  auto handed = [](const Frame& f) {
    const bool padW = (IsPlanar(f.format) || IsPacked422(f.format)) && (f.width & 1);
    const bool padH = IsPlanar(f.format) && (f.height & 1);
    static uint8_t someByte;
    return travex::Frame{static_cast<travex::Format>(f.format), &someByte, 1, f.width + padW,
                         f.height + padH};
  };
  const bool interlaced = call.flags & FLAG_INTERLACED;
  const auto options = travex::Options().SetInterlaced(interlaced).SetCopy(call.flags & FLAG_COPY);
  const std::string what = "a " + std::to_string(src.width) + "x" + std::to_string(src.height) +
                           " " + CodeName(src.format) + " frame to " + std::to_string(dst.width) +
                           "x" + std::to_string(dst.height) + " " + CodeName(dst.format);
  if (travex::Check(handed(src), handed(dst), options) == travex::Status::SizeOutOfRange)
    return "the library cannot scale " + what +
           (interlaced ? " with --interlaced: a field of it is too small to scale from"
                       : ": it is too small to scale from");
  return "the library could not get the scratch memory to scale " + what;
}

// The background picture, scaled into the canvas.
void PaintBackground(const std::string& path, int64_t maxPixels, Frame* canvas) {
  InputFile in(path);
  const std::unique_ptr<FrameReader> reader = OpenReader(&in, RawLayout{}, maxPixels);
  Frame picture;
  if (!reader->Next(&picture)) throw ToolError(in.name() + ": holds no picture");
  CheckServed(in.name(), picture.format, canvas->format);
  if (!ConvertFrame(picture, canvas, CallOptions{}))
    throw ToolError(in.name() + ": the library refused to scale the background");
}

}  // namespace

CLI::App* AddConvertCommand(CLI::App* app, ConvertArgs* a) {
  CLI::App* c = app->add_subcommand("convert", "Scale and convert a picture or a stream of frames");
  c->footer(kConvertFooter);
  c->add_option("IN", a->in, "Input file, or - for standard input")->required();
  c->add_option("OUT", a->out, "Output file, or - for standard output")->required();
  c->add_option("--from", a->from, "Format of raw input frames")->group("Raw input");
  c->add_option("--in-size", a->inSize, "Size of raw input frames, WxH")->group("Raw input");
  c->add_option("--palette", a->palette, "Palette file of a LUT8 raw input")->group("Raw input");
  c->add_option("--to", a->to, "Output format")->group("Output");
  c->add_option("-s,--size", a->size, "Output size WxH (default: the input's)")->group("Output");
  c->add_option("--container", a->container, "Output container, when OUT does not name it")
      ->check(CLI::IsMember({"raw", "y4m", "pnm", "png"}, CLI::ignore_case))
      ->group("Output");
  const auto alignments = CLI::IsMember({"center", "start", "end", "corners"}, CLI::ignore_case);
  c->add_option("--filter", a->filter,
                "point, linear or smooth (linear with pre-smoothing on "
                "strong reduction)")
      ->capture_default_str()
      ->check(CLI::IsMember({"point", "linear", "smooth"}, CLI::ignore_case))
      ->group("Scaling");
  c->add_option("--align", a->align, "Alignment of both axes: center, start, end or corners")
      ->check(alignments)
      ->group("Scaling");
  c->add_option("--align-h", a->alignH, "Alignment of the horizontal axis")
      ->check(alignments)
      ->group("Scaling");
  c->add_option("--align-v", a->alignV, "Alignment of the vertical axis")
      ->check(alignments)
      ->group("Scaling");
  c->add_option("--crop", a->crop, "Source area X,Y,W,H in pixels, fractions allowed")
      ->group("Scaling");
  c->add_option("--mirror", a->mirror, "Mirror h (left to right), v (upside down) or hv")
      ->check(CLI::IsMember({"h", "v", "hv", "vh"}, CLI::ignore_case))
      ->group("Scaling");
  c->add_flag("--interlaced", a->interlaced, "Scale the two fields of each frame separately")
      ->group("Scaling");
  c->add_flag("--copy", a->copy, "No scaling: copy the common top-left area")->group("Scaling");
  auto* background = c->add_option("--background", a->background,
                                   "PNG, PGM/PPM or YUV4MPEG2 picture the frames are laid over, "
                                   "scaled to the output size")
                         ->group("Blending");
  c->add_option("--blend", a->blend,
                "over (default with --background) or under: lay the "
                "background over the frames by its alpha")
      ->check(CLI::IsMember({"over", "under"}, CLI::ignore_case))
      ->needs(background)
      ->group("Blending");
  c->add_option("-j,--threads", a->threads, "Threads converting frames (default: one per core)")
      ->check(CLI::Range(0, 256));
  c->add_flag("-q,--quiet", a->quiet, "No progress line");
  c->add_option("--max-pixels", a->maxPixels, "Largest frame read, in pixels")
      ->capture_default_str()
      ->check(CLI::Range(int64_t{1}, int64_t{1} << 32));
  return c;
}

void RunConvert(const ConvertArgs& args) {
  RawLayout layout;
  if (!args.from.empty() || !args.inSize.empty()) {
    if (args.from.empty() || args.inSize.empty())
      throw ToolError("raw input needs both --from and --in-size");
    layout.format = NeedFormat(args.from, "--from");
    if (!ParseSize(args.inSize, &layout.width, &layout.height))
      throw ToolError("--in-size needs WxH, each 1 to 65536, not '" + args.inSize + "'");
    if (layout.format == FOURCC_LUT8) {
      if (args.palette.empty()) throw ToolError("a LUT8 (pal8) raw input needs --palette FILE");
      InputFile palette(args.palette);
      layout.palette = ReadPalette(&palette);
    }
  }
  int32_t outWidth = 0, outHeight = 0;
  if (!args.size.empty() && !ParseSize(args.size, &outWidth, &outHeight))
    throw ToolError("--size needs WxH, each 1 to 65536, not '" + args.size + "'");

  InputFile in(args.in);
  RefuseInputAsOutput(in, args.out);
  const std::unique_ptr<FrameReader> reader = OpenReader(&in, layout, args.maxPixels);
  Frame first;
  if (!reader->Next(&first)) throw ToolError(in.name() + ": holds no frames");

  Container container = ContainerForPath(args.out);
  if (!args.container.empty()) {
    const std::string c = args.container;
    container = c == "y4m"   ? Container::kY4m
                : c == "pnm" ? Container::kPnm
                : c == "png" ? Container::kPng
                             : Container::kRaw;
  }
  if (container == Container::kPng && reader->FramesLeft() > 0)
    throw ToolError(args.out + ": a PNG holds one picture, and " + in.name() + " holds " +
                    std::to_string(reader->FramesLeft() + 1) +
                    " frames; write streams as raw, .y4m or .ppm");
  const bool blending = !args.background.empty();
  const FourCC to = OutputFormat(args, container, first.format, blending);
  const std::string outName = args.out == "-" ? "standard output" : args.out;
  CheckServed(outName, first.format, to);
  if (outWidth == 0) {
    outWidth = first.width;
    outHeight = first.height;
  }

  CallOptions call = CallFor(args, in.name(), first, outWidth, outHeight);
  Frame canvas = MakeFrame(to, outWidth, outHeight);
  if (blending) {
    if (to != FOURCC_BGRA && to != FOURCC_VUYA)
      throw ToolError(outName + ": blending needs a BGRA or VUYA output, not " + Named(to));
    PaintBackground(args.background, args.maxPixels, &canvas);
    std::string how = args.blend;
    std::transform(how.begin(), how.end(), how.begin(), ::tolower);
    call.mode |= how == "under" ? MODE_BLEND_UNDER : MODE_BLEND_OVER;
  }

  StreamInfo info = reader->info();
  if (outWidth != first.width || outHeight != first.height) info.aspect = "0:0";
  // Frames resampled as a whole mix their fields and take the chroma siting
  // of the library's planar call.
  const bool resampled = !args.copy && (outWidth != first.width || outHeight != first.height ||
                                        (call.mode & MODE_CROP));
  if (resampled && !(call.flags & FLAG_INTERLACED)) info.interlace = "p";
  if (resampled) info.chroma = "420jpeg";
  OutputFile out(args.out);
  const std::unique_ptr<FrameWriter> writer = OpenWriter(container, &out, info);
  Progress progress(!args.quiet);

  const int threads = args.threads > 0
                          ? args.threads
                          : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  int64_t read = 0, written = 0;
  bool haveFirst = true;
  auto next = [&](Frame* f) {
    if (haveFirst) {
      *f = std::move(first);
      haveFirst = false;
    } else if (!reader->Next(f)) {
      return false;
    }
    ++read;
    return true;
  };
  auto work = [&](const Frame& src) {
    Frame dst = canvas;
    if (!ConvertFrame(src, &dst, call)) throw ToolError(in.name() + ": " + Refusal(src, dst, call));
    return dst;
  };
  auto done = [&](const Frame& f) {
    writer->Write(f);
    ++written;
    const int64_t left = reader->FramesLeft();
    progress.Tick(left < 0 ? -1 : left + (read - written));
  };
  RunOrdered(threads, next, work, done);
  out.Commit();
}

}  // namespace travex_tool
