// The containers the tool reads and writes: raw frames back to back,
// YUV4MPEG2 streams, PGM/PPM pictures (one or several back to back) and PNG
// pictures. Inputs are recognised by their first bytes, outputs by the name.
#ifndef TRAVEX_TOOLS_CONTAINERS_H
#define TRAVEX_TOOLS_CONTAINERS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chroma_siting.h"
#include "files.h"
#include "frame.h"

namespace travex_tool {

enum class Container { kRaw, kY4m, kPnm, kPng };

const char* ContainerName(Container c);

// Stream properties a YUV4MPEG2 output repeats from its input.
struct StreamInfo {
  std::string rate = "25:1";
  std::string aspect = "0:0";
  std::string interlace = "p";
  std::string chroma = "420jpeg";   // the input's C tag
  std::vector<std::string> extras;  // X tags, without the X
  Siting siting;                    // of 4:2:0 frames
};

class FrameReader {
 public:
  virtual ~FrameReader() = default;
  // The next frame; false at the end of the input.
  virtual bool Next(Frame* frame) = 0;
  // Lets Next() leave the bytes of the frames that follow in the file, where
  // the input is a regular file whose frames lie at places known from their
  // headers: Next() checks that the file holds them and sizes frame->bytes
  // (reusing its memory), and Load() reads them. False when every frame is
  // read whole by Next(), as without this call.
  virtual bool DeferReads() { return false; }
  // Reads the bytes Next() left in the file into frame->bytes; nothing for a
  // frame read whole. Safe on several threads at once, also beside Next().
  virtual void Load(Frame* /*frame*/) const {}
  // Frames still to come, or -1 when not known.
  virtual int64_t FramesLeft() const { return -1; }
  virtual Container container() const = 0;
  const StreamInfo& info() const { return info_; }

 protected:
  StreamInfo info_;
};

// How to read a raw input: every frame has this format and size.
struct RawLayout {
  FourCC format = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::shared_ptr<const std::vector<uint8_t>> palette;  // for "LUT8"
};

// A palette file of a "LUT8" raw input: 256 entries of B, G, R, A.
std::shared_ptr<const std::vector<uint8_t>> ReadPalette(InputFile* in);

// The most pixels one frame may have unless --max-pixels says otherwise:
// 16384 x 16384.
constexpr int64_t kDefaultMaxPixels = int64_t{1} << 28;

// A reader for the input: raw when layout gives a format and size, else the
// container its first bytes name. A frame larger than maxPixels is refused
// as soon as a header claims it.
std::unique_ptr<FrameReader> OpenReader(InputFile* in, const RawLayout& layout,
                                        int64_t maxPixels = kDefaultMaxPixels);

class FrameWriter {
 public:
  virtual ~FrameWriter() = default;
  virtual void Write(const Frame& frame) = 0;
};

// The container an output name asks for (by its extension); raw otherwise.
Container ContainerForPath(const std::string& path);
// Whether the name's extension names a container (a raw one: .raw, .yuv,
// .rgb, or a pixel format's name such as .nv12), and which.
bool ContainerOfExtension(const std::string& path, Container* c);
// The extensions ContainerOfExtension knows, for messages.
std::string KnownExtensions();

// Formats a container stores; empty for any.
std::vector<FourCC> ContainerFormats(Container c);

std::unique_ptr<FrameWriter> OpenWriter(Container c, OutputFile* out, const StreamInfo& info);

}  // namespace travex_tool

#endif
