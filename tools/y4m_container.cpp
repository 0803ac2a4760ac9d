// YUV4MPEG2 streams: a header line, then frames each behind a FRAME line.
// 4:2:0 streams are read as "I420" with the siting their tag names (C420,
// C420jpeg: centre; C420mpeg2: left; C420paldv: top left), C422 as yuv422p,
// C444 as yuv444p, C444alpha as yuva444p, Cmono as "GRAY" and Cmono16 as
// gray16le.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "container_kinds.h"
#include "format_names.h"

namespace travex_tool {
namespace {

// Bounds memory when the input has no newline: 4096 characters are accepted, one more is an error.
constexpr size_t kMaxLine = 4096;

// A header or FRAME line without its newline; false at a clean end.
bool ReadLine(InputFile* in, std::string* line) {
  line->clear();
  char c;
  while (in->Read(&c, 1) == 1) {
    if (c == '\n') return true;
    if (line->size() >= kMaxLine) throw ToolError(in->name() + ": YUV4MPEG2 line too long");
    line->push_back(c);
  }
  if (line->empty()) return false;
  throw ToolError(in->name() + ": YUV4MPEG2 stream ends inside a line");
}

// The format of a C tag's frames and, for 4:2:0, their siting; 0 if none.
FourCC FormatOfTag(const std::string& tag, Siting* siting) {
  if (tag == "420" || tag == "420jpeg") {
    *siting = kSitingCenter;
  } else if (tag == "420mpeg2") {
    *siting = kSitingLeft;
  } else if (tag == "420paldv") {
    *siting = kSitingTopLeft;
  } else {
    return tag == "422"        ? kI422
           : tag == "444"      ? kI444
           : tag == "444alpha" ? kYuva444p
           : tag == "mono"     ? FOURCC_GRAY
           : tag == "mono16"   ? kGray16le
                               : 0;
  }
  return FOURCC_I420;
}

// The C tag of frames of a format (4:2:0 with the stream's siting).
std::string TagOfFormat(FourCC format, const StreamInfo& info) {
  if (format == FOURCC_I420) {
    if (info.siting == kSitingLeft) return "420mpeg2";
    if (info.siting == kSitingTopLeft) return "420paldv";
    return info.chroma == "420" ? "420" : "420jpeg";
  }
  return format == kI422       ? "422"
         : format == kI444     ? "444"
         : format == kYuva444p ? "444alpha"
         : format == kGray16le ? "mono16"
                               : "mono";
}

// Accepts 1 to 65536 in plain digits, so a sign or a space is refused. The limit of six characters
// keeps std::stol from overflowing. On false, *v is left untouched.
bool ParseDimension(const std::string& text, int32_t* v) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long n = std::stol(text);
  if (n < 1 || n > 65536) return false;
  *v = static_cast<int32_t>(n);
  return true;
}

// "N:D" with N and D numbers (D at least 1 unless zero is allowed for both).
bool IsRatio(const std::string& text, bool zeroAllowed) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size() || colon > 9 ||
      text.size() - colon > 10 || text.find_first_not_of("0123456789:") != std::string::npos ||
      text.find(':', colon + 1) != std::string::npos)
    return false;
  const long n = std::stol(text.substr(0, colon)), d = std::stol(text.substr(colon + 1));
  return (n > 0 && d > 0) || (zeroAllowed && n == 0 && d == 0);
}

// Whether a frame's I parameter (Ixyz: x the fields' order or the repeats
// of a progressive frame, t T b B 1 2 3; y the fields' sampling, p at once
// or i apart; z the chroma's, p over the frame, i per field, ? unknown)
// says the frame is to be scaled field by field: its fields sampled apart,
// or its chroma per field. False, with *valid false, without a valid one.
bool FieldsApart(const std::string& tags, bool* valid) {
  *valid = false;
  bool apart = false;
  for (size_t at = 0; at < tags.size();) {
    const size_t space = std::min(tags.find(' ', at), tags.size());
    const std::string t = tags.substr(at, space - at);
    at = space + 1;
    if (t.empty() || t[0] != 'I') continue;
    *valid = t.size() == 4 && std::string("tTbB123").find(t[1]) != std::string::npos &&
             (t[2] == 'p' || t[2] == 'i') && (t[3] == 'p' || t[3] == 'i' || t[3] == '?');
    apart = *valid && (t[2] == 'i' || t[3] == 'i');
  }
  return apart;
}

