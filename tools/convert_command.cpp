#include "convert_command.h"

#include <sys/stat.h>
#include <unistd.h>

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
#include "plans.h"
#include "progress.h"
#include "sample_unpacking.h"
#include "stream_pipeline.h"
#include "travex.hpp"

namespace travex_tool {
namespace {

const char kConvertFooter[] = R"(
IN and OUT are files, or - for standard input and output. An existing OUT
is replaced (-y, the default); with -n it is kept and the run fails.

Containers. An input is recognised by its first bytes: PNG (grey, grey with
alpha, RGB, RGBA, palette; 16-bit samples are reduced to 8), binary PGM/PPM
(one picture or several of one size back to back), YUV4MPEG2 (C420, C420jpeg,
C420mpeg2, C420paldv, C422, C444, C444alpha, Cmono, Cmono16; every frame).
With --from and --in-size the input is raw frames back to back, every frame
converted; the file must hold a whole number of frames. An output is PNG,
PGM/PPM or YUV4MPEG2 by its extension (.png, .pgm/.ppm/.pnm, .y4m), raw by
.raw, .yuv, .rgb, .bin or a pixel format's name (.nv12, .bgra...), or as
--container says; any other extension is an error. Standard output takes the
input's container unless --container says otherwise. A YUV4MPEG2 output
keeps the input's F, A, I and X tags and frame parameters; a stream tagged
It or Ib is scaled field by field unless --progressive, and a stream of
mixed frames (Im) frame by frame as each FRAME's I parameter says: field by
field where its fields or its chroma were sampled apart (Ixiz, Ixyi), as
one picture otherwise; --progressive or --interlaced scales all alike.

Formats are named by the library's codes or by the pixel-format names of
video tools, in any case: BGRA bgra, VUYA vuya, BGR3 bgr24, G565 rgb565le,
G555 rgb555le, YUYV yuyv422 (yuy2), UYVY uyvy422, GRAY gray, LUT8 pal8,
I420 yuv420p, YV12 yvu420p, and through byte moves into and out of those:
nv12, nv21, yuv422p, yuv444p, yuva444p, rgb24, rgba, argb, abgr, bgr0, rgb0,
0rgb, 0bgr, gray16le, gray16be (8 bits kept), ya8 (grey and alpha).
Without --to the output keeps the input's format where the container holds
it (PNG: gray, ya8, bgr24, bgra; PGM/PPM: gray, bgr24; YUV4MPEG2: gray,
yuv420p, yuv422p, yuv444p, yuva444p, gray16le).
Frames that keep their size, with no --crop or --mirror, keep every sample.

Direct and composed conversions. `travex formats` shows the pairs the
library converts in one call. Other pairs run a short plan of library calls
per frame, chosen once per stream (--verbose prints it): packed RGB, grey
or palette to 4:2:0 (one call to VUYA, the planes split, one call per
chroma plane), 4:2:0 to packed (one call per plane, interleaved into VUYA,
one call to the format), any colour to grey (the luma of VUYA, or of the
4:2:0 luma plane, through a table from studio to full range: white stays
255), 4:2:0 scaled to 4:2:0 (one call per plane), and packed 4:2:2 (YUYV,
UYVY) to colour (split into its planes, then as 4:2:0). The chroma planes
are scaled so that each sample lands where its siting puts it: a YUV4MPEG2
stream's tag, or --chroma-loc for raw frames (centre by default, as ffmpeg
assumes); an interlaced stream's field by field, each field's chroma where
it lies in the frame. --chroma-loc library keeps the library's own planar
call, and its 4:2:2 rows, which repeat each pair's chroma.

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

// "WxH" or "W:H" with both in 1..65536; with `keep`, either (not both) may
// be -1, returned as 0, for the side that keeps the aspect ratio.
bool ParseSize(const std::string& text, int32_t* w, int32_t* h, bool keep = false) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  std::istringstream in(text);
  if (!(in >> a >> x >> b) || (x != 'x' && x != 'X' && x != ':') || (in >> extra)) return false;
  auto fits = [keep](int v) { return (v >= 1 && v <= 65536) || (keep && v == -1); };
  if (!fits(a) || !fits(b) || (a == -1 && b == -1)) return false;
  *w = a < 0 ? 0 : a;
  *h = b < 0 ? 0 : b;
  return true;
}

