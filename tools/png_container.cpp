// PNG pictures through libpng's simplified interface. Grey pictures are read
// as "GRAY", colour ones as "BGR3", those with alpha (or transparency) as
// "BGRA" (grey ones with alpha as ya8), palette pictures as "LUT8" with their palette; 16-bit
// samples are reduced to 8 bits.
#include <png.h>

#include <cstring>
#include <string>

#include "container_kinds.h"
#include "format_names.h"

namespace travex_tool {
namespace {

class PngReader : public FrameReader {
 public:
  explicit PngReader(InputFile* in) : in_(in) {}

  bool Next(Frame* frame) override {
    if (done_) return false;
    done_ = true;
    const std::vector<uint8_t> file = in_->ReadAll();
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
    if (image.width > 65536 || image.height > 65536) {
      png_image_free(&image);
      throw ToolError(in_->name() + ": the picture is larger than 65536 pixels on a side");
    }
    frame->width = static_cast<int32_t>(image.width);
    frame->height = static_cast<int32_t>(image.height);
    frame->bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, frame->bytes.data(), 0,
                               palette ? palette->data() : nullptr))
      throw ToolError(in_->name() + ": cannot decode the PNG: " + image.message);
    frame->palette = palette;
    return true;
  }
  Container container() const override { return Container::kPng; }

 private:
  InputFile* in_;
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
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, frame.bytes.data(), 0, nullptr))
      throw ToolError(out_->name() + ": cannot encode the PNG: " + image.message);
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, frame.bytes.data(), 0,
                                   nullptr))
      throw ToolError(out_->name() + ": cannot encode the PNG: " + image.message);
    encoded.resize(size);
    out_->Write(encoded);
  }

 private:
  OutputFile* out_;
  bool written_ = false;
};

}  // namespace

std::unique_ptr<FrameReader> MakePngReader(InputFile* in) {
  return std::make_unique<PngReader>(in);
}

std::unique_ptr<FrameWriter> MakePngWriter(OutputFile* out) {
  return std::make_unique<PngWriter>(out);
}

}  // namespace travex_tool
