#include "frame.h"

#include <algorithm>
#include <cstring>

#include "format_names.h"
#include "library_use.h"

namespace travex_tool {
namespace {

using travex_host::ExtendAxis;
using travex_host::SpreadPlane;

// Planar frames in the library's layout: a luma plane of pitch x height
// bytes, then two chroma planes of (pitch / 2) x (height / 2) bytes.
struct LibraryPlanes {
  int32_t width, height, pitch;
  std::vector<uint8_t> bytes;

  LibraryPlanes(int32_t w, int32_t h) : width(w), height(h), pitch(w + (w & 1)) {
    bytes.assign(ChromaOffset(), 16);
    bytes.resize(ChromaOffset() + 2 * ChromaPlaneBytes(), 128);
  }
  size_t ChromaOffset() const { return static_cast<size_t>(pitch) * height; }
  size_t ChromaPlaneBytes() const { return static_cast<size_t>(pitch / 2) * (height / 2); }
  uint8_t* Chroma(int plane) { return bytes.data() + ChromaOffset() + plane * ChromaPlaneBytes(); }
};

// One stored plane of w x h samples, rows packed.
struct StoredPlane {
  const uint8_t* at;
  int32_t width, height;
};

StoredPlane StoredChroma(const Frame& f, int plane) {
  const int32_t cw = (f.width + 1) / 2, ch = (f.height + 1) / 2;
  const size_t luma = static_cast<size_t>(f.width) * f.height;
  return {f.bytes.data() + luma + static_cast<size_t>(plane) * cw * ch, cw, ch};
}

LibraryPlanes PlanarSource(const Frame& f, int32_t width, int32_t height) {
  LibraryPlanes lib(width, height);
  SpreadPlane(f.bytes.data(), f.width, f.width, f.height, lib.bytes.data(), lib.pitch, lib.pitch,
              height);
  for (int plane = 0; plane < 2; ++plane) {
    if (height / 2 > 0) {
      const StoredPlane c = StoredChroma(f, plane);
      SpreadPlane(c.at, c.width, c.width, c.height, lib.Chroma(plane), lib.pitch / 2, lib.pitch / 2,
                  height / 2);
    }
  }
  return lib;
}

// The luma plane without its padding column and row; the chroma planes as
// made, ((w + 1) / 2) x ((h + 1) / 2) samples.
void StorePlanar(const LibraryPlanes& lib, Frame* f) {
  for (int32_t y = 0; y < f->height; ++y) {
    std::memcpy(f->bytes.data() + static_cast<size_t>(y) * f->width,
                lib.bytes.data() + static_cast<size_t>(y) * lib.pitch,
                static_cast<size_t>(f->width));
  }
  for (int plane = 0; plane < 2; ++plane) {
    const StoredPlane out = StoredChroma(*f, plane);
    const uint8_t* made = lib.bytes.data() + lib.ChromaOffset() + plane * lib.ChromaPlaneBytes();
    for (int32_t y = 0; y < out.height; ++y) {
      std::memcpy(const_cast<uint8_t*>(out.at) + static_cast<size_t>(y) * out.width,
                  made + static_cast<size_t>(y) * (lib.pitch / 2), static_cast<size_t>(out.width));
    }
  }
}

}  // namespace

std::vector<uint8_t> PaletteAsYuv(const std::vector<uint8_t>& bgra) {
  std::vector<uint8_t> vuya(bgra.size());
  Travex(0, FOURCC_BGRA, bgra.data(), 1024, 256, 1, FOURCC_VUYA, vuya.data(), 1024, 256, 1, nullptr,
         FLAG_COPY, nullptr, nullptr);
  return vuya;
}

Frame MakeFrame(FourCC format, int32_t width, int32_t height) {
  Frame f;
  f.format = format;
  f.width = width;
  f.height = height;
  f.bytes.assign(StoredFrameBytes(format, width, height), 0);
  static const uint8_t kVuya[4] = {128, 128, 16, 0}, kYuyv[4] = {16, 128, 16, 128},
                       kUyvy[4] = {128, 16, 128, 16};
  const uint8_t* black = format == FOURCC_VUYA   ? kVuya
                         : format == FOURCC_YUYV ? kYuyv
                         : format == FOURCC_UYVY ? kUyvy
                                                 : nullptr;
  if (black) {
    // The pattern once, then what is filled copied after itself.
    uint8_t* p = f.bytes.data();
    const size_t n = f.bytes.size();
    size_t filled = std::min<size_t>(4, n);
    std::memcpy(p, black, filled);
    while (filled < n) {
      const size_t more = std::min(filled, n - filled);
      std::memcpy(p + filled, p, more);
      filled += more;
    }
  } else if (IsPlanar(format)) {
    const size_t luma = static_cast<size_t>(width) * height;
    std::memset(f.bytes.data(), 16, luma);
    std::memset(f.bytes.data() + luma, 128, f.bytes.size() - luma);
  }
  return f;
}

bool ConvertFrame(const Frame& src, Frame* dst, const CallOptions& options,
                  const std::vector<uint8_t>* yuvPalette) {
  uint32_t mode = options.mode;
  CropRect crop = options.crop;
  const bool copy = options.flags & FLAG_COPY;
  std::vector<uint8_t> madePalette;
  const void* palette = nullptr;
  if (src.palette) {
    palette = src.palette->data();
    if (IsYuv(dst->format)) {
      if (!yuvPalette) madePalette = PaletteAsYuv(*src.palette);
      palette = yuvPalette ? yuvPalette->data() : madePalette.data();
    }
  }

  // The library's 4:2:0 frames have (w / 2) x (h / 2) chroma samples and its
  // 4:2:2 rows end in half a pair at odd widths. Odd sizes are therefore
  // handed over one larger, as stored: a source with its last column and row
  // repeated and the rectangle kept to the picture; a destination with the
  // rectangle stretched so that the picture's samples stay where they were.
  const bool padSrcW = (IsPlanar(src.format) || IsPacked422(src.format)) && (src.width & 1);
  const bool padSrcH = IsPlanar(src.format) && (src.height & 1);
  const bool padDstW = (IsPlanar(dst->format) || IsPacked422(dst->format)) && (dst->width & 1);
  const bool padDstH = IsPlanar(dst->format) && (dst->height & 1);
  if (!copy && (padSrcW || padSrcH || padDstW || padDstH)) {
    if (!(mode & MODE_CROP)) crop = {0, 0, (src.width - 1) * 256, (src.height - 1) * 256};
    mode |= MODE_CROP;
    if (padDstW) ExtendAxis(crop.x0, &crop.x1, dst->width, (options.flags >> 12) & 3);
    if (padDstH) ExtendAxis(crop.y0, &crop.y1, dst->height, (options.flags >> 14) & 3);
  }

  // Planar frames of even size are stored in the library's layout already.
  const uint8_t* in = src.bytes.data();
  const int32_t inWidth = src.width + padSrcW, inHeight = src.height + padSrcH;
  int32_t inPitch = static_cast<int32_t>(StoredRowBytes(src.format, src.width));
  LibraryPlanes planarIn(0, 0);
  if (IsPlanar(src.format) && (padSrcW || padSrcH)) {
    planarIn = PlanarSource(src, inWidth, inHeight);
    in = planarIn.bytes.data();
    inPitch = planarIn.pitch;
  }

  uint8_t* out = dst->bytes.data();
  const int32_t outWidth = dst->width + padDstW, outHeight = dst->height + padDstH;
  int32_t outPitch = static_cast<int32_t>(StoredRowBytes(dst->format, dst->width));
  LibraryPlanes planarOut(0, 0);
  const bool storeOut = IsPlanar(dst->format) && (padDstW || padDstH);
  if (storeOut) {
    planarOut = LibraryPlanes(outWidth, outHeight);
    out = planarOut.bytes.data();
    outPitch = planarOut.pitch;
  }

  if (!Travex(mode, src.format, in, inPitch, inWidth, inHeight, dst->format, out, outPitch,
              outWidth, outHeight, palette, options.flags, &crop, nullptr)) {
    return false;
  }
  if (storeOut) StorePlanar(planarOut, dst);
  return true;
}

}  // namespace travex_tool