// The side given as -1: the other side times the aspect ratio of the area
// read, rounded to a whole number of the format's chroma samples.
int32_t KeepAspect(int64_t other, int64_t num, int64_t den, int32_t step) {
  const int64_t v = (2 * other * num + den * step) / (2 * den * step) * step;
  return static_cast<int32_t>(std::clamp<int64_t>(v, step, 65536 / step * step));
}

// The result is never 0, which matters for --from: OpenReader takes a format of 0 to mean that the
// input is not raw.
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

// The option check accepts these words in any case, so the name is lower-cased before the lookup.
// An unknown word would make at() throw std::out_of_range rather than a ToolError.
uint32_t AlignValue(const std::string& name) {
  static const std::map<std::string, uint32_t> kAlign = {{"center", ALIGN_CENTER},
                                                         {"start", ALIGN_START},
                                                         {"end", ALIGN_END},
                                                         {"corners", ALIGN_CORNERS}};
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  return kAlign.at(lower);
}

// The output format: --to, or the input's where the container holds it,
// else the nearest one the container holds.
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
  } else if (holds(src) && PlanExists(src, src)) {
    to = src;
  } else if (container == Container::kY4m) {
    to = IsGreyFamily(src) ? FOURCC_GRAY : FOURCC_I420;
  } else if (IsGrey(src) && holds(FOURCC_GRAY)) {
    to = FOURCC_GRAY;
  } else if (container == Container::kPng && (HasAlpha(src) || src == FOURCC_LUT8)) {
    to = FOURCC_BGRA;
  } else if (!held.empty()) {
    to = FOURCC_BGR3;
  } else {
    throw ToolError(args.out + ": give --to: there is no " + Named(src) + " output");
  }
  if (!holds(to))
    throw ToolError(args.out + ": a " + ContainerName(container) + " output holds " +
                    FormatList(held) + ", not " + Named(to));
  return to;
}

