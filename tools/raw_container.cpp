// Raw frames: one format and size, frames back to back with nothing between.
#include <algorithm>
#include <string>

#include "container_kinds.h"
#include "format_names.h"

namespace travex_tool {
namespace {

std::string SizeText(int32_t w, int32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

class RawReader : public FrameReader {
 public:
  RawReader(InputFile* in, const RawLayout& layout, int64_t maxPixels)
      : in_(in),
        layout_(layout),
        frameBytes_(StoredFrameBytes(layout.format, layout.width, layout.height)) {
    CheckFramePixels(*in, "--in-size", layout.width, layout.height, maxPixels);
    const int64_t size = in->RemainingBytes();
    if (size == 0) throw ToolError(in->name() + ": the file is empty");
    if (size > 0 && size % static_cast<int64_t>(frameBytes_) != 0) {
      throw ToolError(in->name() + ": " + std::to_string(size) +
                      " bytes are not a whole number of " + SizeText(layout.width, layout.height) +
                      " " + CodeName(layout.format) + " frames of " + std::to_string(frameBytes_) +
                      " bytes");
    }
    left_ = size >= 0 ? size / static_cast<int64_t>(frameBytes_) : -1;
  }

  bool Next(Frame* frame) override {
    frame->format = layout_.format;
    frame->width = layout_.width;
    frame->height = layout_.height;
    frame->palette = layout_.palette;
    if (deferred_) {
      const int64_t left = std::max<int64_t>(in_->RemainingBytes(), 0);
      if (left == 0 && count_ > 0) return false;
      if (left < static_cast<int64_t>(frameBytes_))
        Truncated(count_ + 1, static_cast<size_t>(left));
      DeferFrameBytes(in_, frameBytes_, count_ + 1, frame);
    } else {
      frame->unread = {};
      frame->bytes.Owned().clear();
      const size_t got = in_->ReadAppend(&frame->bytes.Owned(), frameBytes_);
      if (got == 0 && count_ > 0) return false;
      if (got < frameBytes_) Truncated(count_ + 1, got);
    }
    ++count_;
    if (left_ > 0) --left_;
    return true;
  }
  bool DeferReads() override {
    deferred_ = in_->ReadsAt();
    // Frames the mapping holds are read in place.
    if (deferred_) in_->Map();
    return deferred_;
  }
  void Load(Frame* frame) const override {
    const size_t got = LoadDeferred(*in_, frame);
    if (got != frame->bytes.size()) Truncated(frame->unread.number, got);
  }
  int64_t FramesLeft() const override { return left_; }
  Container container() const override { return Container::kRaw; }

 private:
  [[noreturn]] void Truncated(int64_t number, size_t got) const {
    throw ToolError(in_->name() + ": frame " + std::to_string(number) + " holds " +
                    std::to_string(got) + " of its " + std::to_string(frameBytes_) +
                    " bytes (truncated, or not " + SizeText(layout_.width, layout_.height) + " " +
                    CodeName(layout_.format) + ")");
  }

  InputFile* in_;
  bool deferred_ = false;
  RawLayout layout_;
  size_t frameBytes_;
  int64_t count_ = 0, left_ = -1;
};

class RawWriter : public FrameWriter {
 public:
  explicit RawWriter(OutputFile* out) : out_(out) {}
  void Write(const Frame& frame) override { out_->Write(frame.bytes.data(), frame.bytes.size()); }

 private:
  OutputFile* out_;
};

}  // namespace

std::unique_ptr<FrameReader> MakeRawReader(InputFile* in, const RawLayout& layout,
                                           int64_t maxPixels) {
  return std::make_unique<RawReader>(in, layout, maxPixels);
}

std::unique_ptr<FrameWriter> MakeRawWriter(OutputFile* out) {
  return std::make_unique<RawWriter>(out);
}

}  // namespace travex_tool