// The header's fields, split at single spaces as the format has them.
std::vector<std::string> Fields(const InputFile& in, const std::string& line) {
  const size_t odd = line.find_first_of("\t\r\v\f");
  if (odd != std::string::npos)
    throw ToolError(in.name() + ": its YUV4MPEG2 header holds " +
                    Printable(std::string(1, line[odd])) +
                    "; the format separates fields by spaces and ends the line with a newline");
  std::vector<std::string> fields;
  for (size_t at = 0; at <= line.size();) {
    const size_t space = std::min(line.find(' ', at), line.size());
    if (space > at) fields.push_back(line.substr(at, space - at));
    at = space + 1;
  }
  return fields;
}

class Y4mReader : public FrameReader {
 public:
  Y4mReader(InputFile* in, int64_t maxPixels) : in_(in) {
    std::string line;
    if (!ReadLine(in, &line)) throw ToolError(in->name() + ": empty YUV4MPEG2 stream");
    const std::vector<std::string> fields = Fields(*in, line);
    if (fields.empty() || fields[0] != "YUV4MPEG2")
      throw ToolError(in->name() + ": not a YUV4MPEG2 header: '" + Printable(line.substr(0, 40)) +
                      "'");
    std::string chroma = "420jpeg";
    for (size_t i = 1; i < fields.size(); ++i) {
      const std::string& t = fields[i];
      const std::string v = t.substr(1);
      switch (t[0]) {
        case 'W':
          if (!ParseDimension(v, &width_))
            throw ToolError(in->name() + ": the YUV4MPEG2 width '" + Printable(t) +
                            "' is not W and a number from 1 to 65536");
          break;
        case 'H':
          if (!ParseDimension(v, &height_))
            throw ToolError(in->name() + ": the YUV4MPEG2 height '" + Printable(t) +
                            "' is not H and a number from 1 to 65536");
          break;
        case 'C':
          chroma = v;
          break;
        // Frame rate, pixel aspect and interlacing are kept only when valid;
        // the output says the defaults otherwise.
        case 'F':
          if (IsRatio(v, false)) info_.rate = v;
          break;
        case 'A':
          if (IsRatio(v, true)) info_.aspect = v;
          break;
        case 'I':
          if (v == "p" || v == "t" || v == "b" || v == "m") info_.interlace = v;
          break;
        // Extensions are kept when printable.
        case 'X':
          if (!v.empty() &&
              std::all_of(v.begin(), v.end(), [](char c) { return c > ' ' && c < 127; }))
            info_.extras.push_back(v);
          break;
        default:
          break;
      }
    }
    if (width_ == 0 || height_ == 0)
      throw ToolError(in->name() + ": YUV4MPEG2 header lacks W or H");
    info_.chroma = chroma;
    format_ = FormatOfTag(chroma, &info_.siting);
    if (format_ == 0)
      throw ToolError(in->name() + ": C" + Printable(chroma) +
                      " frames are not supported (C420, C420jpeg, C420mpeg2, C420paldv, C422, "
                      "C444, C444alpha, Cmono, Cmono16)");
    CheckFramePixels(*in, "its header", width_, height_, maxPixels);
    frameBytes_ = StoredFrameBytes(format_, width_, height_);
  }

