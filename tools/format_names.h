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

// The format named by text (a code such as "YUYV", a video-tool name such as
// "yuyv422", or an alias such as "yuy2"; case does not matter); 0 if none.
FourCC ParseFormat(const std::string& text);

// "BGRA" for the code of "BGRA".
std::string CodeName(FourCC code);

// The entry of a code; null for an unknown one.
const FormatName* FindFormat(FourCC code);

// Every accepted name, for error messages.
std::string KnownFormatList();

bool IsPlanar(FourCC code);
bool IsPacked422(FourCC code);
// YUV samples (a palette for such a destination is stored as V, U, Y, A).
bool IsYuv(FourCC code);

// Bytes of one stored row, and of one stored frame. Rows are packed without
// gaps; a 4:2:2 row of odd width ends in a whole pair, and a planar frame
// holds its luma plane then two chroma planes of ((w + 1) / 2) x ((h + 1) / 2)
// samples, as video tools store them.
size_t StoredRowBytes(FourCC code, int32_t width);
size_t StoredFrameBytes(FourCC code, int32_t width, int32_t height);

}  // namespace travex_tool

#endif
