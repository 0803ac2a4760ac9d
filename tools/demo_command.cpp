/*
 * Runs a fixed list of conversions on generated pictures and reports the results with their
 * timings. RunDemo makes the folder, builds the source frames, then takes each Step through
 * ConvertFrame, adding the picture to a ContactSheet and a line to a text table. The sheet and the
 * table are written only after every step has succeeded, whereas test_card.png is written before
 * the first one and stays behind if a later step fails.
 */
#include "demo_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "contact_sheet.h"
#include "containers.h"
#include "demo_card.h"
#include "files.h"
#include "format_names.h"

namespace travex_tool {
namespace {

// The crop rectangles in RunDemo are given in pixels of this card, so a new size changes what they
// show.
constexpr int kCardWidth = 640, kCardHeight = 360;
constexpr int kTileWidth = 320, kTileHeight = 180;

// One conversion and its caption. The pointers refer to frames owned by RunDemo, which must
// outlive the table of steps.
struct Step {
  const char* label;
  const Frame* src;
  FourCC to;
  int32_t width, height;
  uint32_t mode, flags;
  CropRect crop;
  const Frame* background;  // the destination's pixels before the call
};

// Makes a source card in another format at the same size, so that no scaling is mixed into the
// later calls.
Frame Converted(const Frame& src, FourCC to) {
  Frame out = MakeFrame(to, src.width, src.height);
  CallOptions copy;
  copy.flags = FLAG_COPY;
  if (!ConvertFrame(src, &out, copy))
    throw ToolError("the library refused to make the " + CodeName(to) + " card");
  return out;
}

// A checkerboard of 20-pixel squares: opaque light squares and transparent
// dark ones.
Frame Checkerboard(int32_t width, int32_t height) {
  Frame f = MakeFrame(FOURCC_BGRA, width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = f.bytes.data() + 4 * (static_cast<size_t>(y) * width + x);
      // The sum of the square's column and row alternates between neighbours: x 25, y 5 gives 1 +
      // 0, an odd sum and so a dark square.
      const bool light = (x / 20 + y / 20) % 2 == 0;
      p[0] = p[1] = p[2] = light ? 200 : 60;
      p[3] = light ? 255 : 0;
    }
  }
  return f;
}

// If the writer throws, out is destroyed without Commit() and a regular file already at path keeps
// its contents.
void WriteFile(const std::string& path, const Frame& picture, Container container) {
  OutputFile out(path);
  OpenWriter(container, &out, StreamInfo{})->Write(picture);
  out.Commit();
}

}  // namespace