// The source rectangle in 1/256 pixel from "X,Y,W,H" in pixels and the
// mirror axes; false when neither is given.
bool SourceRect(const ConvertArgs& args, const std::string& name, const Frame& src,
                CropRect* rect) {
  // Starts from the whole picture, so that --mirror without --crop still has a rectangle to turn
  // round.
  double x = 0, y = 0, w = src.width, h = src.height;
  if (!args.crop.empty()) {
    std::istringstream in(args.crop);
    char c1 = 0, c2 = 0, c3 = 0, extra = 0;
    if (!(in >> x >> c1 >> y >> c2 >> w >> c3 >> h) || c1 != ',' || c2 != ',' || c3 != ',' ||
        (in >> extra))
      throw ToolError("--crop needs X,Y,W,H in pixels, e.g. 10,20,320.5,240");
    // Written as a negated conjunction so that a value which compares false with everything is
    // rejected too. An area that ends exactly at the picture's edge is allowed.
    if (!(x >= 0 && y >= 0 && w >= 1 && h >= 1 && x + w <= src.width && y + h <= src.height))
      throw ToolError(name + ": --crop " + args.crop + " does not lie inside the " +
                      std::to_string(src.width) + "x" + std::to_string(src.height) +
                      " picture (W and H at least 1)");
  }
  if (args.crop.empty() && args.mirror.empty()) return false;
  // The corners are the first and last pixel, hence the - 1. With "10,20,320.5,240", x runs from
  // 2560 to 329.5 * 256 = 84352 and y from 5120 to 259 * 256 = 66304.
  auto fixed = [](double v) { return static_cast<int32_t>(std::lround(v * 256)); };
  *rect = CropRect{fixed(x), fixed(y), fixed(x + w - 1), fixed(y + h - 1)};
  // Mirroring is expressed by swapped ends: x0 greater than x1 reads the source from right to
  // left. Later code must not sort the corners.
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
  // A setting for one axis wins over --align, and --align over "center". With --align start
  // --align-v end, the horizontal axis uses start and the vertical one end.
  const std::string both = args.align.empty() ? "center" : args.align;
  call.flags |= TRAVEX_ALIGN_H(AlignValue(args.alignH.empty() ? both : args.alignH));
  call.flags |= TRAVEX_ALIGN_V(AlignValue(args.alignV.empty() ? both : args.alignV));
  if (args.interlaced) call.flags |= FLAG_INTERLACED;
  if (args.copy) call.flags |= FLAG_COPY;
  // The crop mode is set only when SourceRect has filled the rectangle. A mirror alone sets it
  // too, which keeps such calls out of the one-to-one case below.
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
  // A composed plan's calls are made on planes: their sizes are checked as
  // those of "GRAY" frames, where the library serves no one call.
  travex::Status status = travex::Check(handed(src), handed(dst), options);
  if (status == travex::Status::PairNotServed) {
    static uint8_t someByte;
    status = travex::Check({travex::Format::GRAY, &someByte, 1, src.width, src.height},
                           {travex::Format::GRAY, &someByte, 1, dst.width, dst.height}, options);
  }
  if (status == travex::Status::SizeOutOfRange)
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
  PlanRequest request;
  request.src = picture.format;
  request.dst = canvas->format;
  request.srcWidth = picture.width;
  request.srcHeight = picture.height;
  request.dstWidth = canvas->width;
  request.dstHeight = canvas->height;
  PlanScratch scratch;
  if (!Plan::Choose(request, in.name()).Run(picture, canvas, &scratch))
    throw ToolError(in.name() + ": the library refused to scale the background");
}

}  // namespace

CLI::App* AddConvertCommand(CLI::App* app, ConvertArgs* a) {
  CLI::App* c = app->add_subcommand("convert", "Scale and convert a picture or a stream of frames");
  c->footer(kConvertFooter);
  c->add_option("IN", a->in, "Input file, or - for standard input")->required();
  c->add_option("OUT", a->out, "Output file, or - for standard output")->required();
  c->add_option("--from", a->from, "Format of raw input frames")->group("Raw input");
  c->add_option("--in-size", a->inSize, "Size of raw input frames, WxH or W:H")->group("Raw input");
  c->add_option("--palette", a->palette, "Palette file of a LUT8 raw input")->group("Raw input");
  c->add_option("--to", a->to, "Output format")->group("Output");
  c->add_option("-s,--size", a->size,
                "Output size WxH or W:H, -1 for one side keeps the aspect ratio (default: the "
                "input's)")
      ->group("Output");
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
  c->add_option("--chroma-loc", a->chromaLoc,
                "Siting of raw 4:2:0 and 4:2:2 chroma: center (default, as ffmpeg), left, "
                "topleft, or library (the library's planar mapping and 4:2:2 rows)")
      ->check(CLI::IsMember({"center", "left", "topleft", "library"}, CLI::ignore_case))
      ->group("Scaling");
  c->add_flag("--progressive", a->progressive,
              "Scale a YUV4MPEG2 stream tagged interlaced (It, Ib) or mixed (Im) as "
              "progressive frames")
      ->group("Scaling");
  c->add_option("--start", a->start, "Frames to skip first")
      ->check(CLI::NonNegativeNumber)
      ->group("Stream");
  c->add_option("--frames", a->frames, "Frames to convert at most")
      ->check(CLI::PositiveNumber)
      ->group("Stream");
  c->add_option("-j,--threads", a->threads, "Threads converting frames (default: one per core)")
      ->check(CLI::Range(0, 256))
      ->group("Stream");
  auto* yes =
      c->add_flag("-y,--overwrite", a->overwrite, "Replace an existing output (the default)")
          ->group("Output");
  c->add_flag("-n,--no-overwrite", a->noOverwrite, "Never replace an existing output")
      ->excludes(yes)
      ->group("Output");
  c->add_flag("-v,--verbose", a->verbose, "Print the plan of library calls per frame");
  c->add_flag("-q,--quiet", a->quiet, "No progress line");
  c->add_option("--max-pixels", a->maxPixels, "Largest frame read, in pixels")
      ->capture_default_str()
      ->check(CLI::Range(int64_t{1}, int64_t{1} << 32));
  return c;
}

