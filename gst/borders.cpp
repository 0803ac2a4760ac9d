#include "borders.h"

#include <cstring>

#include "format_map.h"

namespace travex_gst {
namespace {

// Fills the bytes [from, to) of a row with a pattern that starts at byte 0.
void FillRow(uint8_t* row, int from, int to, const uint8_t* pattern, int patternBytes) {
  for (int i = from; i < to; ++i) row[i] = pattern[i % patternBytes];
}

// Paints a plane of width x height samples of pixelBytes outside the
// rectangle r.
void PaintPlane(uint8_t* plane, int stride, int width, int height, const Rect& r, int pixelBytes,
                const uint8_t* pattern, int patternBytes) {
  for (int y = 0; y < height; ++y) {
    uint8_t* row = plane + static_cast<ptrdiff_t>(y) * stride;
    if (y < r.y || y >= r.y + r.h) {
      FillRow(row, 0, width * pixelBytes, pattern, patternBytes);
    } else {
      FillRow(row, 0, r.x * pixelBytes, pattern, patternBytes);
      FillRow(row, (r.x + r.w) * pixelBytes, width * pixelBytes, pattern, patternBytes);
    }
  }
}

int Even(int v) { return v & ~1; }

}  // namespace

Rect PictureRect(const GstVideoInfo* in, const GstVideoInfo* out, TravexFourCC dstCode,
                 bool addBorders) {
  const int w = GST_VIDEO_INFO_WIDTH(out), h = GST_VIDEO_INFO_HEIGHT(out);
  Rect whole{0, 0, w, h};
  if (!addBorders) return whole;
  // The source's display aspect ratio in destination pixels: n / d.
  int darN = 0, darD = 0, n = 0, d = 0;
  if (!gst_util_fraction_multiply(GST_VIDEO_INFO_WIDTH(in), GST_VIDEO_INFO_HEIGHT(in),
                                  GST_VIDEO_INFO_PAR_N(in), GST_VIDEO_INFO_PAR_D(in), &darN,
                                  &darD) ||
      !gst_util_fraction_multiply(darN, darD, GST_VIDEO_INFO_PAR_D(out), GST_VIDEO_INFO_PAR_N(out),
                                  &n, &d)) {
    return whole;
  }
  const bool evenX = IsPlanar(dstCode) || IsPacked422(dstCode), evenY = IsPlanar(dstCode);
  Rect r = whole;
  if (static_cast<gint64>(w) * d > static_cast<gint64>(h) * n) {
    r.w = static_cast<int>(gst_util_uint64_scale_int_round(h, n, d));
    if (evenX) r.w = Even(r.w + 1);
    if (r.w < 1 || r.w >= w) return whole;
    r.x = (w - r.w) / 2;
    if (evenX) r.x = Even(r.x);
  } else if (static_cast<gint64>(w) * d < static_cast<gint64>(h) * n) {
    r.h = static_cast<int>(gst_util_uint64_scale_int_round(w, d, n));
    if (evenY) r.h = Even(r.h + 1);
    if (r.h < 1 || r.h >= h) return whole;
    r.y = (h - r.h) / 2;
    if (evenY) r.y = Even(r.y);
  }
  return r;
}

Black BlackFor(TravexFourCC code) {
  Black black;
  const uint8_t bgra[8] = {0, 0, 0, 255, 0, 0, 0, 255};
  if (code == TRAVEX_FOURCC_GRAY) {
    // The grey level the library shows as black: the highest that turns
    // into B = G = R = 0.
    uint8_t ramp[256], shown[1024];
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<uint8_t>(i);
    Travex(0, TRAVEX_FOURCC_GRAY, ramp, 256, 256, 1, TRAVEX_FOURCC_BGRA, shown, 1024, 256, 1,
           nullptr, TRAVEX_FLAG_COPY, nullptr, nullptr);
    int level = 0;
    while (level < 255 && shown[4 * (level + 1)] == 0 && shown[4 * (level + 1) + 1] == 0 &&
           shown[4 * (level + 1) + 2] == 0) {
      ++level;
    }
    black.pixels[0] = black.pixels[1] = static_cast<uint8_t>(level);
    black.bytes = 2;
  } else if (IsPlanar(code)) {
    uint8_t vuya[8];
    Travex(0, TRAVEX_FOURCC_BGRA, bgra, 8, 2, 1, TRAVEX_FOURCC_VUYA, vuya, 8, 2, 1, nullptr,
           TRAVEX_FLAG_COPY, nullptr, nullptr);
    const bool uFirst = code == TRAVEX_FOURCC_I420;
    black.planes[0] = vuya[2];
    black.planes[1] = uFirst ? vuya[1] : vuya[0];
    black.planes[2] = uFirst ? vuya[0] : vuya[1];
  } else {
    black.bytes = 2 * BytesPerPixel(code);
    Travex(0, TRAVEX_FOURCC_BGRA, bgra, 8, 2, 1, code, black.pixels, black.bytes, 2, 1, nullptr,
           TRAVEX_FLAG_COPY, nullptr, nullptr);
  }
  return black;
}

void PaintBorders(GstVideoFrame* out, TravexFourCC code, const Rect& picture, const Black& black) {
  const int w = GST_VIDEO_FRAME_WIDTH(out), h = GST_VIDEO_FRAME_HEIGHT(out);
  if (picture.x == 0 && picture.y == 0 && picture.w == w && picture.h == h) return;
  auto plane = [out](int p) { return static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(out, p)); };
  if (!IsPlanar(code)) {
    // Whole pairs of 4:2:2 pixels: the rectangle starts and ends on even
    // columns, and the pattern is two pixels.
    const int pixelBytes = BytesPerPixel(code);
    const int rowPixels = IsPacked422(code) ? w + (w & 1) : w;
    PaintPlane(plane(0), GST_VIDEO_FRAME_PLANE_STRIDE(out, 0), rowPixels, h, picture, pixelBytes,
               black.pixels, black.bytes);
    return;
  }
  PaintPlane(plane(0), GST_VIDEO_FRAME_PLANE_STRIDE(out, 0), w, h, picture, 1, &black.planes[0], 1);
  const Rect c{picture.x / 2, picture.y / 2, (picture.w + 1) / 2, (picture.h + 1) / 2};
  for (int p = 1; p <= 2; ++p) {
    PaintPlane(plane(p), GST_VIDEO_FRAME_PLANE_STRIDE(out, p), (w + 1) / 2, (h + 1) / 2, c, 1,
               &black.planes[p], 1);
  }
}

}  // namespace travex_gst
