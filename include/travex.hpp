// travex.hpp: the C++17 interface to travex, in this header alone.
//
//   travex::ConstFrame in{travex::Format::BGR3, pixels, 720 * 3, 720, 576};
//   travex::Frame out{travex::Format::YUYV, buffer, 352 * 2, 352, 288};
//   auto options = travex::Options().SetFilter(travex::Filter::Smooth);
//   if (travex::Result r = travex::Convert(in, out, options); !r)
//     std::fprintf(stderr, "refused: %s\n", r.Message());
//
// Convert makes one call of the C entry, so it costs what that call costs;
// before it, it checks the arguments the way the library does, so that a
// refusal says why. The frame layouts, and what a refusal leaves untouched,
// are described in travex.h. Nothing here allocates or throws.
#ifndef TRAVEX_HPP
#define TRAVEX_HPP

#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "travex.h"

namespace travex {

// The pixel formats. Any other code may be passed as Format{code}; the
// library refuses it.
enum class Format : uint32_t {
  BGRA = TRAVEX_FOURCC_BGRA,
  VUYA = TRAVEX_FOURCC_VUYA,
  BGR3 = TRAVEX_FOURCC_BGR3,
  G565 = TRAVEX_FOURCC_G565,
  G555 = TRAVEX_FOURCC_G555,
  YUYV = TRAVEX_FOURCC_YUYV,
  UYVY = TRAVEX_FOURCC_UYVY,
  GRAY = TRAVEX_FOURCC_GRAY,
  LUT8 = TRAVEX_FOURCC_LUT8,
  I420 = TRAVEX_FOURCC_I420,
  YV12 = TRAVEX_FOURCC_YV12,
};

constexpr bool IsPlanar(Format f) { return f == Format::I420 || f == Format::YV12; }
constexpr bool Is422(Format f) { return f == Format::YUYV || f == Format::UYVY; }

// Bytes per pixel of a row (of the luma plane for planar formats); 0 for a
// code the library does not know.
constexpr int32_t BytesPerPixel(Format f) {
  switch (f) {
    case Format::BGRA:
    case Format::VUYA:
      return 4;
    case Format::BGR3:
      return 3;
    case Format::G565:
    case Format::G555:
    case Format::YUYV:
    case Format::UYVY:
      return 2;
    case Format::GRAY:
    case Format::LUT8:
    case Format::I420:
    case Format::YV12:
      return 1;
  }
  return 0;
}

// The bytes a row of width pixels occupies: the smallest pitch.
constexpr int64_t MinPitch(Format f, int32_t width) { return int64_t{BytesPerPixel(f)} * width; }

// The bytes a frame with rows pitch bytes apart (pitch > 0) spans, all its
// planes included.
constexpr int64_t FrameBytes(Format f, int32_t pitch, int32_t height) {
  int64_t bytes = int64_t{pitch} * height;
  if (IsPlanar(f)) bytes += 2 * int64_t{pitch >> 1} * (height >> 1);
  return bytes;
}

// True when the library scales and converts src into dst.
constexpr bool Serves(Format src, Format dst) {
  const bool packedDst = dst == Format::BGRA || dst == Format::VUYA || dst == Format::BGR3 ||
                         dst == Format::G565 || dst == Format::G555 || dst == Format::YUYV ||
                         dst == Format::UYVY;
  switch (src) {
    case Format::BGRA:
    case Format::VUYA:
    case Format::BGR3:
    case Format::LUT8:
    case Format::YUYV:
    case Format::UYVY:
      return packedDst;
    case Format::GRAY:
      return packedDst || dst == Format::GRAY;
    case Format::I420:
    case Format::YV12:
      return IsPlanar(dst);
    default:
      return false;
  }
}

// A frame the library reads: format, base address of the top row, signed
// pitch in bytes, size in pixels.
struct ConstFrame {
  Format format;
  const void* data;
  int32_t pitch;
  int32_t width;
  int32_t height;
};

// A frame the library writes.
struct Frame {
  Format format;
  void* data;
  int32_t pitch;
  int32_t width;
  int32_t height;

