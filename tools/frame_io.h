// Reading and writing frames for the command-line tool: raw frame files and
// binary PPM (P6) pictures.
#ifndef TRAVEX_TOOLS_FRAME_IO_H
#define TRAVEX_TOOLS_FRAME_IO_H

#include <cstdint>
#include <string>
#include <vector>

#include "travex.h"

namespace travex_tool {

// A frame in memory: packed rows, pitch bytes apart (planar frames hold their
// three planes one after the other).
struct Image {
  FourCC format = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  std::vector<uint8_t> bytes;
};

// Bytes of one row of the first plane, and of the whole frame; 0 for an
// unknown format.
int32_t RowBytes(FourCC format, int32_t width);
size_t FrameBytes(FourCC format, int32_t pitch, int32_t height);

// An image of the given format and size with tightly packed rows, zeroed.
Image MakeImage(FourCC format, int32_t width, int32_t height);

// "BGRA" -> its FourCC; 0 when the text is not four characters.
FourCC ParseFourCC(const std::string& text);
std::string FourCCName(FourCC f);

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// P6 with maxval 255 into a "BGR3" image, and back.
bool ReadPpm(const std::string& path, Image* image, std::string* error);
bool WritePpm(const std::string& path, const Image& bgr3, std::string* error);

}  // namespace travex_tool

#endif
