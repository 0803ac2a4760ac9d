#include "demo_card.h"

#include <cmath>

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
        const double dx = x - cx, dy = y - cy;
        const double v = 127.5 + 127.5 * std::cos((dx * dx + dy * dy) * scale);
        p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
      }
      p[3] = static_cast<uint8_t>((255 * y) / (height - 1 > 0 ? height - 1 : 1));
    }
  }
  return image;
}

}  // namespace travex_tool
