// Binary PGM (P5) and PPM (P6) pictures, read as "GRAY" and "BGR3"; several
// pictures of one size back to back make a stream.
#include <cctype>
#include <string>

#include "container_kinds.h"

namespace travex_tool {
namespace {

// Reads one picture per Next and leaves the input just after its samples, so that pictures can
// follow each other. The first picture fixes size and format for the rest.
class PnmReader : public FrameReader {
 public:
  explicit PnmReader(InputFile* in) : in_(in) {}

  bool Next(Frame* frame) override {
    // The end of input is a normal end only after the first picture; an empty input fails on the
    // magic below.
    if (count_ > 0 && in_->Peek(1).empty()) return false;
    const std::string what = in_->name() + ": picture " + std::to_string(count_ + 1);
    uint8_t magic[2];
    if (in_->Read(magic, 2) != 2 || magic[0] != 'P' || (magic[1] != '5' && magic[1] != '6'))
      throw ToolError(what + " is not a binary PGM or PPM (P5, P6)");
    // The declarators are evaluated left to right, which matches the order in the header.
    const int32_t width = Number(what), height = Number(what), maxval = Number(what);
    if (width > 65536 || height > 65536 || maxval > 65535)
      throw ToolError(what + " has a size or maximum out of range");
    const FourCC format = magic[1] == '5' ? FOURCC_GRAY : FOURCC_BGR3;
    if (count_ > 0 && (width != width_ || height != height_ || format != format_))
      throw ToolError(what + " differs in size or kind from the first");
    width_ = width;
    height_ = height;
    format_ = format;

    // A maximum above 255 means two bytes per sample, high byte first.
    const size_t channels = format == FOURCC_GRAY ? 1 : 3, sampleBytes = maxval > 255 ? 2 : 1;
    const size_t samples = static_cast<size_t>(width) * height * channels;
    // Checked before the allocation, so a header that promises too much fails without reserving
    // memory for it. A negative count skips the test, and the Read below then finds a short
    // picture.
    const int64_t left = in_->RemainingBytes();
    if (left >= 0 && static_cast<uint64_t>(left) < samples * sampleBytes)
      throw ToolError(what + " is truncated");
    std::vector<uint8_t> data(samples * sampleBytes);
    if (in_->Read(data.data(), data.size()) != data.size()) throw ToolError(what + " is truncated");
    *frame = Frame{};
    frame->format = format;
    frame->width = width;
    frame->height = height;
    frame->bytes.resize(samples);
    for (size_t i = 0; i < samples; ++i) {
      // Scales to 0..255 with rounding: with maxval 15, a sample of 7 gives (7 * 255 + 7) / 15 =
      // 1792 / 15 = 119. Even 65535 * 255 fits in 32 bits.
      const uint32_t v = sampleBytes == 2 ? (data[2 * i] << 8 | data[2 * i + 1]) : data[i];
      frame->bytes[i] = static_cast<uint8_t>((v * 255 + maxval / 2) / maxval);
    }
    if (channels == 3) {
      for (size_t i = 0; i < samples; i += 3) std::swap(frame->bytes[i], frame->bytes[i + 2]);
    }
    ++count_;
    return true;
  }
  Container container() const override { return Container::kPnm; }

 private:
  // A header number after white space and comments; the single white-space
  // byte after the last one ends the header.
  int32_t Number(const std::string& what) {
    uint8_t c = 0;
    for (;;) {
      if (in_->Read(&c, 1) != 1) throw ToolError(what + " has a truncated header");
      if (c == '#') {
        // Stops on the newline or at the end of input; in the latter case the next Read above
        // throws.
        while (c != '\n' && in_->Read(&c, 1) == 1) {
        }
      } else if (!std::isspace(c)) {
        break;
      }
    }
    int64_t v = 0;
    while (std::isdigit(c)) {
      v = v * 10 + (c - '0');
      // Checked at each digit, so v stays far from overflow however long the number is.
      if (v > 1 << 20) throw ToolError(what + " has a number out of range in its header");
      if (in_->Read(&c, 1) != 1) throw ToolError(what + " has a truncated header");
    }
    // Rejects zero, which would otherwise reach the division by maxval, and text without digits,
    // since v is then still 0.
    if (v < 1 || !std::isspace(c)) throw ToolError(what + " has a malformed header");
    return static_cast<int32_t>(v);
  }

  InputFile* in_;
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
      out_->Write(frame.bytes);
      return;
    }
    // Red and blue are swapped in a copy, as the caller's frame is const.
    std::vector<uint8_t> rgb(frame.bytes);
    for (size_t i = 0; i < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);
    out_->Write(rgb);
  }

 private:
  OutputFile* out_;
};

}  // namespace

std::unique_ptr<FrameReader> MakePnmReader(InputFile* in) {
  return std::make_unique<PnmReader>(in);
}

std::unique_ptr<FrameWriter> MakePnmWriter(OutputFile* out) {
  return std::make_unique<PnmWriter>(out);
}

}  // namespace travex_tool
