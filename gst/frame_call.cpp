#include "frame_call.h"

#include <algorithm>
#include <cstring>

#include "format_map.h"
#include "library_use.h"

namespace travex_gst {
namespace {

using travex_host::ExtendAxis;
using travex_host::SpreadPlane;

// GStreamer stores a 4:2:0 frame of w x h as three planes of their own
// strides, with ((w + 1) / 2) x ((h + 1) / 2) chroma samples, wherever its
// allocator put them. The library takes one base and pitch P: the luma plane,
// then the two chroma planes of pitch P >> 1 straight after it, with
// (w >> 1) x (h >> 1) samples. The planes can be passed as they are only when
// they happen to lie that way.
bool InLibraryLayout(const GstVideoFrame* f, int width, int height) {
  if ((width & 1) || (height & 1)) return false;
  const int pitch = GST_VIDEO_FRAME_PLANE_STRIDE(f, 0);
  const auto* y = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(f, 0));
  const auto* c1 = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(f, 1));
  const auto* c2 = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(f, 2));
  const size_t lumaBytes = static_cast<size_t>(pitch) * height;
  const size_t chromaBytes = static_cast<size_t>(pitch >> 1) * (height >> 1);
  return pitch > 0 && GST_VIDEO_FRAME_PLANE_STRIDE(f, 1) == (pitch >> 1) &&
         GST_VIDEO_FRAME_PLANE_STRIDE(f, 2) == (pitch >> 1) && c1 == y + lumaBytes &&
         c2 == c1 + chromaBytes;
}

const uint8_t* Plane(const GstVideoFrame* f, int plane) {
  return static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(f, plane));
}

// Rows of the library's planar destination, handed over one by one, written
// into GStreamer's planes at the picture's place: each row is located by its
// address in the frame the library was given (base, pitch, height), and
// what lies past GStreamer's planes (the padding column and row of odd
// sizes) is dropped.
struct PlanarRows {
  uintptr_t base;
  int32_t pitch, height;
  GstVideoFrame* out;
  Rect picture;

  void operator()(void* dstRow, const void* row, int32_t count) const {
    size_t offset = reinterpret_cast<uintptr_t>(dstRow) - base;
    const size_t luma = static_cast<size_t>(pitch) * height;
    int plane = 0, rowPitch = pitch;
    int x = picture.x, y = picture.y, w = picture.w, h = picture.h;
    if (offset >= luma) {
      const size_t chroma = static_cast<size_t>(pitch >> 1) * (height >> 1);
      offset -= luma;
      plane = 1 + static_cast<int>(offset / chroma);
      offset %= chroma;
      rowPitch = pitch >> 1;
      x /= 2, y /= 2, w = (w + 1) / 2, h = (h + 1) / 2;
    }
    const int r = static_cast<int>(offset / rowPitch);
    if (r >= h) return;
    auto* to = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(out, plane)) +
               static_cast<ptrdiff_t>(y + r) * GST_VIDEO_FRAME_PLANE_STRIDE(out, plane) + x;
    std::memcpy(to, row, static_cast<size_t>(std::min(count, w)));
  }
};

// The library scales each field of rows / 2 rows and leaves an odd last row
// to neither: in a pool's buffer it would keep an older frame's bytes. It
// is given the row of its field above it.
void RepeatFieldRow(GstVideoFrame* out, int plane, const Rect& picture, int rows) {
  if (!(rows & 1) || rows < 3) return;
  const bool chroma = plane > 0;
  const int x = chroma ? picture.x / 2 : picture.x, y = chroma ? picture.y / 2 : picture.y;
  const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(out, plane);
  const int pixelBytes = chroma ? 1 : GST_VIDEO_FRAME_COMP_PSTRIDE(out, 0);
  int width = chroma ? (picture.w + 1) / 2 : picture.w;
  if (GST_VIDEO_FORMAT_INFO_IS_YUV(out->info.finfo) && pixelBytes == 2) width += width & 1;
  auto* base = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(out, plane)) +
               static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * pixelBytes;
  std::memcpy(base + static_cast<ptrdiff_t>(rows - 1) * stride,
              base + static_cast<ptrdiff_t>(rows - 3) * stride,
              static_cast<size_t>(width) * pixelBytes);
}

}  // namespace

void FrameCall::Configure(const CallSetup& setup) {
  setup_ = setup;
  planarSource_.clear();
  planarSource_.shrink_to_fit();
}

const uint8_t* FrameCall::PlanarSource(const GstVideoFrame* in, int width, int height, int* pitch) {
  const int w = GST_VIDEO_FRAME_WIDTH(in), h = GST_VIDEO_FRAME_HEIGHT(in);
  if (width == w && height == h && InLibraryLayout(in, w, h)) {
    *pitch = GST_VIDEO_FRAME_PLANE_STRIDE(in, 0);
    return Plane(in, 0);
  }
  // width and height are even here: the stored size, odd ones made one larger.
  *pitch = width;
  const size_t luma = static_cast<size_t>(width) * height;
  const size_t chroma = static_cast<size_t>(width / 2) * (height / 2);
  if (planarSource_.size() != luma + 2 * chroma) planarSource_.resize(luma + 2 * chroma);
  uint8_t* lib = planarSource_.data();
  SpreadPlane(Plane(in, 0), GST_VIDEO_FRAME_PLANE_STRIDE(in, 0), w, h, lib, width, width, height);
  for (int p = 1; p <= 2; ++p) {
    SpreadPlane(Plane(in, p), GST_VIDEO_FRAME_PLANE_STRIDE(in, p), (w + 1) / 2, (h + 1) / 2,
                lib + luma + (p - 1) * chroma, width / 2, width / 2, height / 2);
  }
  return lib;
}