  constexpr operator ConstFrame() const { return {format, data, pitch, width, height}; }
};

enum class Filter : uint32_t {
  Point = TRAVEX_FILTER_POINT,    // the nearest sample
  Smooth = TRAVEX_FILTER_SMOOTH,  // linear, source rows smoothed on strong reduction
  Linear = TRAVEX_FILTER_LINEAR,  // linear
};

// Where the destination's samples fall on the source's, per axis.
enum class Align : uint32_t {
  Center = TRAVEX_ALIGN_CENTER,
  Start = TRAVEX_ALIGN_START,
  End = TRAVEX_ALIGN_END,
  Corners = TRAVEX_ALIGN_CORNERS,
};

// Compositing into a "BGRA" or "VUYA" destination; other destinations are
// stored as without it.
enum class Blend {
  None,
  Over,   // the converted frame over the destination, by its own alpha
  Under,  // the destination over the converted frame, by the destination's alpha
};

// Why a call was refused. Nothing was written in any of these cases.
enum class Status {
  Done,
  NullFrame,       // a null source, or a null destination without a row callback
  SizeOutOfRange,  // a size outside 1..TRAVEX_MAX_DIMENSION, or too small to scale from
  PairNotServed,   // the library does not turn this format into that one
  PaletteMissing,  // a "LUT8" source without a palette
  BadCrop,         // a crop coordinate that is not a number or lies beyond 32-bit 1/256 pixels
  OutOfMemory,     // the library could not obtain its scratch memory
};

constexpr const char* Describe(Status s) {
  switch (s) {
    case Status::Done:
      return "done";
    case Status::NullFrame:
      return "null frame";
    case Status::SizeOutOfRange:
      return "frame size out of range";
    case Status::PairNotServed:
      return "pair of formats not served";
    case Status::PaletteMissing:
      return "palette missing for a LUT8 source";
    case Status::BadCrop:
      return "crop rectangle out of range";
    case Status::OutOfMemory:
      return "out of memory";
  }
  return "unknown status";
}

struct [[nodiscard]] Result {
  Status status;

  constexpr explicit operator bool() const { return status == Status::Done; }
  constexpr const char* Message() const { return Describe(status); }
};

// Everything of a call beyond its two frames, set by name:
//   travex::Options().SetFilter(travex::Filter::Point).SetMirror(true, false)
// Unless set: linear filter, centred on both axes, the whole source, no
// mirror, progressive frames, scaled, stored without blending.
class Options {
 public:
  Options& SetFilter(Filter f) {
    filter_ = f;
    return *this;
  }
  Options& SetAlign(Align horizontal, Align vertical) {
    alignH_ = horizontal;
    alignV_ = vertical;
    return *this;
  }
  Options& SetAlignH(Align a) {
    alignH_ = a;
    return *this;
  }
  Options& SetAlignV(Align a) {
    alignV_ = a;
    return *this;
  }
  // The source area mapped onto the whole destination, in source pixels
  // (fractions allowed, kept to 1/256): the positions of the first and the
  // last sample, both included. A w x h area from (x, y) is
  // SetCrop(x, y, x + w - 1, y + h - 1). First after last mirrors that axis.
  Options& SetCrop(double x0, double y0, double x1, double y1) {
    hasCrop_ = true;
    cropOk_ = ToFixed(x0, &crop_.x0) && ToFixed(y0, &crop_.y0) && ToFixed(x1, &crop_.x1) &&
              ToFixed(y1, &crop_.y1);
    return *this;
  }
  // The same in the C form, 1/256 pixel.
  Options& SetCrop(const TravexCropRect& rect) {
    hasCrop_ = true;
    cropOk_ = true;
    crop_ = rect;
    return *this;
  }
  // Mirrors the crop (or the whole source) left to right and/or upside down.
  Options& SetMirror(bool horizontal, bool vertical) {
    mirrorH_ = horizontal;
    mirrorV_ = vertical;
    return *this;
  }
  // The frames hold two interlaced fields, each scaled on its own.
  Options& SetInterlaced(bool on = true) {
    interlaced_ = on;
    return *this;
  }
  // No scaling: the common top-left area is copied (converted) pixel for
  // pixel; filter, crop and mirror are then ignored.
  Options& SetCopy(bool on = true) {
    copy_ = on;
    return *this;
  }
  Options& SetBlend(Blend b) {
    blend_ = b;
    return *this;
  }
  // 256 entries of 4 bytes for a "LUT8" source (travex.h).
  Options& SetPalette(const void* entries) {
    palette_ = entries;
    return *this;
  }
  // Hands every finished row to f(void* dstRow, const void* row, int32_t
  // pixelCount) instead of storing it; the destination's data may then be
  // null. f is kept by reference and must outlive the calls; it must not
  // throw (an exception ends the program). A row callback takes the place of
  // blending.
  template <class F>
  Options& OnRow(F& f) {
    static_assert(std::is_invocable_v<F&, void*, const void*, int32_t>,
                  "a row callback takes (void* dstRow, const void* row, int32_t pixelCount)");
    sink_ = TravexRowSink{&CallRow<F>, reinterpret_cast<uintptr_t>(std::addressof(f))};
    return *this;
  }
  template <class F>
  Options& OnRow(const F&&) = delete;  // a temporary callable would not outlive the options
  // A row sink in the C form; a null fn removes the callback.
  Options& SetSink(const TravexRowSink& sink) {
    sink_ = sink;
    return *this;
  }