void RunDemo(const std::string& dir) {
  std::error_code ec;
  // A folder that already exists is not an error here, so the demo can be run again into the same
  // place.
  std::filesystem::create_directories(dir, ec);
  if (ec) throw ToolError(dir + ": cannot create the folder: " + ec.message());

  const Frame card = TestCard(kCardWidth, kCardHeight);
  const Frame bgr3 = Converted(card, FOURCC_BGR3), vuya = Converted(card, FOURCC_VUYA);
  const Frame yuyv = Converted(card, FOURCC_YUYV), uyvy = Converted(card, FOURCC_UYVY);
  const Frame grey = GreyCard(card), lut8 = PaletteCard(card), i420 = PlanarCard(vuya);
  const Frame checker = Checkerboard(kTileWidth, kTileHeight);
  WriteFile(dir + "/test_card.png", card, Container::kPng);

  const uint32_t corners = TRAVEX_ALIGN_H(ALIGN_CORNERS) | TRAVEX_ALIGN_V(ALIGN_CORNERS);
  const uint32_t start = TRAVEX_ALIGN_H(ALIGN_START) | TRAVEX_ALIGN_V(ALIGN_START);
  const uint32_t end = TRAVEX_ALIGN_H(ALIGN_END) | TRAVEX_ALIGN_V(ALIGN_END);
  // Crop coordinates count 256 units per pixel and include both end pixels. In mirror the first x
  // is 639 and the last is 0, so the columns are read from right to left.
  const CropRect all{}, mirror{(kCardWidth - 1) * 256, 0, 0, (kCardHeight - 1) * 256};
  const CropRect zone{440 * 256, 190 * 256, 520 * 256, 235 * 256};  // inside the zone plate
  // Pixels 60 to 99 and 105 to 127 take in the bar edge at x = 80 and the end of the bars at y =
  // 120. Scaled by 8 they give exactly 320 x 184.
  const CropRect bars{60 * 256, 105 * 256, 99 * 256, 127 * 256};    // 40 x 23 pixels
  // The order here is the order on the sheet and in the table. A step with its own crop also sets
  // MODE_CROP. A background replaces the fresh destination, so it must have the step's format and
  // size, as checker does with BGRA at 320 x 180. The odd sizes, such as 317 x 179, exercise
  // formats whose pixels share chroma.
  const Step steps[] = {
      {"BGRA>BGRA 1/2 SMOOTH", &card, FOURCC_BGRA, 320, 180, 0, FILTER_SMOOTH, all, nullptr},
      {"BGRA>BGRA 1/2 POINT", &card, FOURCC_BGRA, 320, 180, 0, FILTER_POINT, all, nullptr},
      {"1/4 LINEAR", &card, FOURCC_BGRA, 160, 90, 0, FILTER_LINEAR, all, nullptr},
      {"1/4 SMOOTH: ROWS STILL ALIAS", &card, FOURCC_BGRA, 160, 90, 0, FILTER_SMOOTH, all, nullptr},
      {"BGR3>BGRA LINEAR", &bgr3, FOURCC_BGRA, 320, 180, 0, FILTER_LINEAR, all, nullptr},
      {"BGR3>BGR3 MIRRORED", &bgr3, FOURCC_BGR3, 320, 180, MODE_CROP, FILTER_LINEAR, mirror,
       nullptr},
      {"BGRA>BGR3 CROP, CORNERS", &card, FOURCC_BGR3, 320, 180, MODE_CROP, FILTER_LINEAR | corners,
       zone, nullptr},
      {"LUT8>BGRA LINEAR", &lut8, FOURCC_BGRA, 320, 180, 0, FILTER_LINEAR, all, nullptr},
      {"LUT8>BGR3 POINT", &lut8, FOURCC_BGR3, 320, 180, 0, FILTER_POINT, all, nullptr},
      {"GRAY>BGRA SMOOTH", &grey, FOURCC_BGRA, 320, 180, 0, FILTER_SMOOTH, all, nullptr},
      {"GRAY>BGR3 POINT", &grey, FOURCC_BGR3, 320, 180, 0, FILTER_POINT, all, nullptr},
      {"GRAY>GRAY SMOOTH", &grey, FOURCC_GRAY, 320, 180, 0, FILTER_SMOOTH, all, nullptr},
      {"VUYA>BGRA SMOOTH", &vuya, FOURCC_BGRA, 320, 180, 0, FILTER_SMOOTH, all, nullptr},
      {"BGRA>VUYA SMOOTH", &card, FOURCC_VUYA, 320, 180, 0, FILTER_SMOOTH, all, nullptr},
      {"VUYA>BGR3 LINEAR", &vuya, FOURCC_BGR3, 320, 180, 0, FILTER_LINEAR, all, nullptr},
      {"BGRA>G565 SMOOTH", &card, FOURCC_G565, 320, 180, 0, FILTER_SMOOTH, all, nullptr},
      {"VUYA>G555 SMOOTH", &vuya, FOURCC_G555, 320, 180, 0, FILTER_SMOOTH, all, nullptr},
      {"BGRA>YUYV SMOOTH", &card, FOURCC_YUYV, 320, 180, 0, FILTER_SMOOTH, all, nullptr},
      {"YUYV>YUYV 317X179", &yuyv, FOURCC_YUYV, 317, 179, 0, FILTER_LINEAR, all, nullptr},
      {"YUYV>BGRA SMOOTH", &yuyv, FOURCC_BGRA, 320, 180, 0, FILTER_SMOOTH, all, nullptr},
      {"UYVY>UYVY SMOOTH", &uyvy, FOURCC_UYVY, 320, 180, 0, FILTER_SMOOTH, all, nullptr},
      {"UYVY>VUYA LINEAR", &uyvy, FOURCC_VUYA, 320, 180, 0, FILTER_LINEAR, all, nullptr},
      {"I420>YV12 319X179", &i420, FOURCC_YV12, 319, 179, 0, FILTER_SMOOTH, all, nullptr},
      {"BARS X8 POINT, START", &card, FOURCC_BGRA, 320, 184, MODE_CROP, FILTER_POINT | start, bars,
       nullptr},
      {"BARS X8 POINT, END", &card, FOURCC_BGRA, 320, 184, MODE_CROP, FILTER_POINT | end, bars,
       nullptr},
      {"INTERLACED FIELDS", &card, FOURCC_BGRA, 320, 180, 0, FILTER_LINEAR | FLAG_INTERLACED, all,
       nullptr},
      {"COPY (TOP LEFT)", &card, FOURCC_BGRA, 320, 180, 0, FLAG_COPY, all, nullptr},
      {"BLEND OVER CHECKERS", &card, FOURCC_BGRA, 320, 180, MODE_BLEND_OVER, FILTER_SMOOTH, all,
       &checker},
      {"BLEND UNDER CHECKERS", &card, FOURCC_BGRA, 320, 180, MODE_BLEND_UNDER, FILTER_SMOOTH, all,
       &checker},
  };

  // The 4 extra rows make room for the tallest pictures, the 184-row enlargements of the bars.
  ContactSheet sheet("TRAVEX DEMO: " + std::to_string(kCardWidth) + "X" +
                         std::to_string(kCardHeight) + " TEST CARD, ONE CALL PER PICTURE",
                     4, kTileWidth, kTileHeight + 4);
  std::string table = "picture                          route       size      ms/call\n";
  for (const Step& s : steps) {
    CallOptions call;
    call.mode = s.mode;
    call.flags = s.flags;
    call.crop = s.crop;
    Frame out;
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      // The destination is rebuilt for each run, because a blend would otherwise be applied on top
      // of the previous run's result. This happens before the clock starts and is not part of the
      // time.
      out = s.background ? *s.background : MakeFrame(s.to, s.width, s.height);
      const auto t0 = std::chrono::steady_clock::now();
      if (!ConvertFrame(*s.src, &out, call))
        throw ToolError(std::string("the library refused the demo's call ") + s.label);
      // The fastest of three runs is kept, as it is the least disturbed by other load and by cold
      // caches.
      best = std::min(
          best,
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    sheet.Add(s.label, out);
    char line[160];
    // snprintf cuts off a line that would exceed the buffer. The labels fit the 32-character
    // column, which keeps the table aligned.
    std::snprintf(line, sizeof(line), "%-32s %s>%s  %4dx%-4d %8.3f\n", s.label,
                  CodeName(s.src->format).c_str(), CodeName(s.to).c_str(), s.width, s.height, best);
    table += line;
  }
  const std::string sheetPath = dir + "/contact_sheet.png";
  WriteFile(sheetPath, sheet.Render(), Container::kPng);
  table += "\ncontact sheet: " + sheetPath + "\ntest card:     " + dir + "/test_card.png\n";
  {
    OutputFile out(dir + "/contact_sheet.txt");
    out.Write(table.data(), table.size());
    out.Commit();
  }
  // Printing comes last, so the table appears only once both files it names, and its own text
  // copy, are in place.
  std::fputs(table.c_str(), stdout);
}

}  // namespace travex_tool
