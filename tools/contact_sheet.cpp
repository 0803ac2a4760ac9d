/*
 * Turns pictures into BGRA and lays them out on one BGR3 sheet under a title. Add converts each
 * picture at once through ForDisplay, so tiles_ holds nothing but BGRA, and Render relies on that
 * when it steps through pixels four bytes at a time. Render changes no state and can be called
 * again after more pictures are added.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cstring>

#include "files.h"
#include "font.h"
#include "format_names.h"

namespace travex_tool {
namespace {

constexpr int kMargin = 8;
constexpr int kLabelHeight = kGlyphHeight + 6;
constexpr int kTitleHeight = 2 * kGlyphHeight + 12;

// Words are read low byte first. The top bits of each field are repeated below it, so full scale
// stays full scale: a 5-bit 31 becomes 248 | 7 = 255.
Frame Unpack16(const Frame& f) {
  Frame out = MakeFrame(FOURCC_BGRA, f.width, f.height);
  const bool g565 = f.format == FOURCC_G565;
  for (size_t i = 0; i < static_cast<size_t>(f.width) * f.height; ++i) {
    const unsigned v = f.bytes[2 * i] | f.bytes[2 * i + 1] << 8;
    const unsigned r = g565 ? v >> 11 : (v >> 10) & 31, g = g565 ? (v >> 5) & 63 : (v >> 5) & 31,
                   b = v & 31;
    uint8_t* p = out.bytes.data() + 4 * i;
    p[0] = static_cast<uint8_t>(b << 3 | b >> 2);
    p[1] = static_cast<uint8_t>(g565 ? (g << 2 | g >> 4) : (g << 3 | g >> 2));
    p[2] = static_cast<uint8_t>(r << 3 | r >> 2);
    p[3] = 255;
  }
  return out;
}

Frame SpreadPlanar(const Frame& f) {
  Frame out = MakeFrame(FOURCC_VUYA, f.width, f.height);
  const size_t luma = static_cast<size_t>(f.width) * f.height;
  // Chroma sizes round up: a 5x3 frame has 3x2 chroma samples, so its second chroma plane starts
  // at byte 15 + 6 = 21.
  const int cw = (f.width + 1) / 2, ch = (f.height + 1) / 2;
  const uint8_t* first = f.bytes.data() + luma;
  const uint8_t* second = first + static_cast<size_t>(cw) * ch;
  // The two planar formats differ here just in which chroma plane comes first.
  const uint8_t* u = f.format == FOURCC_I420 ? first : second;
  const uint8_t* v = f.format == FOURCC_I420 ? second : first;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      uint8_t* p = out.bytes.data() + 4 * (static_cast<size_t>(y) * f.width + x);
      const size_t c = static_cast<size_t>(y / 2) * cw + x / 2;
      p[0] = v[c];
      p[1] = u[c];
      p[2] = f.bytes[static_cast<size_t>(y) * f.width + x];
      p[3] = 255;
    }
  }
  return out;
}

}  // namespace

Frame ForDisplay(const Frame& picture) {
  if (picture.format == FOURCC_BGRA) return picture;
  if (picture.format == FOURCC_G565 || picture.format == FOURCC_G555) return Unpack16(picture);
  // The const reference keeps the temporary frame alive until the function returns.
  const Frame& from = IsPlanar(picture.format) ? SpreadPlanar(picture) : picture;
  Frame out = MakeFrame(FOURCC_BGRA, picture.width, picture.height);
  CallOptions copy;
  copy.flags = FLAG_COPY;
  if (!ConvertFrame(from, &out, copy))
    throw ToolError("the library cannot show " + CodeName(picture.format) + " frames as BGRA");
  return out;
}

ContactSheet::ContactSheet(std::string title, int columns, int tileWidth, int tileHeight)
    : title_(std::move(title)), columns_(columns), tileWidth_(tileWidth), tileHeight_(tileHeight) {}

void ContactSheet::Add(const std::string& label, const Frame& picture) {
  tiles_.emplace_back(label, ForDisplay(picture));
}

Frame ContactSheet::Render() const {
  // Rounds up, so 7 tiles in 3 columns take 3 rows. columns_ must be at least 1; with no tiles the
  // sheet is the title strip alone.
  const int rows = (static_cast<int>(tiles_.size()) + columns_ - 1) / columns_;
  const int cellW = tileWidth_ + kMargin, cellH = tileHeight_ + kLabelHeight + kMargin;
  Frame sheet = MakeFrame(FOURCC_BGR3, kMargin + columns_ * cellW, kTitleHeight + rows * cellH);
  std::fill(sheet.bytes.begin(), sheet.bytes.end(), uint8_t{40});
  DrawText(&sheet, kMargin, 6, title_, 2, 235);
  for (size_t i = 0; i < tiles_.size(); ++i) {
    const int x0 = kMargin + static_cast<int>(i % columns_) * cellW;
    const int y0 = kTitleHeight + static_cast<int>(i / columns_) * cellH;
    DrawText(&sheet, x0, y0 + 2, tiles_[i].first, 1, 220);
    const Frame& p = tiles_[i].second;
    // Pictures are not scaled. A larger one shows its top-left part, a smaller one is centred: 100
    // pixels in a 160 pixel tile start 30 in.
    const int w = std::min(p.width, tileWidth_), h = std::min(p.height, tileHeight_);
    const int px = x0 + (tileWidth_ - w) / 2, py = y0 + kLabelHeight + (tileHeight_ - h) / 2;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* s = p.bytes.data() + 4 * (static_cast<size_t>(y) * p.width + x);
        uint8_t* d = sheet.bytes.data() + 3 * (static_cast<size_t>(py + y) * sheet.width + px + x);
        std::memcpy(d, s, 3);
      }
    }
  }
  return sheet;
}

}  // namespace travex_tool
