/*
 * Computes the demo's pictures from arithmetic alone, with no image file to load. TestCard paints
 * the four-byte source; GreyCard and PaletteCard reduce it pixel by pixel, while PlanarCard needs
 * a frame already converted to VUYA. The three derived cards index their input as tightly packed
 * four-byte pixels without checking its format, so the caller must pass the right kind.
 */
#include "demo_card.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace travex_tool {

Frame TestCard(int32_t width, int32_t height) {
  Frame image = MakeFrame(FOURCC_BGRA, width, height);
  static const uint8_t kBars[8][3] = {{235, 235, 235}, {16, 235, 235}, {235, 235, 16},
                                      {16, 235, 16},   {235, 16, 235}, {16, 16, 235},
                                      {235, 16, 16},   {16, 16, 16}};
  const double cx = width * 0.75, cy = height * 0.6, scale = 3.14159265 / (width * 0.9);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = image.bytes.data() + static_cast<size_t>(y) * 4 * width;
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = row + 4 * x;
      if (y < height / 3) {
        const uint8_t* bar = kBars[(8 * x) / width];
        p[0] = bar[0];
        p[1] = bar[1];
        p[2] = bar[2];
      } else if (y < height / 2) {
        const uint8_t v = static_cast<uint8_t>((255 * x) / (width - 1 > 0 ? width - 1 : 1));
        p[0] = p[1] = p[2] = (y < 5 * height / 12) ? v : static_cast<uint8_t>(255 - v);
      } else if (x < width / 2) {
        // Horizontal colour ramps.
        p[0] = static_cast<uint8_t>((x * 511) / width);
        p[1] = static_cast<uint8_t>(((y - height / 2) * 511) / height);
        p[2] = static_cast<uint8_t>(255 - (x * 511) / width);
      } else {
        // The phase grows with the squared distance, so the rings get finer outwards. At 640 x 360
        // and 160 pixels right of the centre it advances about 0.56 pi per pixel, which full size
        // can show but half size cannot.
        const double dx = x - cx, dy = y - cy;
        const double v = 127.5 + 127.5 * std::cos((dx * dx + dy * dy) * scale);
        p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
      }
      // Alpha runs from 0 on the first row to 255 on the last; the divisor of at least 1 covers a
      // one-row card.
      p[3] = static_cast<uint8_t>((255 * y) / (height - 1 > 0 ? height - 1 : 1));
    }
  }
  return image;
}

Frame GreyCard(const Frame& card) {
  Frame grey = MakeFrame(FOURCC_GRAY, card.width, card.height);
  for (size_t i = 0; i < grey.bytes.size(); ++i) {
    const uint8_t* p = card.bytes.data() + 4 * i;
    // The weights add up to 256, so white stays 255 after the shift; B 16, G 235, R 235 gives
    // 53809 >> 8 = 210.
    grey.bytes[i] = static_cast<uint8_t>((29 * p[0] + 150 * p[1] + 77 * p[2]) >> 8);
  }
  return grey;
}

Frame PaletteCard(const Frame& card) {
  auto palette = std::make_shared<std::vector<uint8_t>>(1024, 255);
  for (int i = 0; i < 216; ++i) {
    uint8_t* e = palette->data() + 4 * i;
    e[0] = static_cast<uint8_t>(i % 6 * 51);
    e[1] = static_cast<uint8_t>(i / 6 % 6 * 51);
    e[2] = static_cast<uint8_t>(i / 36 * 51);
  }
  // Three bytes per entry are set, which keeps the alpha of 255 from the initial fill.
  for (int i = 0; i < 40; ++i) std::memset(palette->data() + 4 * (216 + i), i * 255 / 39, 3);
  Frame lut = MakeFrame(FOURCC_LUT8, card.width, card.height);
  for (size_t i = 0; i < lut.bytes.size(); ++i) {
    const uint8_t* p = card.bytes.data() + 4 * i;
    const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
    // Nearly grey pixels use the finer grey ramp: 235 gives index 252, whose entry is 235 again.
    // Others round to cube steps of 51: B 16, G 235, R 235 gives 5 * 36 + 5 * 6 + 0 = 210.
    lut.bytes[i] =
        hi - lo < 16
            ? static_cast<uint8_t>(216 + (p[1] * 39 + 127) / 255)
            : static_cast<uint8_t>((p[2] + 25) / 51 * 36 + (p[1] + 25) / 51 * 6 + (p[0] + 25) / 51);
  }
  lut.palette = palette;
  return lut;
}

Frame PlanarCard(const Frame& vuya) {
  Frame f = MakeFrame(FOURCC_I420, vuya.width, vuya.height);
  const int w = vuya.width, h = vuya.height, cw = (w + 1) / 2, ch = (h + 1) / 2;
  // The planes follow each other without gaps: at 640 x 360, U starts at byte 230400 and V at
  // 288000.
  uint8_t* u = f.bytes.data() + static_cast<size_t>(w) * h;
  uint8_t* v = u + static_cast<size_t>(cw) * ch;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      f.bytes[static_cast<size_t>(y) * w + x] =
          vuya.bytes[4 * (static_cast<size_t>(y) * w + x) + 2];
  }
  for (int y = 0; y < ch; ++y) {
    for (int x = 0; x < cw; ++x) {
      int su = 0, sv = 0, n = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          // Clamping repeats the last column or row at an odd edge, so n always reaches 4.
          const int px = std::min(2 * x + dx, w - 1), py = std::min(2 * y + dy, h - 1);
          const uint8_t* p = vuya.bytes.data() + 4 * (static_cast<size_t>(py) * w + px);
          sv += p[0];
          su += p[1];
          ++n;
        }
      }
      u[static_cast<size_t>(y) * cw + x] = static_cast<uint8_t>((su + n / 2) / n);
      v[static_cast<size_t>(y) * cw + x] = static_cast<uint8_t>((sv + n / 2) / n);
    }
  }
  return f;
}

}  // namespace travex_tool
