#include "containers.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "container_kinds.h"
#include "format_names.h"

namespace travex_tool {
namespace {

bool StartsWith(const std::vector<uint8_t>& bytes, const char* magic, size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// The last dot counts only after the last slash: "out.d/frames" gives "", "a.b.PNG" gives "png".
std::string Extension(const std::string& path) {
  const size_t dot = path.rfind('.'), slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

const char* ContainerName(Container c) {
  switch (c) {
    case Container::kY4m:
      return "YUV4MPEG2";
    case Container::kPnm:
      return "PGM/PPM";
    case Container::kPng:
      return "PNG";
    default:
      return "raw";
  }
}

std::unique_ptr<FrameReader> OpenReader(InputFile* in, const RawLayout& layout, int64_t maxPixels) {
  if (layout.format != 0) return MakeRawReader(in, layout, maxPixels);
  const std::vector<uint8_t> head = in->Peek(9);
  if (StartsWith(head, "\x89PNG\r\n\x1a\n", 8)) return MakePngReader(in, maxPixels);
  if (StartsWith(head, "YUV4MPEG2", 9)) return MakeY4mReader(in, maxPixels);
  if (StartsWith(head, "P5", 2) || StartsWith(head, "P6", 2)) return MakePnmReader(in, maxPixels);
  throw ToolError(in->name() +
                  ": not a PNG, PGM/PPM or YUV4MPEG2 file (raw frames need --from and --in-size)");
}

std::shared_ptr<const std::vector<uint8_t>> ReadPalette(InputFile* in) {
  auto palette = std::make_shared<std::vector<uint8_t>>();
  // One byte more than a palette tells a longer file without reading it all.
  if (in->ReadAppend(palette.get(), 1025) != 1024)
    throw ToolError(in->name() + ": a palette holds 256 entries of B, G, R, A (1024 bytes); this " +
                    (palette->size() > 1024 ? std::string("file holds more")
                                            : "one holds " + std::to_string(palette->size())));
  return palette;
}

void CheckFramePixels(const InputFile& in, const std::string& what, int64_t width, int64_t height,
                      int64_t maxPixels) {
  if (width * height <= maxPixels) return;
  throw ToolError(in.name() + ": " + what + " claims a " + std::to_string(width) + "x" +
                  std::to_string(height) + " frame (" + std::to_string(width * height) +
                  " pixels), more than --max-pixels " + std::to_string(maxPixels) + " allows");
}

void DeferFrameBytes(InputFile* in, size_t n, int64_t number, Frame* frame) {
  // The frame this one takes the place of has been written.
  if (frame->bytes.Viewed()) in->Release(frame->bytes.data(), frame->bytes.size());
  const uint8_t* mapped = in->MappedAt(in->Position(), n);
  if (mapped) {
    frame->bytes.View(mapped, n);
  } else {
    in->SizeFor(&frame->bytes.Owned(), n);
  }
  frame->unread = {in->Position(), number};
  in->Skip(static_cast<int64_t>(n));
}

size_t LoadDeferred(const InputFile& in, Frame* frame) {
  if (frame->unread.offset < 0) return frame->bytes.size();
  const size_t n = frame->bytes.size();
  size_t got = n;
  if (!frame->bytes.Viewed()) {
    got = in.ReadAt(frame->unread.offset, frame->bytes.data(), n);
  } else {
    // Read in place: what the file still holds of the frame (a file that
    // shrank since; should it shrink later, CheckMapping() tells).
    const int64_t held = in.SizeNow() - frame->unread.offset;
    got = static_cast<size_t>(std::clamp<int64_t>(held, 0, static_cast<int64_t>(n)));
  }
  if (got == n) frame->unread.offset = -1;
  return got;
}

std::string Printable(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) {
      s.push_back(c);
    } else {
      s += std::string("\\x") + kHex[u >> 4] + kHex[u & 15];
    }
  }
  return s;
}

Container ContainerForPath(const std::string& path) {
  const std::string ext = Extension(path);
  if (ext == "png") return Container::kPng;
  if (ext == "y4m") return Container::kY4m;
  if (ext == "pgm" || ext == "ppm" || ext == "pnm") return Container::kPnm;
  // Also the result for "-", which has no extension, so standard output is raw unless --container
  // is given.
  return Container::kRaw;
}

bool ContainerOfExtension(const std::string& path, Container* c) {
  const std::string ext = Extension(path);
  *c = ContainerForPath(path);
  if (*c != Container::kRaw) return true;
  return ext == "raw" || ext == "yuv" || ext == "rgb" || ext == "bgr" || ext == "bin" ||
         (!ext.empty() && ParseFormat(ext) != 0);
}

std::string KnownExtensions() {
  return ".png, .y4m, .pgm, .ppm, .pnm, and for raw frames .raw, .yuv, .rgb, .bgr, .bin or a pixel "
         "format's name (.nv12, .bgra...)";
}

std::vector<FourCC> ContainerFormats(Container c) {
  switch (c) {
    case Container::kY4m:
      return {FOURCC_I420, FOURCC_GRAY, kI422, kI444, kYuva444p, kGray16le};
    case Container::kPnm:
      return {FOURCC_BGR3, FOURCC_GRAY};
    case Container::kPng:
      return {FOURCC_BGRA, FOURCC_BGR3, FOURCC_GRAY, kYa8};
    default:
      return {};
  }
}

std::unique_ptr<FrameWriter> OpenWriter(Container c, OutputFile* out, const StreamInfo& info) {
  switch (c) {
    case Container::kY4m:
      return MakeY4mWriter(out, info);
    case Container::kPnm:
      return MakePnmWriter(out);
    case Container::kPng:
      return MakePngWriter(out);
    default:
      return MakeRawWriter(out);
  }
}

}  // namespace travex_tool