travex::Result FrameCall::Run(const GstVideoFrame* in, GstVideoFrame* out, const Rect* crop,
                              bool interlaced) {
  const TravexFourCC src = setup_.src, dst = setup_.dst;
  const Rect& pic = setup_.picture;
  const int inW = GST_VIDEO_FRAME_WIDTH(in), inH = GST_VIDEO_FRAME_HEIGHT(in);

  // The library's 4:2:0 frames have (w >> 1) x (h >> 1) chroma samples and
  // its 4:2:2 rows end in half a pair at odd widths, where GStreamer stores
  // whole pairs and rounded-up chroma planes. Odd sizes are therefore handed
  // over one larger, as stored: a source with its last column and row
  // repeated and the rectangle kept to the picture; a destination with the
  // rectangle stretched so that the picture's samples stay where they were,
  // and the padding dropped.
  const bool subsampledSrc = IsPlanar(src) || IsPacked422(src);
  const bool subsampledDst = IsPlanar(dst) || IsPacked422(dst);
  const bool padSrcW = subsampledSrc && (inW & 1), padSrcH = IsPlanar(src) && (inH & 1);
  const bool padDstW = subsampledDst && (pic.w & 1), padDstH = IsPlanar(dst) && (pic.h & 1);

  // A frame that keeps its size and area is sampled one to one, as the tool
  // does: linear sampling would spread 4:2:0 chroma over half a sample more.
  const bool oneToOne = crop == nullptr && pic.w == inW && pic.h == inH;
  travex::Options options;
  options.SetFilter(oneToOne ? travex::Filter::Point : travex::Filter{setup_.flags & 0xFu})
      .SetAlign(travex::Align{(setup_.flags >> 12) & 3u}, travex::Align{(setup_.flags >> 14) & 3u})
      .SetInterlaced(interlaced);
  if (crop != nullptr || padSrcW || padSrcH || padDstW || padDstH) {
    const Rect c = crop ? *crop : Rect{0, 0, inW, inH};
    TravexCropRect r{c.x * 256, c.y * 256, (c.x + c.w - 1) * 256, (c.y + c.h - 1) * 256};
    if (padDstW) ExtendAxis(r.x0, &r.x1, pic.w, (setup_.flags >> 12) & 3u);
    if (padDstH) ExtendAxis(r.y0, &r.y1, pic.h, (setup_.flags >> 14) & 3u);
    options.SetCrop(r);
  }

  if (src == TRAVEX_FOURCC_LUT8) {
    // GStreamer's palette: 256 native-endian 0xAARRGGBB words in plane 1,
    // the library's B, G, R, A entries on little-endian hosts.
    const uint8_t* palette = Plane(in, 1);
    if (IsYuv(dst)) {
      Travex(0, TRAVEX_FOURCC_BGRA, palette, 1024, 256, 1, TRAVEX_FOURCC_VUYA, yuvPalette_, 1024,
             256, 1, nullptr, TRAVEX_FLAG_COPY, nullptr, nullptr);
      palette = yuvPalette_;
    }
    options.SetPalette(palette);
  }

  const int srcW = inW + padSrcW, srcH = inH + padSrcH;
  travex::ConstFrame from{travex::Format{src}, Plane(in, 0), GST_VIDEO_FRAME_PLANE_STRIDE(in, 0),
                          srcW, srcH};
  if (IsPlanar(src)) {
    int pitch = 0;
    from.data = PlanarSource(in, srcW, srcH, &pitch);
    from.pitch = pitch;
  }

  const int dstW = pic.w + padDstW, dstH = pic.h + padDstH;
  auto* outBase = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(out, 0));
  const int outStride = GST_VIDEO_FRAME_PLANE_STRIDE(out, 0);
  if (!IsPlanar(dst)) {
    // Packed rows take the picture's place directly; GStreamer's 4:2:2 rows
    // have room for the whole last pair of an odd width.
    uint8_t* at = outBase + static_cast<ptrdiff_t>(pic.y) * outStride + pic.x * BytesPerPixel(dst);
    const travex::Result r = travex::Convert(
        from, travex::Frame{travex::Format{dst}, at, outStride, dstW, dstH}, options);
    if (r && interlaced) RepeatFieldRow(out, 0, pic, dstH);
    return r;
  }
  const bool whole = pic.x == 0 && pic.y == 0 && pic.w == GST_VIDEO_FRAME_WIDTH(out) &&
                     pic.h == GST_VIDEO_FRAME_HEIGHT(out);
  travex::Result r{travex::Status::Done};
  if (whole && InLibraryLayout(out, pic.w, pic.h)) {
    r = travex::Convert(from, travex::Frame{travex::Format{dst}, outBase, outStride, dstW, dstH},
                        options);
  } else {
    // Otherwise the library's rows go to GStreamer's planes through a row
    // sink, so no destination scratch is needed. The base given is the luma
    // plane's; the library only forms the addresses of the rows from it.
    PlanarRows rows{reinterpret_cast<uintptr_t>(outBase), dstW, dstH, out, pic};
    options.OnRow(rows);
    r = travex::Convert(from, travex::Frame{travex::Format{dst}, outBase, dstW, dstW, dstH},
                        options);
  }
  if (r && interlaced) {
    for (int p = 0; p < 3; ++p) RepeatFieldRow(out, p, pic, p ? dstH >> 1 : dstH);
  }
  return r;
}

}  // namespace travex_gst
