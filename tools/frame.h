// A frame as files store it, and its conversion through the library.
#ifndef TRAVEX_TOOLS_FRAME_H
#define TRAVEX_TOOLS_FRAME_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame_bytes.h"
#include "travex.h"

namespace travex_tool {

// Pixels in the stored layout of StoredFrameBytes: packed rows, planar
// chroma of ((w + 1) / 2) x ((h + 1) / 2) samples. A "LUT8" frame carries its
// palette: 256 entries of B, G, R, A.
struct Frame {
  FourCC format = 0;
  int32_t width = 0;
  int32_t height = 0;
  FrameBytes bytes;  // a view of the input file where its reader maps it
  std::shared_ptr<const std::vector<uint8_t>> palette;
  std::string tags;  // a YUV4MPEG2 frame's parameters after FRAME, with their space
  // A frame of a YUV4MPEG2 stream of mixed frames (Im) whose I parameter
  // says its two fields were sampled apart.
  bool fieldsApart = false;
  // Where the bytes still lie in the input file when its reader left them to
  // be read on the thread that converts the frame (FrameReader::Load): the
  // offset, or -1 once `bytes` holds them, and the frame's number in the
  // file (from 1), for messages.
  struct Unread {
    int64_t offset = -1;
    int64_t number = 0;
  } unread;
};

// A zeroed frame (black, with neutral chroma, for the YUV formats).
Frame MakeFrame(FourCC format, int32_t width, int32_t height);

// What one call does besides the formats and sizes.
struct CallOptions {
  uint32_t mode = 0;
  uint32_t flags = FILTER_LINEAR;
  CropRect crop{};  // used with MODE_CROP, in 1/256 pixel of the source
};

// A palette of B, G, R, A entries as V, U, Y, A, for YUV destinations (one
// library call).
std::vector<uint8_t> PaletteAsYuv(const std::vector<uint8_t>& bgra);

// Scales and converts src into dst, whose format and size are set (and whose
// pixels are the background when blending). Frames of odd size keep every
// stored sample: planar chroma of ((w + 1) / 2) x ((h + 1) / 2) samples and
// the whole last pair of a 4:2:2 row are read and written. A "LUT8" source's
// palette is turned into YUV for a YUV destination, unless `yuvPalette`
// holds it so already. Returns false when the library refuses.
bool ConvertFrame(const Frame& src, Frame* dst, const CallOptions& options,
                  const std::vector<uint8_t>* yuvPalette = nullptr);

}  // namespace travex_tool

#endif