  // The words of the C call (the crop is passed only when one is in force).
  uint32_t Flags() const {
    return static_cast<uint32_t>(filter_) | TRAVEX_ALIGN_H(alignH_) | TRAVEX_ALIGN_V(alignV_) |
           (interlaced_ ? TRAVEX_FLAG_INTERLACED : 0u) | (copy_ ? TRAVEX_FLAG_COPY : 0u);
  }
  uint32_t Mode() const {
    uint32_t mode = (hasCrop_ || mirrorH_ || mirrorV_) ? TRAVEX_MODE_CROP : 0u;
    if (sink_.fn != nullptr) return mode | TRAVEX_MODE_USER_SINK;
    if (blend_ == Blend::Over) mode |= TRAVEX_MODE_BLEND_OVER;
    if (blend_ == Blend::Under) mode |= TRAVEX_MODE_BLEND_UNDER;
    return mode;
  }
  // The rectangle for a source of width x height, mirrors applied.
  TravexCropRect CropFor(int32_t width, int32_t height) const {
    TravexCropRect r =
        hasCrop_ ? crop_ : TravexCropRect{0, 0, (width - 1) * 256, (height - 1) * 256};
    if (mirrorH_) r = TravexCropRect{r.x1, r.y0, r.x0, r.y1};
    if (mirrorV_) r = TravexCropRect{r.x0, r.y1, r.x1, r.y0};
    return r;
  }
  bool CropOk() const { return cropOk_; }
  bool Interlaced() const { return interlaced_; }
  bool Copy() const { return copy_; }
  const void* Palette() const { return palette_; }
  const TravexRowSink& Sink() const { return sink_; }

 private:
  template <class F>
  static void TRAVEX_CALL CallRow(uintptr_t context, void* dstRow, const void* row,
                                  int32_t n) noexcept {
    (*reinterpret_cast<F*>(context))(dstRow, row, n);
  }
  static bool ToFixed(double pixels, int32_t* out) {
    const double v = std::round(pixels * 256.0);
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;  // also NaN
    *out = static_cast<int32_t>(v);
    return true;
  }

  Filter filter_ = Filter::Linear;
  Align alignH_ = Align::Center;
  Align alignV_ = Align::Center;
  TravexCropRect crop_ = {0, 0, 0, 0};
  bool hasCrop_ = false;
  bool cropOk_ = true;
  bool mirrorH_ = false;
  bool mirrorV_ = false;
  bool interlaced_ = false;
  bool copy_ = false;
  Blend blend_ = Blend::None;
  const void* palette_ = nullptr;
  TravexRowSink sink_ = {nullptr, 0};
};

namespace detail {

constexpr bool DimensionOk(int32_t v) { return v >= 1 && v <= TRAVEX_MAX_DIMENSION; }

// False when a plane of dstW x dstH is written from a source plane too
// small to scale from.
constexpr bool PlaneOk(bool interlaced, int32_t minWidth, int32_t srcW, int32_t srcH, int32_t dstW,
                       int32_t dstH) {
  const int32_t dstRows = interlaced ? dstH >> 1 : dstH;
  const int32_t srcRows = interlaced ? srcH >> 1 : srcH;
  return dstW < 1 || dstRows < 1 || (srcW >= minWidth && srcRows >= 1);
}

}  // namespace detail

// What the library would refuse the call for, or Status::Done.
inline Status Check(const ConstFrame& src, const Frame& dst, const Options& options = Options()) {
  const bool sink = options.Sink().fn != nullptr;
  if (src.data == nullptr || (dst.data == nullptr && !sink)) return Status::NullFrame;
  if (!detail::DimensionOk(src.width) || !detail::DimensionOk(src.height) ||
      !detail::DimensionOk(dst.width) || !detail::DimensionOk(dst.height)) {
    return Status::SizeOutOfRange;
  }
  if (!Serves(src.format, dst.format)) return Status::PairNotServed;
  if (src.format == Format::LUT8 && options.Palette() == nullptr) return Status::PaletteMissing;
  if (!options.CropOk()) return Status::BadCrop;

  int32_t sw = src.width, sh = src.height, dw = dst.width, dh = dst.height;
  if (options.Copy()) {
    sw = dw = sw < dw ? sw : dw;
    sh = dh = sh < dh ? sh : dh;
  }
  const bool interlaced = options.Interlaced();
  bool ok = detail::PlaneOk(interlaced, Is422(src.format) ? 2 : 1, sw, sh, dw, dh);
  if (IsPlanar(src.format)) {
    ok = ok && detail::PlaneOk(interlaced, 1, sw >> 1, sh >> 1, dw >> 1, dh >> 1);
  }
  return ok ? Status::Done : Status::SizeOutOfRange;
}

// Scales and converts src into dst in one call of the library.
inline Result Convert(const ConstFrame& src, const Frame& dst, const Options& options = Options()) {
  const Status s = Check(src, dst, options);
  if (s != Status::Done) return Result{s};
  const TravexCropRect crop = options.CropFor(src.width, src.height);
  const int32_t done =
      ::Travex(options.Mode(), static_cast<TravexFourCC>(src.format), src.data, src.pitch,
               src.width, src.height, static_cast<TravexFourCC>(dst.format), dst.data, dst.pitch,
               dst.width, dst.height, options.Palette(), options.Flags(), &crop, &options.Sink());
  return Result{done ? Status::Done : Status::OutOfMemory};
}

}  // namespace travex

#endif  // TRAVEX_HPP