namespace {

// Devices and pipes take raw frames whatever their name; a folder is
// refused when it is opened.
bool IsDeviceOrFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

Container NamedContainer(const std::string& c) {
  std::string lower = c;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  return lower == "y4m"   ? Container::kY4m
         : lower == "pnm" ? Container::kPnm
         : lower == "png" ? Container::kPng
                          : Container::kRaw;
}

// A frame's parameters without its I parameter, for a stream whose frames
// are all alike.
std::string WithoutInterlace(const std::string& tags) {
  std::string kept;
  for (size_t at = 0; at < tags.size();) {
    const size_t space = std::min(tags.find(' ', at), tags.size());
    if (space > at && tags[at] != 'I') kept += " " + tags.substr(at, space - at);
    at = space + 1;
  }
  return kept;
}

// The siting of the 4:2:0 frames on one side: a YUV4MPEG2 stream's tag, or
// --chroma-loc for raw frames (centre without it, as ffmpeg takes them).
Siting SideSiting(const ConvertArgs& args, bool y4m, const Siting& tagged) {
  Siting s = kSitingCenter;
  if (y4m) return tagged;
  if (!args.chromaLoc.empty() && args.chromaLoc != "library") ParseSiting(args.chromaLoc, &s);
  return s;
}

}  // namespace

