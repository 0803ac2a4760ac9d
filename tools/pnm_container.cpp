// Binary PGM (P5) and PPM (P6) pictures, read as "GRAY" and "BGR3"; several
// pictures of one size back to back make a stream.
#include <algorithm>
#include <cctype>
#include <string>

#include "container_kinds.h"

namespace travex_tool {
namespace {

class PnmReader : public FrameReader {
 public:
  PnmReader(InputFile* in, int64_t maxPixels) : in_(in), maxPixels_(maxPixels) {}

  bool Next(Frame* frame) override {
    if (count_ > 0 && in_->Peek(1).empty()) return false;
    const std::string what = in_->name() + ": picture " + std::to_string(count_ + 1);
    uint8_t magic[2];
    if (in_->Read(magic, 2) != 2 || magic[0] != 'P' || (magic[1] != '5' && magic[1] != '6'))
      throw ToolError(what + " is not a binary PGM or PPM (P5, P6)");
    const int32_t width = Number(what, "width"), height = Number(what, "height");
    const int32_t maxval = Number(what, "maximum sample value");
    if (width > 65536 || height > 65536)
      throw ToolError(what + " claims " + std::to_string(width) + "x" + std::to_string(height) +
                      " pixels; the tool reads at most 65536 on a side");
    if (maxval > 65535)
      throw ToolError(what + " claims samples up to " + std::to_string(maxval) +
                      "; PGM and PPM allow at most 65535");
    CheckFramePixels(*in_, "picture " + std::to_string(count_ + 1), width, height, maxPixels_);
    const FourCC format = magic[1] == '5' ? FOURCC_GRAY : FOURCC_BGR3;
    if (count_ > 0 && (width != width_ || height != height_ || format != format_))
      throw ToolError(what + " differs in size or kind from the first");
    width_ = width;
    height_ = height;
    format_ = format;

    const size_t channels = format == FOURCC_GRAY ? 1 : 3, sampleBytes = maxval > 255 ? 2 : 1;
    const size_t samples = static_cast<size_t>(width) * height * channels;
    const int64_t left = in_->RemainingBytes();
    if (left >= 0 && static_cast<uint64_t>(left) < samples * sampleBytes)
      throw ToolError(what + " is truncated");
    *frame = Frame{};
    frame->format = format;
    frame->width = width;
    frame->height = height;
    // Samples above the maximum are taken as the maximum.
    const uint32_t top = static_cast<uint32_t>(maxval);
    auto scale = [top](uint32_t v) {
      return static_cast<uint8_t>((std::min(v, top) * 255 + top / 2) / top);
    };
    if (sampleBytes == 1) {
      if (in_->ReadAppend(&frame->bytes.Owned(), samples) != samples)
        throw ToolError(what + " is truncated");
      if (maxval != 255) {
        for (uint8_t& v : frame->bytes) v = scale(v);
      }
    } else {
      std::vector<uint8_t> data;
      if (in_->ReadAppend(&data, 2 * samples) != 2 * samples)
        throw ToolError(what + " is truncated");
      frame->bytes.resize(samples);
      for (size_t i = 0; i < samples; ++i)
        frame->bytes[i] = scale(data[2 * i] << 8 | data[2 * i + 1]);
    }
    if (channels == 3) {
      for (size_t i = 0; i < samples; i += 3) std::swap(frame->bytes[i], frame->bytes[i + 2]);
    }
    ++count_;
    return true;
  }
  Container container() const override { return Container::kPnm; }

 private:
  // A header number after white space and comments. The number ends at white
  // space or at a comment; the white-space byte after the last one (or the
  // end of a comment there) ends the header.
  int32_t Number(const std::string& what, const char* field) {
    uint8_t c = 0;
    auto next = [&] {
      if (in_->Read(&c, 1) != 1) throw ToolError(what + " has a truncated header");
    };
    auto skipComment = [&] {
      while (c != '\n' && c != '\r') next();
    };
    for (;;) {
      next();
      if (c == '#') {
        skipComment();
      } else if (!std::isspace(c)) {
        break;
      }
    }
    if (!std::isdigit(c))
      throw ToolError(what + " has '" + Printable(std::string(1, static_cast<char>(c))) +
                      "' in its header where its " + field + " should be");
    int64_t v = 0;
    while (std::isdigit(c)) {
      v = v * 10 + (c - '0');
      if (v > 1 << 20)
        throw ToolError(what + " claims a " + field + " of more than " + std::to_string(1 << 20));
      next();
    }
    if (c == '#') skipComment();
    if (!std::isspace(c))
      throw ToolError(what + " has '" + Printable(std::string(1, static_cast<char>(c))) +
                      "' in its header after its " + field);
    if (v < 1) throw ToolError(what + " has a " + field + " of 0");
    return static_cast<int32_t>(v);
  }

  InputFile* in_;
  int64_t maxPixels_;
  int32_t width_ = 0, height_ = 0;
  FourCC format_ = 0;
  int64_t count_ = 0;
};

class PnmWriter : public FrameWriter {
 public:
  explicit PnmWriter(OutputFile* out) : out_(out) {}

  void Write(const Frame& frame) override {
    const bool gray = frame.format == FOURCC_GRAY;
    const std::string header = std::string(gray ? "P5\n" : "P6\n") + std::to_string(frame.width) +
                               " " + std::to_string(frame.height) + "\n255\n";
    out_->Write(header.data(), header.size());
    if (gray) {
      out_->Write(frame.bytes.data(), frame.bytes.size());
      return;
    }
    std::vector<uint8_t> rgb(frame.bytes.begin(), frame.bytes.end());
    for (size_t i = 0; i < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);
    out_->Write(rgb);
  }

 private:
  OutputFile* out_;
};

}  // namespace

std::unique_ptr<FrameReader> MakePnmReader(InputFile* in, int64_t maxPixels) {
  return std::make_unique<PnmReader>(in, maxPixels);
}

std::unique_ptr<FrameWriter> MakePnmWriter(OutputFile* out) {
  return std::make_unique<PnmWriter>(out);
}

}  // namespace travex_tool
