// PNG pictures through libpng's simplified interface. Grey pictures are read
// as "GRAY", colour ones as "BGR3", those with alpha (or transparency) as
// "BGRA" (grey ones with alpha as ya8), palette pictures as "LUT8" with their palette; 16-bit
// samples are reduced to 8 bits.
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "container_kinds.h"
#include "format_names.h"

namespace travex_tool {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Deflate turns one byte into at most 1032.
constexpr uint64_t kMostInflated = 1032;

class PngReader : public FrameReader {
 public:
  PngReader(InputFile* in, int64_t maxPixels) : in_(in), maxPixels_(maxPixels) {}

  bool Next(Frame* frame) override {
    if (done_) return false;
    done_ = true;
    const std::vector<uint8_t> file = ReadChunks();
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
      throw ToolError(in_->name() + ": not a readable PNG: " + image.message);
    // 16-bit samples without gamma information are taken as sRGB, as other
    // tools read them, rather than as linear light.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    *frame = Frame{};
    const png_uint_32 source = image.format;
    std::shared_ptr<std::vector<uint8_t>> palette;
    if (source & PNG_FORMAT_FLAG_COLORMAP) {
      image.format = PNG_FORMAT_BGRA_COLORMAP;
      frame->format = FOURCC_LUT8;
      palette = std::make_shared<std::vector<uint8_t>>(1024, 0);
    } else if ((source & PNG_FORMAT_FLAG_ALPHA) && !(source & PNG_FORMAT_FLAG_COLOR)) {
      image.format = PNG_FORMAT_GA;
      frame->format = kYa8;
    } else if (source & PNG_FORMAT_FLAG_ALPHA) {
      image.format = PNG_FORMAT_BGRA;
      frame->format = FOURCC_BGRA;
    } else if (source & PNG_FORMAT_FLAG_COLOR) {
      image.format = PNG_FORMAT_BGR;
      frame->format = FOURCC_BGR3;
    } else {
      image.format = PNG_FORMAT_GRAY;
      frame->format = FOURCC_GRAY;
    }
    frame->width = static_cast<int32_t>(image.width);
    frame->height = static_cast<int32_t>(image.height);
    try {
      frame->bytes.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::bad_alloc&) {
      png_image_free(&image);
      throw ToolError(in_->name() + ": not enough memory for its " + std::to_string(image.width) +
                      "x" + std::to_string(image.height) + " picture (" +
                      std::to_string(PNG_IMAGE_SIZE(image)) + " bytes)");
    }
    if (!png_image_finish_read(&image, nullptr, frame->bytes.data(), 0,
                               palette ? palette->data() : nullptr))
      throw ToolError(in_->name() + ": cannot decode the PNG: " + image.message);
    frame->palette = palette;
    return true;
  }
  Container container() const override { return Container::kPng; }

 private:
  // The file from its signature to its IEND chunk (or its end), read chunk
  // by chunk: nothing after the picture is read, and the size its header
  // claims is refused before any memory is spent on it when it is larger
  // than the limit or than its compressed data can hold.
  std::vector<uint8_t> ReadChunks() {
    std::vector<uint8_t> file;
    in_->ReadAppend(&file, 8);
    uint64_t compressed = 0, leastInflated = 0;
    for (;;) {
      const size_t at = file.size();
      if (in_->ReadAppend(&file, 8) < 8) break;
      const uint32_t length = BigEndian32(&file[at]);
      const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                             file.begin() + static_cast<std::ptrdiff_t>(at) + 8);
      if (length > 0x7fffffffu || !std::all_of(type.begin(), type.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
          }))
        throw ToolError(in_->name() + ": not a readable PNG: the chunk at byte " +
                        std::to_string(at) + " is damaged (type '" + Printable(type) +
                        "', length " + std::to_string(length) + ")");
      if (in_->ReadAppend(&file, length + size_t{4}) < length + size_t{4}) break;
      const uint8_t* data = &file[at + 8];
      if (type == "IHDR" && length >= 13) {
        const uint32_t width = BigEndian32(data), height = BigEndian32(data + 4);
        if (width > 65536 || height > 65536)
          throw ToolError(in_->name() + ": its header claims a " + std::to_string(width) + "x" +
                          std::to_string(height) +
                          " picture; the tool reads at most 65536 pixels on a side");
        CheckFramePixels(*in_, "its header", width, height, maxPixels_);
        static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
        const int channels = data[9] < 7 ? kChannels[data[9]] : 0;
        leastInflated = height * ((uint64_t{width} * channels * data[8] + 7) / 8);
      } else if (type == "IDAT") {
        compressed += length;
      } else if (type == "IEND") {
        break;
      }
    }
    if (compressed * kMostInflated + 1024 < leastInflated)
      throw ToolError(in_->name() + ": its " + std::to_string(compressed) +
                      " bytes of image data cannot hold the picture its header claims "
                      "(damaged or cut short)");
    return file;
  }

  InputFile* in_;
  int64_t maxPixels_;
  bool done_ = false;
};

class PngWriter : public FrameWriter {
 public:
  explicit PngWriter(OutputFile* out) : out_(out) {}

  void Write(const Frame& frame) override {
    if (written_)
      throw ToolError(out_->name() +
                      ": a PNG holds one picture; write streams as raw, .y4m or .ppm");
    written_ = true;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = frame.format == FOURCC_GRAY   ? PNG_FORMAT_GRAY
                   : frame.format == kYa8        ? PNG_FORMAT_GA
                   : frame.format == FOURCC_BGR3 ? PNG_FORMAT_BGR
                                                 : PNG_FORMAT_BGRA;
    // Encoded once, straight into the output: no second copy of the picture.
    FILE* stream = out_->Stream();
    if (!png_image_write_to_stdio(&image, stream, 0, frame.bytes.data(), 0, nullptr)) {
      if (std::ferror(stream)) ThrowSystemError(out_->name(), "cannot write");
      throw ToolError(out_->name() + ": cannot encode the PNG: " + image.message);
    }
  }

 private:
  OutputFile* out_;
  bool written_ = false;
};

}  // namespace

std::unique_ptr<FrameReader> MakePngReader(InputFile* in, int64_t maxPixels) {
  return std::make_unique<PngReader>(in, maxPixels);
}

std::unique_ptr<FrameWriter> MakePngWriter(OutputFile* out) {
  return std::make_unique<PngWriter>(out);
}

}  // namespace travex_tool
