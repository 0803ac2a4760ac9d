#include "format_names.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "api/formats.h"

namespace travex_tool {
namespace {

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The result follows the library's order, and a format appears only if both tables have it, so a
// new format needs an entry in each. It is built once and never changed, which keeps pointers from
// FindFormat valid.
const std::vector<FormatName>& FormatNames() {
  // Names and space-separated aliases must be lower case, since ParseFormat compares them with
  // lowered text.
  static const FormatName kNames[] = {
      {FOURCC_BGRA, "bgra", "", "B, G, R, A bytes"},
      {FOURCC_VUYA, "vuya", "", "V, U, Y, A bytes (4:4:4)"},
      {FOURCC_BGR3, "bgr24", "rgb3", "B, G, R bytes"},
      {FOURCC_G565, "rgb565le", "rgb565", "16-bit words, red on top, little-endian"},
      {FOURCC_G555, "rgb555le", "rgb555", "16-bit words, 5 bits each, little-endian"},
      {FOURCC_YUYV, "yuyv422", "yuy2 yuyv", "packed 4:2:2: Y0, U, Y1, V"},
      {FOURCC_UYVY, "uyvy422", "uyvy y422", "packed 4:2:2: U, Y0, V, Y1"},
      {FOURCC_GRAY, "gray", "y8 y800", "8-bit grey"},
      {FOURCC_LUT8, "pal8", "", "8-bit index into 256 B, G, R, A entries"},
      {FOURCC_I420, "yuv420p", "iyuv", "planar 4:2:0: Y, U, V planes"},
      {FOURCC_YV12, "yvu420p", "yv12", "planar 4:2:0: Y, V, U planes"},
  };
  static const std::vector<FormatName> kTable = [] {
    std::vector<FormatName> table;
    for (const travex::FormatInfo& f : travex::kFormats) {
      for (const FormatName& n : kNames) {
        if (n.code == f.code) table.push_back(n);
      }
    }
    return table;
  }();
  return kTable;
}

const std::vector<FormatName>& ToolFormatNames() {
  static const std::vector<FormatName> kTable = {
      {kNv12, "nv12", "", "planar 4:2:0: Y plane, then one plane of U, V pairs"},
      {kNv21, "nv21", "", "planar 4:2:0: Y plane, then one plane of V, U pairs"},
      {kI422, "yuv422p", "", "planar 4:2:2: Y, U, V planes, chroma of half width"},
      {kI444, "yuv444p", "", "planar 4:4:4: Y, U, V planes"},
      {kYuva444p, "yuva444p", "", "planar 4:4:4 with alpha: Y, U, V, A planes"},
      {kRgb24, "rgb24", "", "R, G, B bytes"},
      {kRgba, "rgba", "", "R, G, B, A bytes"},
      {kArgb, "argb", "", "A, R, G, B bytes"},
      {kAbgr, "abgr", "", "A, B, G, R bytes"},
      {kBgr0, "bgr0", "bgrx", "B, G, R bytes and one unused"},
      {kRgb0, "rgb0", "rgbx", "R, G, B bytes and one unused"},
      {k0rgb, "0rgb", "xrgb", "one unused byte, then R, G, B"},
      {k0bgr, "0bgr", "xbgr", "one unused byte, then B, G, R"},
      {kGray16le, "gray16le", "", "16-bit grey, little-endian (8 bits kept)"},
      {kGray16be, "gray16be", "", "16-bit grey, big-endian (8 bits kept)"},
      {kYa8, "ya8", "gray8a", "8-bit grey, then alpha"},
  };
  return kTable;
}

bool IsLibraryFormat(FourCC code) { return travex::FindFormat(code) != nullptr; }

// The first letter is in the lowest byte: 0x41524742 gives "BGRA".
std::string CodeName(FourCC code) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((code >> (8 * i)) & 0xFF));
  return s;
}

const FormatName* FindFormat(FourCC code) {
  for (const auto* table : {&FormatNames(), &ToolFormatNames()}) {
    for (const FormatName& f : *table) {
      if (f.code == code) return &f;
    }
  }
  return nullptr;
}

FourCC ParseFormat(const std::string& text) {
  const std::string want = Lower(text);
  // Video-tool names first: "rgba" is ffmpeg's R, G, B, A and not a code.
  for (const auto* table : {&FormatNames(), &ToolFormatNames()}) {
    for (const FormatName& f : *table) {
      if (want == f.videoName) return f.code;
      std::istringstream aliases(f.aliases);
      std::string alias;
      while (aliases >> alias) {
        if (want == alias) return f.code;
      }
    }
  }
  for (const FormatName& f : FormatNames()) {
    if (want == Lower(CodeName(f.code))) return f.code;
  }
  return 0;
}

std::string KnownFormatList() {
  std::string list;
  for (const FormatName& f : FormatNames()) {
    if (!list.empty()) list += ", ";
    list += CodeName(f.code) + " (" + f.videoName + ")";
  }
  for (const FormatName& f : ToolFormatNames()) list += std::string(", ") + f.videoName;
  return list;
}

// The travex:: prefix selects the library's lookup, not the one above, which returns names only.
bool IsPlanar(FourCC code) {
  const travex::FormatInfo* f = travex::FindFormat(code);
  return f && f->planar();
}

bool IsPacked422(FourCC code) {
  const travex::FormatInfo* f = travex::FindFormat(code);
  return f && f->family == travex::FormatFamily::kPacked422;
}

bool IsYuv(FourCC code) {
  const travex::FormatInfo* f = travex::FindFormat(code);
  return f && f->colour == travex::ColourSpace::kYuv;
}

bool IsGrey(FourCC code) { return code == FOURCC_GRAY || code == kGray16le || code == kGray16be; }

bool IsGreyFamily(FourCC code) { return IsGrey(code) || code == kYa8; }

bool HasAlpha(FourCC code) {
  return code == FOURCC_BGRA || code == FOURCC_VUYA || code == kRgba || code == kArgb ||
         code == kAbgr || code == kYa8 || code == kYuva444p;
}

size_t StoredRowBytes(FourCC code, int32_t width) {
  const size_t w = static_cast<size_t>(width);
  if (const travex::FormatInfo* f = travex::FindFormat(code)) {
    const size_t bytes = static_cast<size_t>(f->bytesPerPixel);
    return IsPacked422(code) ? 2 * bytes * ((w + 1) / 2) : bytes * w;
  }
  if (code == kNv12 || code == kNv21 || code == kI422 || code == kI444 || code == kYuva444p)
    return w;
  if (code == kRgb24) return 3 * w;
  if (code == kGray16le || code == kGray16be || code == kYa8) return 2 * w;
  return 4 * w;
}

size_t StoredFrameBytes(FourCC code, int32_t width, int32_t height) {
  const size_t h = static_cast<size_t>(height);
  const size_t luma = StoredRowBytes(code, width) * h;
  const size_t cw = (static_cast<size_t>(width) + 1) / 2, ch = (h + 1) / 2;
  if (IsPlanar(code) || code == kNv12 || code == kNv21) return luma + 2 * cw * ch;
  if (code == kI422) return luma + 2 * cw * h;
  if (code == kI444) return 3 * luma;
  if (code == kYuva444p) return 4 * luma;
  return luma;
}

}  // namespace travex_tool