  bool Next(Frame* frame) override {
    std::string line;
    if (!ReadLine(in_, &line)) return false;
    if (line != "FRAME" && line.rfind("FRAME ", 0) != 0)
      throw ToolError(in_->name() + ": frame " + std::to_string(count_ + 1) +
                      " does not start with FRAME");
    // Unknown (a pipe) only for frames read as their bytes arrive.
    const int64_t left = in_->RemainingBytes();
    if (left < 0 ? deferred_ : static_cast<uint64_t>(left) < frameBytes_) Truncated(count_ + 1);
    frame->format = format_;
    frame->width = width_;
    frame->height = height_;
    frame->palette.reset();
    // Frame parameters are kept when printable.
    frame->tags = line.substr(5);
    if (!std::all_of(frame->tags.begin(), frame->tags.end(),
                     [](char c) { return c >= ' ' && c < 127; }))
      frame->tags.clear();
    ++count_;
    if (info_.interlace == "m") {
      bool valid = false;
      frame->fieldsApart = FieldsApart(frame->tags, &valid);
      if (!valid)
        throw ToolError(in_->name() + ": frame " + std::to_string(count_) +
                        " of a stream of mixed frames (Im) lacks a valid I parameter (Ixyz, "
                        "e.g. Itip)");
    }
    if (deferred_) {
      // The file holds them, as checked above.
      DeferFrameBytes(in_, frameBytes_, count_, frame);
      return true;
    }
    frame->unread = {};
    frame->bytes.Owned().clear();
    if (in_->ReadAppend(&frame->bytes.Owned(), frameBytes_) != frameBytes_) Truncated(count_);
    return true;
  }
  bool DeferReads() override {
    deferred_ = in_->ReadsAt();
    // Frames the mapping holds are read in place.
    if (deferred_) in_->Map();
    return deferred_;
  }
  void Load(Frame* frame) const override {
    if (LoadDeferred(*in_, frame) != frame->bytes.size()) Truncated(frame->unread.number);
  }
  int64_t FramesLeft() const override {
    const int64_t left = in_->RemainingBytes();
    return left < 0 ? -1 : left / static_cast<int64_t>(frameBytes_ + 6);
  }
  Container container() const override { return Container::kY4m; }

 private:
  [[noreturn]] void Truncated(int64_t number) const {
    throw ToolError(in_->name() + ": frame " + std::to_string(number) + " is truncated");
  }

  InputFile* in_;
  bool deferred_ = false;
  int32_t width_ = 0, height_ = 0;
  FourCC format_ = 0;
  size_t frameBytes_ = 0;
  int64_t count_ = 0;
};

class Y4mWriter : public FrameWriter {
 public:
  Y4mWriter(OutputFile* out, const StreamInfo& info) : out_(out), info_(info) {}

  void Write(const Frame& frame) override {
    if (!started_) {
      const std::string tag = TagOfFormat(frame.format, info_);
      std::string header = "YUV4MPEG2 W" + std::to_string(frame.width) + " H" +
                           std::to_string(frame.height) + " F" + info_.rate + " I" +
                           info_.interlace + " A" + info_.aspect + " C" + tag;
      for (const std::string& x : info_.extras) {
        // ffmpeg's own copy of the C tag follows the frames' tag.
        if (x.rfind("YSCSS=", 0) == 0) {
          std::string upper = tag;
          for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          header += " XYSCSS=" + upper;
        } else {
          header += " X" + x;
        }
      }
      header += "\n";
      out_->Write(header.data(), header.size());
      started_ = true;
    }
    const std::string line = "FRAME" + frame.tags + "\n";
    out_->Write(line.data(), line.size());
    out_->Write(frame.bytes.data(), frame.bytes.size());
  }

 private:
  OutputFile* out_;
  StreamInfo info_;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<FrameReader> MakeY4mReader(InputFile* in, int64_t maxPixels) {
  return std::make_unique<Y4mReader>(in, maxPixels);
}

std::unique_ptr<FrameWriter> MakeY4mWriter(OutputFile* out, const StreamInfo& info) {
  return std::make_unique<Y4mWriter>(out, info);
}

}  // namespace travex_tool