void RunConvert(const ConvertArgs& args) {
  RawLayout layout;
  if (!args.from.empty() || !args.inSize.empty()) {
    if (args.from.empty() || args.inSize.empty())
      throw ToolError("raw input needs both --from and --in-size");
    layout.format = NeedFormat(args.from, "--from");
    if (!ParseSize(args.inSize, &layout.width, &layout.height))
      throw ToolError("--in-size needs WxH or W:H, each 1 to 65536, not '" + args.inSize + "'");
    if (layout.format == FOURCC_LUT8) {
      if (args.palette.empty()) throw ToolError("a LUT8 (pal8) raw input needs --palette FILE");
      InputFile palette(args.palette);
      layout.palette = ReadPalette(&palette);
    }
  }
  int32_t outWidth = 0, outHeight = 0;
  if (!args.size.empty() && !ParseSize(args.size, &outWidth, &outHeight, true))
    throw ToolError(
        "--size needs WxH or W:H, each 1 to 65536, or -1 for one side to keep the "
        "aspect ratio, not '" +
        args.size + "'");

  InputFile in(args.in);
  RefuseInputAsOutput(in, args.out);
  // The output's container and whether it may be written, before anything
  // is read.
  Container container = Container::kRaw;
  if (!args.container.empty()) {
    container = NamedContainer(args.container);
  } else if (args.out != "-" && !IsDeviceOrFolder(args.out) &&
             !ContainerOfExtension(args.out, &container)) {
    throw ToolError(args.out + ": unknown output extension; known: " + KnownExtensions() +
                    " (or --container raw|y4m|pnm|png)");
  }
  if (args.noOverwrite && args.out != "-" && access(args.out.c_str(), F_OK) == 0)
    throw ToolError(args.out + ": exists, and -n keeps existing files");

  const std::unique_ptr<FrameReader> reader = OpenReader(&in, layout, args.maxPixels);
  // From a regular file, the converting threads read the frames' bytes
  // themselves, so that reading scales with them (and frames skipped are
  // not read at all).
  reader->DeferReads();
  Frame first;
  for (int64_t skipped = 0; skipped <= args.start; ++skipped) {
    if (!reader->Next(&first))
      throw ToolError(in.name() + (skipped == 0 ? ": holds no frames"
                                                : ": holds " + std::to_string(skipped) +
                                                      " frames, none from --start " +
                                                      std::to_string(args.start)));
  }
  reader->Load(&first);
  if (args.out == "-" && args.container.empty()) container = reader->container();
  const int64_t limit = args.frames;
  int64_t left = reader->FramesLeft();
  if (limit >= 0 && left >= 0) left = std::min(left, limit - 1);
  if (limit == 0) throw ToolError("--frames needs at least 1");
  if (container == Container::kPng && left > 0)
    throw ToolError(args.out + ": a PNG holds one picture, and " + in.name() + " holds " +
                    std::to_string(left + 1) +
                    " frames; write streams as raw, .y4m or .ppm, or give --frames 1");
  const bool blending = !args.background.empty();
  const FourCC to = OutputFormat(args, container, first.format, blending);
  const std::string outName = args.out == "-" ? "standard output" : args.out;

  CallOptions call = CallFor(args, in.name(), first, 0, 0);
  if (outWidth == 0 && outHeight == 0) {
    outWidth = first.width;
    outHeight = first.height;
  } else if (outWidth == 0 || outHeight == 0) {
    // The aspect ratio of the area read (the crop's, or the picture's).
    const int64_t areaW = (call.mode & MODE_CROP) ? std::abs(call.crop.x1 - call.crop.x0) + 256
                                                  : int64_t{first.width} * 256;
    const int64_t areaH = (call.mode & MODE_CROP) ? std::abs(call.crop.y1 - call.crop.y0) + 256
                                                  : int64_t{first.height} * 256;
    const bool halfW = IsPlanar(LibraryDestination(to, to)) || to == kNv12 || to == kNv21 ||
                       to == kI422 || IsPacked422(to);
    const bool halfH = IsPlanar(LibraryDestination(to, to)) || to == kNv12 || to == kNv21;
    if (outWidth == 0) outWidth = KeepAspect(outHeight, areaW, areaH, halfW ? 2 : 1);
    if (outHeight == 0) outHeight = KeepAspect(outWidth, areaH, areaW, halfH ? 2 : 1);
  }
  call = CallFor(args, in.name(), first, outWidth, outHeight);

  StreamInfo info = reader->info();
  const bool y4mIn = reader->container() == Container::kY4m;
  const bool interlacedTag = info.interlace == "t" || info.interlace == "b";
  // A stream of mixed frames is scaled frame by frame as each frame's I
  // parameter says, unless an option says how to scale them all.
  const bool mixedIn = y4mIn && info.interlace == "m";
  const bool mixed = mixedIn && !args.progressive && !args.interlaced;
  if (args.progressive) {
    info.interlace = "p";
  } else if (interlacedTag && y4mIn) {
    call.flags |= FLAG_INTERLACED;
  }
  if (outWidth != first.width || outHeight != first.height) info.aspect = "0:0";

  PlanRequest request;
  request.src = first.format;
  request.dst = to;
  request.srcWidth = first.width;
  request.srcHeight = first.height;
  request.dstWidth = outWidth;
  request.dstHeight = outHeight;
  request.call = call;
  std::string filter = args.filter;
  std::transform(filter.begin(), filter.end(), filter.begin(), ::tolower);
  request.pointChroma = filter == "point";
  request.librarySiting = args.chromaLoc == "library";
  request.srcSiting = SideSiting(args, reader->container() == Container::kY4m, info.siting);
  request.dstSiting = container == Container::kY4m && reader->container() == Container::kY4m
                          ? request.srcSiting
                          : SideSiting(args, false, info.siting);
  info.siting = request.dstSiting;
  if (blending) {
    if (to != FOURCC_BGRA && to != FOURCC_VUYA)
      throw ToolError(outName + ": blending needs a BGRA or VUYA output, not " + Named(to));
    std::string how = args.blend;
    std::transform(how.begin(), how.end(), how.begin(), ::tolower);
    request.call.mode |= how == "under" ? MODE_BLEND_UNDER : MODE_BLEND_OVER;
  }
  // Chosen once for the stream; for a stream of mixed frames one more, for
  // the frames scaled field by field.
  const Plan plan = Plan::Choose(request, outName);
  if (args.verbose) std::fprintf(stderr, "travex: %s\n", plan.Description().c_str());
  PlanRequest byFields = request;
  byFields.call.flags |= FLAG_INTERLACED;
  const Plan fieldPlan = mixed ? Plan::Choose(byFields, outName) : plan;
  if (args.verbose && mixed)
    std::fprintf(stderr, "travex: frames whose fields were sampled apart: %s\n",
                 fieldPlan.Description().c_str());

  // Outputs not wholly written by every frame (blending, copying, an odd
  // row outside both fields) start from the canvas each time; the others
  // need none.
  const bool fromCanvas = blending || mixed || (call.flags & (FLAG_COPY | FLAG_INTERLACED));
  Frame canvas = fromCanvas ? MakeFrame(to, outWidth, outHeight) : Frame{};
  if (blending) PaintBackground(args.background, args.maxPixels, &canvas);

  // Frames resampled as a whole mix their fields. Resampled by the library's
  // planar call (as asked), 4:2:0 chroma takes its chroma area, the luma
  // span halved and one sample more: the chroma drifts across the picture,
  // by 1/s output luma samples from the first sample to the last (s the
  // reduction), and lies at no siting a tag names. At the middle of the
  // picture it is nearest to centred, from any source siting: the tag says
  // centred. Field by field, each field's chroma keeps the stream's siting.
  const bool resampled = !args.copy && (outWidth != first.width || outHeight != first.height ||
                                        (call.mode & MODE_CROP));
  if (resampled && !(call.flags & FLAG_INTERLACED) && !mixed) info.interlace = "p";
  if (resampled && request.librarySiting) {
    info.chroma = "420jpeg";
    info.siting = kSitingCenter;
  }
  OutputFile out(args.out);
  const std::unique_ptr<FrameWriter> writer = OpenWriter(container, &out, info);
  Progress progress(!args.quiet);

  const int threads = args.threads > 0
                          ? args.threads
                          : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  int64_t read = 0, written = 0;
  bool haveFirst = true;
  auto next = [&](Frame* f) {
    if (limit >= 0 && read >= limit) return false;
    if (haveFirst) {
      *f = std::move(first);
      haveFirst = false;
    } else if (!reader->Next(f)) {
      return false;
    }
    ++read;
    return true;
  };
  auto load = [&](Frame* f) { reader->Load(f); };
  const size_t outBytes = StoredFrameBytes(to, outWidth, outHeight);
  // Scratch frames of each converting thread, made before any starts.
  std::vector<PlanScratch> scratches(static_cast<size_t>(threads));
  auto work = [&](const Frame& src, Frame* dst, int worker) {
    PlanScratch& scratch = scratches[static_cast<size_t>(worker)];
    if (dst->bytes.size() != outBytes) {
      *dst = fromCanvas ? canvas : MakeFrame(to, outWidth, outHeight);
    } else if (fromCanvas) {
      std::copy(canvas.bytes.begin(), canvas.bytes.end(), dst->bytes.begin());
    }
    const bool byField = mixed && src.fieldsApart;
    if (!(byField ? fieldPlan : plan).Run(src, dst, &scratch))
      throw ToolError(in.name() + ": " + Refusal(src, *dst, byField ? byFields.call : call));
    // Mixed frames made alike say so in the header alone.
    dst->tags = mixedIn && info.interlace != "m" ? WithoutInterlace(src.tags) : src.tags;
  };
  auto done = [&](const Frame& f) {
    in.CheckMapping();
    writer->Write(f);
    ++written;
    progress.Tick(left < 0 ? -1 : left + 1 - written);
  };
  RunPipeline(threads, next, load, work, done, [&in] { in.Interrupt(); });
  out.Commit();
}

}  // namespace travex_tool
