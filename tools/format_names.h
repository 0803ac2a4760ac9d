// Pixel formats as the tool knows them: the library's codes, the names video
// tools give the same layouts, and how a frame of each is stored in a file.
#ifndef TRAVEX_TOOLS_FORMAT_NAMES_H
#define TRAVEX_TOOLS_FORMAT_NAMES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "travex.h"

namespace travex_tool {

struct FormatName {
  FourCC code;
  const char* videoName;  // the pixel-format name of video tools (ffmpeg's -pix_fmt)
  const char* aliases;    // further accepted names, space-separated
  const char* layout;     // one line for the listing
};

// Every format of the library's format table, in its order.
const std::vector<FormatName>& FormatNames();

// The formats the tool reads and writes by moving or unpacking bytes into
// (and out of) one of the library's formats, with codes of the tool's own.
const std::vector<FormatName>& ToolFormatNames();

// A code of the tool's own, spelt as four characters like the library's.
constexpr FourCC ToolCode(const char (&s)[5]) {
  return static_cast<FourCC>(static_cast<uint8_t>(s[0])) |
         static_cast<FourCC>(static_cast<uint8_t>(s[1])) << 8 |
         static_cast<FourCC>(static_cast<uint8_t>(s[2])) << 16 |
         static_cast<FourCC>(static_cast<uint8_t>(s[3])) << 24;
}
constexpr FourCC kNv12 = ToolCode("NV12"), kNv21 = ToolCode("NV21"), kI422 = ToolCode("I422"),
                 kI444 = ToolCode("I444"), kRgb24 = ToolCode("RG24"), kRgba = ToolCode("RGBA"),
                 kArgb = ToolCode("ARGB"), kAbgr = ToolCode("ABGR"), kBgr0 = ToolCode("BGR0"),
                 kRgb0 = ToolCode("RGB0"), k0rgb = ToolCode("0RGB"), k0bgr = ToolCode("0BGR"),
                 kGray16le = ToolCode("Y16L"), kGray16be = ToolCode("Y16B"),
                 kYa8 = ToolCode("Y8A8"), kYuva444p = ToolCode("I4A4");

// True for the library's own formats.
bool IsLibraryFormat(FourCC code);

// The format named by text (a code such as "YUYV", a video-tool name such as
// "yuyv422", or an alias such as "yuy2"; case does not matter); 0 if none.
FourCC ParseFormat(const std::string& text);

// "BGRA" for the code of "BGRA".
std::string CodeName(FourCC code);

// The entry of a code (the library's or the tool's); null for an unknown one.
const FormatName* FindFormat(FourCC code);

// Every accepted name, for error messages.
std::string KnownFormatList();

// The library's planar 4:2:0 formats.
bool IsPlanar(FourCC code);
bool IsPacked422(FourCC code);
// YUV samples (a palette for such a destination is stored as V, U, Y, A).
bool IsYuv(FourCC code);
// Grey alone ("GRAY", gray16le, gray16be); with grey and alpha (ya8).
bool IsGrey(FourCC code);
bool IsGreyFamily(FourCC code);
// Formats with an alpha sample per pixel (a palette's alpha aside).
bool HasAlpha(FourCC code);

// Bytes of one stored row (of the first plane), and of one stored frame.
// Rows are packed without gaps; a 4:2:2 row of odd width ends in a whole
// pair, and a planar frame holds its luma plane then its chroma planes of
// ((w + 1) / 2) x ((h + 1) / 2) samples for 4:2:0 (nv12 and nv21: one plane
// of U, V pairs), ((w + 1) / 2) x h for 4:2:2 and w x h for 4:4:4, as video
// tools store them.
size_t StoredRowBytes(FourCC code, int32_t width);
size_t StoredFrameBytes(FourCC code, int32_t width, int32_t height);

}  // namespace travex_tool

#endif
