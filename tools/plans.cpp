#include "plans.h"

#include <algorithm>
#include <cstring>

#include "files.h"
#include "format_names.h"
#include "sample_unpacking.h"
#include "served_pairs.h"

namespace travex_tool {
namespace {

constexpr uint32_t kFilterBits = 0xF, kAlignBits = 0xF000;
constexpr uint32_t kBlendBits = 0xFF00;

std::string Short(FourCC f) {
  if (IsLibraryFormat(f)) return CodeName(f);
  const FormatName* n = FindFormat(f);
  return n ? n->videoName : CodeName(f);
}

void Ensure(Frame* f, FourCC format, int32_t w, int32_t h) {
  if (f->format != format || f->width != w || f->height != h || f->bytes.empty())
    *f = MakeFrame(format, w, h);
}

int32_t Half(int32_t n) { return (n + 1) / 2; }

// Planar frames whose chroma planes the tool scales itself: 4:2:0 and 4:2:2.
bool IsPlanes(FourCC f) { return IsPlanar(f) || f == kI422; }

// The chroma plane size of a planar frame.
int32_t ChromaRows(FourCC f, int32_t height) { return f == kI422 ? height : Half(height); }

// Plane k (0 luma, 1 U, 2 V) of a stored planar frame.
uint8_t* PlaneOf(const Frame& f, int k) {
  const size_t luma = static_cast<size_t>(f.width) * f.height;
  const size_t chroma = static_cast<size_t>(Half(f.width)) * ChromaRows(f.format, f.height);
  if (k == 0) return const_cast<uint8_t*>(f.bytes.data());
  const bool vFirst = f.format == FOURCC_YV12;
  const int slot = (k == 1) != vFirst ? 0 : 1;
  return const_cast<uint8_t*>(f.bytes.data()) + luma + slot * chroma;
}

// A horizontal (halved) axis over a plane `width` samples wide. The halving
// passes centre each sample on a whole place of the row they halve, so an
// axis whose samples lie between (a sited reduction by an even ratio) reads
// the plane made twice as wide instead, whose places are half as far apart.
ChromaAxis SolveHalvedAxis(const AxisLine& want, int32_t count, int32_t width, uint32_t filter,
                           bool* widens) {
  constexpr double kExact = 1.0 / 64;
  const ChromaAxis direct = SolveChromaAxis(want, count, true);
  *widens = false;
  if (direct.error <= kExact || filter == FILTER_POINT || width < 1 || 2 * int64_t{width} > 65536)
    return direct;
  const AxisLine fine = LibraryAxis(0, (width - 1) * 256, 2 * width, ALIGN_CENTER, true);
  const AxisLine there{(want.first - fine.first) / fine.step, want.step / fine.step};
  const ChromaAxis widened = SolveChromaAxis(there, count, true);
  if (widened.error >= direct.error) return direct;
  *widens = true;
  return widened;
}

// Packed 4:2:2 left to the library: as asked, or copied (which keeps
// every sample where it is).
bool LibraryPairs(const PlanRequest& r) { return r.librarySiting || (r.call.flags & FLAG_COPY); }

// Whether the picture is resampled: another size, or a part of it.
bool Resamples(const PlanRequest& r) {
  return r.srcWidth != r.dstWidth || r.srcHeight != r.dstHeight || (r.call.mode & MODE_CROP);
}

// Whether a packed 4:2:2 source is read as yuv422p planes: into anything
// but grey, and into packed 4:2:2 where it is resampled (the library's
// 4:2:2 kernels map the chroma pairs over the luma's area halved).
bool SplitsPairs(const PlanRequest& r) {
  return !LibraryPairs(r) && IsPacked422(r.src) && !IsGreyFamily(r.dst) &&
         (!IsPacked422(r.dst) || Resamples(r));
}

// Whether a packed 4:2:2 output is made from yuv422p planes: from 4:2:2
// planes, from packed 4:2:2 resampled, and from colour wherever its chroma
// is not centred.
bool JoinsPairs(const PlanRequest& r) {
  if (LibraryPairs(r) || !IsPacked422(r.dst) || IsGreyFamily(r.src)) return false;
  if (IsPacked422(r.src)) return Resamples(r);
  return r.src == kI422 || !(r.dstSiting.h == kSitingCenter.h);
}

}  // namespace

bool PlanExists(FourCC src, FourCC dst) {
  PlanRequest r;
  r.src = src;
  r.dst = dst;
  r.srcWidth = r.srcHeight = r.dstWidth = r.dstHeight = 4;
  try {
    Plan::Choose(r, "");
    return true;
  } catch (const ToolError&) {
    return false;
  }
}

Plan Plan::Choose(const PlanRequest& request, const std::string& name) {
  Plan p;
  p.request_ = request;
  const FourCC src = request.src, dst = request.dst;
  const bool alpha = HasAlpha(dst);
  // 4:2:2 planes are scaled plane by plane like 4:2:0 ones. Packed 4:2:2 is
  // split into them (and made from them) wherever its chroma moves to other
  // places, so that it lands where the siting puts it: the library's 4:2:2
  // rows repeat a pair's chroma for both of its pixels, and make it as the
  // mean of the two, which is centred.
  p.coreSrc_ = src == kI422 || SplitsPairs(request) ? kI422 : LibrarySource(src, alpha);
  p.coreDst_ = dst == kI422 || JoinsPairs(request) ? kI422 : LibraryDestination(dst, p.coreSrc_);
  if (src == kYa8 && dst == kYa8) {
    p.coreSrc_ = p.coreDst_ = kYa8;
    p.core_ = Core::kGreyAlpha;
  } else if (IsPlanes(p.coreSrc_) && IsGreyFamily(dst)) {
    p.coreDst_ = FOURCC_GRAY;
    p.core_ = Core::kLuma;
  } else if (IsPlanes(p.coreSrc_) && IsPlanes(p.coreDst_)) {
    // Unscaled frames keep every sample through the library's planar call.
    const bool scaled = request.srcWidth != request.dstWidth ||
                        request.srcHeight != request.dstHeight || (request.call.mode & MODE_CROP);
    const bool library = PairServed(p.coreSrc_, p.coreDst_) &&
                         (!scaled || request.librarySiting || (request.call.flags & FLAG_COPY));
    p.core_ = library ? Core::kDirect : Core::kPlanes;
  } else if (PairServed(p.coreSrc_, p.coreDst_)) {
    p.core_ = Core::kDirect;
  } else if (IsPlanes(p.coreDst_) && PairServed(p.coreSrc_, FOURCC_VUYA)) {
    p.core_ = Core::kToPlanar;
  } else if (IsPlanes(p.coreSrc_) &&
             (p.coreDst_ == FOURCC_VUYA || PairServed(FOURCC_VUYA, p.coreDst_))) {
    p.core_ = Core::kFromPlanar;
  } else {
    throw ToolError(name + ": no conversion of " + Short(src) + " frames to " + Short(dst));
  }
  p.unpacks_ = p.coreSrc_ != src;
  p.packs_ = p.coreDst_ != dst;
  // The library's copy keeps the common area of one call's frames; chroma
  // planes resampled by the tool would be mapped over the whole picture.
  const bool resized =
      request.srcWidth != request.dstWidth || request.srcHeight != request.dstHeight;
  if ((request.call.flags & FLAG_COPY) && resized &&
      (p.core_ == Core::kToPlanar || p.core_ == Core::kFromPlanar || p.core_ == Core::kPlanes))
    throw ToolError(name + ": --copy keeps the common area of two sizes only where the library " +
                    "converts the pair in one call, and " + Short(src) + " to " + Short(dst) +
                    " is composed of several; give the same size, or scale without --copy");

  // The call that scales the picture, over the source's luma plane or its
  // only plane.
  const CallOptions& call = request.call;
  p.luma_.flags = call.flags;
  p.luma_.crop = (call.mode & MODE_CROP)
                     ? call.crop
                     : CropRect{0, 0, (request.srcWidth - 1) * 256, (request.srcHeight - 1) * 256};

  // Chroma: each plane scaled by one call whose samples land where the
  // siting of both frames puts them; an interlaced frame's two fields apart.
  if (p.core_ == Core::kToPlanar || p.core_ == Core::kFromPlanar || p.core_ == Core::kPlanes) {
    ChromaSides sides;
    sides.fromFull = p.core_ == Core::kToPlanar;
    sides.toFull = p.core_ == Core::kFromPlanar;
    // Whether the vertical axis of either side is subsampled.
    sides.fromFullV = sides.fromFull || p.coreSrc_ == kI422;
    sides.toFullV = sides.toFull || p.coreDst_ == kI422;
    p.fields_ = (call.flags & FLAG_INTERLACED) && !request.librarySiting ? 2 : 1;
    for (int parity = 0; parity < p.fields_; ++parity) p.SolveChroma(sides, parity);
  }

  // What --verbose prints.
  std::string& text = p.description_;
  auto add = [&text](const std::string& step) { text += (text.empty() ? "" : ", ") + step; };
  if (p.unpacks_) add(Short(src) + " -> " + Short(p.coreSrc_) + " (byte moves)");
  const std::string from = Short(p.coreSrc_), to = Short(p.coreDst_);
  const std::string sited =
      request.librarySiting
          ? "the library's chroma area"
          : std::string(p.fields_ == 2 ? "each field's " : "") + "chroma sited " +
                SitingName(request.srcSiting) + " -> " + SitingName(request.dstSiting) +
                (p.chroma_[0].widens || p.columns_[0].widens ? " from planes widened 2:1" : "");
  switch (p.core_) {
    case Core::kDirect:
      add(from + " -> " + to + " (1 call)");
      break;
    case Core::kToPlanar:
      add(from + " -> VUYA (1 call)");
      add("VUYA -> " + to +
          (p.atSource_ ? " (plane split, 1 call per plane"
                       : " (plane split, 1 call per chroma plane") +
          (p.turns_ ? ", chroma rows then columns" : "") + ", " +
          (p.fields_ == 2 ? "each field " : "") + SitingName(request.dstSiting) +
          (p.chroma_[0].widens || p.columns_[0].widens ? ", planes widened 2:1" : "") + ")");
      break;
    case Core::kFromPlanar:
      add(from + " -> VUYA (1 call per plane, " + sited + ", interleave)");
      if (p.coreDst_ != FOURCC_VUYA) add("VUYA -> " + to + " (1 call)");
      break;
    case Core::kPlanes:
      add(from + " -> " + to + " (1 call per plane, " + sited + ")");
      break;
    case Core::kLuma:
      add(from + " -> GRAY (1 call on the luma plane + full-range table)");
      break;
    case Core::kGreyAlpha:
      add("ya8 -> ya8 (plane split + 1 call per plane + interleave)");
      break;
  }
  if (p.packs_) {
    const bool table = p.coreDst_ == FOURCC_VUYA && IsGreyFamily(dst);
    add(to + " -> " + Short(dst) +
        (table ? " (luma through the full-range table)" : " (byte moves)"));
  }
  return p;
}

void Plan::SolveChroma(const ChromaSides& sides, int parity) {
  const PlanRequest& request = request_;
  const CallOptions& call = request.call;
  const bool fromFull = sides.fromFull, toFull = sides.toFull;
  const bool fromFullV = sides.fromFullV, toFullV = sides.toFullV;
  PlaneCall& chroma = chroma_[parity];
  // A field holds every other row of the frame's planes, from row `parity`.
  auto fieldRows = [&](int32_t rows) { return (rows - parity + fields_ - 1) / fields_; };
  const int32_t countX = toFull ? request.dstWidth : Half(request.dstWidth);
  const int32_t countY = fieldRows(toFullV ? request.dstHeight : Half(request.dstHeight));
  uint32_t filter = call.flags & kFilterBits;
  if (filter == FILTER_POINT && !request.pointChroma) filter = FILTER_LINEAR;
  // Halving full-resolution chroma: the smoothing filter's [1 2 1] rows
  // averaged in pairs make the [1 3 3 1] / 8 of a linear 2:1 reduction.
  if (fromFull && filter != FILTER_POINT) filter = FILTER_SMOOTH;
  chroma.flags = (call.flags & ~(kFilterBits | kAlignBits | FLAG_COPY | FLAG_INTERLACED)) | filter;
  const bool copy = call.flags & FLAG_COPY;
  if (request.librarySiting) {
    // The library's planar mapping: the luma area halved, the same alignment.
    const CropRect& c =
        fromFull ? CropRect{0, 0, (request.dstWidth - 1) * 256, (request.dstHeight - 1) * 256}
                 : luma_.crop;
    const int shiftV = fromFullV ? 0 : 1;
    chroma.crop = fromFull ? c : CropRect{c.x0 >> 1, c.y0 >> shiftV, c.x1 >> 1, c.y1 >> shiftV};
    chroma.flags |= call.flags & (kAlignBits | FLAG_INTERLACED);
    return;
  }
  const uint32_t alignH = (call.flags >> 12) & 3, alignV = (call.flags >> 14) & 3;
  // Over the whole picture, centre-aligned, the chroma planes of a frame
  // map onto each other from end to end, as ffmpeg scales them; a field's
  // (whose chroma rows need not be half its luma rows) and any other
  // along the luma's mapping, which the library makes field by field from
  // the span halved.
  const bool whole = !(call.mode & MODE_CROP) && !copy && fields_ == 1;
  // Chroma sample c of a 2:1 axis sits at luma 2c + offset, that is at
  // (offset + 1/2) / 2 of its own cell; a full axis at the middle of its
  // cells.
  auto axis = [&](int32_t srcLuma, int32_t dstLuma, int32_t start, int32_t end, uint32_t align,
                  bool halves, double srcOffset, double dstOffset, bool fromFull, bool toFull) {
    const int32_t srcCount = fromFull ? srcLuma : Half(srcLuma);
    const int32_t dstCount = toFull ? dstLuma : Half(dstLuma);
    const double srcCell = fromFull ? 0.5 : (srcOffset + 0.5) / 2;
    const double dstCell = toFull ? 0.5 : (dstOffset + 0.5) / 2;
    if (whole && align == ALIGN_CENTER) {
      const double ratio = static_cast<double>(srcCount) / dstCount;
      return AxisLine{dstCell * ratio - srcCell, ratio};
    }
    const AxisLine line = LibraryAxis(start, end, dstLuma, align, halves);
    const double srcScale = fromFull ? 1 : 2, dstScale = toFull ? 1 : 2;
    const double s = fromFull ? 0 : srcOffset, d = toFull ? 0 : dstOffset;
    return AxisLine{(line.first + line.step * d - s) / srcScale, line.step * dstScale / srcScale};
  };
  // A full-resolution source is the picture in "VUYA" at its own size,
  // whose planes are scaled as 4:2:0 ones are, as ffmpeg does.
  atSource_ = fromFull;
  const Siting srcSiting =
      fields_ == 1 ? request.srcSiting : FieldSiting(request.srcSiting, parity);
  const Siting dstSiting =
      fields_ == 1 ? request.dstSiting : FieldSiting(request.dstSiting, parity);
  const CropRect& c = luma_.crop;
  const AxisLine wantX = axis(request.srcWidth, request.dstWidth, c.x0, c.x1, alignH, true,
                              srcSiting.h, dstSiting.h, fromFull, toFull);
  // The library's field: the span halved, half the rows.
  const int32_t fieldShift = fields_ == 2 ? 1 : 0;
  const AxisLine wantY =
      axis(request.srcHeight >> fieldShift, request.dstHeight >> fieldShift, c.y0 >> fieldShift,
           c.y1 >> fieldShift, alignV, false, srcSiting.v, dstSiting.v, fromFullV, toFullV);
  const int32_t planeW = fromFull ? request.srcWidth : Half(request.srcWidth);
  const ChromaAxis x = SolveHalvedAxis(wantX, countX, planeW, filter, &chroma.widens);
  const ChromaAxis y = SolveChromaAxis(wantY, countY, false);
  chroma.crop = CropRect{x.start, y.start, x.end, y.end};
  chroma.flags |= TRAVEX_ALIGN_H(x.align) | TRAVEX_ALIGN_V(y.align);
  chroma.leadX = x.lead;
  chroma.leadY = y.lead;
  chroma.everyX = x.every;
  chroma.everyY = y.every;
  if (fromFull && !toFullV) {
    // Columns are halved as rows are, with the smoothing the library
    // gives rows only: rows first (the columns kept), then the plane
    // turned over and its rows halved, then turned back.
    PlaneCall& columns = columns_[parity];
    const ChromaAxis t =
        SolveHalvedAxis(wantY, countY, fieldRows(request.srcHeight), filter, &columns.widens);
    columns.crop = CropRect{t.start, 0, t.end, (countX - 1) * 256};
    columns.flags = (chroma.flags & ~kAlignBits) | TRAVEX_ALIGN_H(t.align);
    columns.leadX = t.lead;
    columns.everyX = t.every;
    chroma.crop.y0 = 0;
    chroma.crop.y1 = (fieldRows(request.srcHeight) - 1) * 256;
    chroma.flags &= ~TRAVEX_ALIGN_V(3);
    chroma.leadY = 0;
    chroma.everyY = 1;
    turns_ = true;
  }
}

const std::vector<uint8_t>* Plan::YuvPalette(const Frame& src, PlanScratch* scratch) {
  if (!src.palette) return nullptr;
  if (scratch->paletteOf != src.palette) {
    scratch->yuvPalette = PaletteAsYuv(*src.palette);
    scratch->paletteOf = src.palette;
  }
  return &scratch->yuvPalette;
}

bool Plan::Run(const Frame& src, Frame* dst, PlanScratch* scratch) const {
  const Frame* in = &src;
  if (unpacks_) {
    Unpack(src, coreSrc_, &scratch->in);
    in = &scratch->in;
  }
  Frame* out = dst;
  if (packs_) {
    Ensure(&scratch->made, coreDst_, dst->width, dst->height);
    out = &scratch->made;
  }
  if (!RunCore(*in, out, scratch)) return false;
  if (packs_) Pack(*out, dst);
  return true;
}

namespace {

// Rows of one-byte samples: the first row, its width, how many, and the
// distance from one to the next.
struct PlaneView {
  uint8_t* at;
  int32_t width, height;
  ptrdiff_t pitch;
};

PlaneView View(const uint8_t* at, int32_t width, int32_t height) {
  return {const_cast<uint8_t*>(at), width, height, width};
}

// Field `parity` of `fields` (1: the whole plane): every other row from
// row `parity`.
PlaneView FieldOf(const PlaneView& v, int parity, int fields) {
  return {v.at + parity * v.pitch, v.width, (v.height - parity + fields - 1) / fields,
          v.pitch * fields};
}

// Scratch bytes that only grow, so that a stream's frames (and the two
// fields of a frame, which may differ by a row) reuse them.
uint8_t* Room(Frame* f, size_t bytes) {
  if (f->bytes.size() < bytes) f->bytes.resize(bytes);
  return f->bytes.data();
}

// One plane through one single-plane call. Where the call makes more
// samples than are kept (some before the first, or a finer grid), it writes
// into a scratch plane and the samples kept are picked out of it.
bool ScalePlane(const PlaneCall& c, const PlaneView& src, const PlaneView& dst, PlanScratch* s,
                Frame* lead) {
  PlaneView from = src;
  if (c.widens) {
    from = View(Room(&s->widened, 2 * static_cast<size_t>(src.width) * src.height), 2 * src.width,
                src.height);
    if (!Travex(0, FOURCC_GRAY, src.at, static_cast<int32_t>(src.pitch), src.width, src.height,
                FOURCC_GRAY, from.at, from.width, from.width, from.height, nullptr, FILTER_LINEAR,
                nullptr, nullptr))
      return false;
  }
  auto call = [&](uint8_t* to, int32_t w, int32_t h, ptrdiff_t pitch) {
    return Travex(MODE_CROP, FOURCC_GRAY, from.at, static_cast<int32_t>(from.pitch), from.width,
                  from.height, FOURCC_GRAY, to, static_cast<int32_t>(pitch), w, h, nullptr, c.flags,
                  &c.crop, nullptr) == 1;
  };
  if (c.leadX == 0 && c.leadY == 0 && c.everyX == 1 && c.everyY == 1)
    return call(dst.at, dst.width, dst.height, dst.pitch);
  const int32_t lw = c.leadX + c.everyX * (dst.width - 1) + 1;
  const int32_t lh = c.leadY + c.everyY * (dst.height - 1) + 1;
  uint8_t* made = Room(lead, static_cast<size_t>(lw) * lh);
  if (!call(made, lw, lh, lw)) return false;
  for (int32_t y = 0; y < dst.height; ++y) {
    const uint8_t* row = made + static_cast<size_t>(c.leadY + c.everyY * y) * lw;
    uint8_t* out = dst.at + y * dst.pitch;
    if (c.everyX == 1) {
      std::memcpy(out, row + c.leadX, static_cast<size_t>(dst.width));
    } else {
      for (int32_t x = 0; x < dst.width; ++x) out[x] = row[c.leadX + c.everyX * x];
    }
  }
  return true;
}

// The plane `from` turned over its diagonal into `to`, which is from.height
// wide and from.width high.
void Transpose(const PlaneView& from, const PlaneView& to) {
  constexpr int32_t kBlock = 32;
  for (int32_t y0 = 0; y0 < from.height; y0 += kBlock) {
    for (int32_t x0 = 0; x0 < from.width; x0 += kBlock) {
      for (int32_t y = y0; y < std::min(from.height, y0 + kBlock); ++y) {
        for (int32_t x = x0; x < std::min(from.width, x0 + kBlock); ++x)
          to.at[x * to.pitch + y] = from.at[y * from.pitch + x];
      }
    }
  }
}

}  // namespace

bool Plan::RunCore(const Frame& in, Frame* out, PlanScratch* s) const {
  const int32_t sw = in.width, sh = in.height, dw = out->width, dh = out->height;
  const size_t dstPixels = static_cast<size_t>(dw) * dh;
  auto luma = [&](const uint8_t* from, int32_t w, int32_t h, uint8_t* to) {
    return ScalePlane(luma_, View(from, w, h), View(to, dw, dh), s, nullptr);
  };
  // A chroma plane through the chroma call of each field.
  auto chroma = [&](const PlaneView& from, const PlaneView& to) {
    for (int f = 0; f < fields_; ++f) {
      if (!ScalePlane(chroma_[f], FieldOf(from, f, fields_), FieldOf(to, f, fields_), s, &s->lead))
        return false;
    }
    return true;
  };
  switch (core_) {
    case Core::kDirect:
      return ConvertFrame(in, out, request_.call, YuvPalette(in, s));
    case Core::kToPlanar: {
      // The picture in "VUYA", at the source's size (its planes then scaled
      // one by one) or at the output's.
      const int32_t fw = atSource_ ? sw : dw, fh = atSource_ ? sh : dh;
      const size_t pixels = static_cast<size_t>(fw) * fh;
      Ensure(&s->full, FOURCC_VUYA, fw, fh);
      CallOptions unscaled;
      unscaled.flags = FILTER_POINT;
      if (!ConvertFrame(in, &s->full, atSource_ ? unscaled : request_.call, YuvPalette(in, s)))
        return false;
      for (int k = 0; k < 3; ++k) Ensure(&s->planes[k], FOURCC_GRAY, fw, fh);
      const uint8_t* vuya = s->full.bytes.data();
      uint8_t *u = s->planes[0].bytes.data(), *v = s->planes[1].bytes.data();
      uint8_t* y = atSource_ ? s->planes[2].bytes.data() : PlaneOf(*out, 0);
      SplitVuya(vuya, pixels, v, u, y, nullptr);
      if (atSource_ && !luma(y, fw, fh, PlaneOf(*out, 0))) return false;
      const int32_t rows = ChromaRows(out->format, dh), cw = Half(dw);
      if (!turns_)
        return chroma(View(u, fw, fh), View(PlaneOf(*out, 1), cw, rows)) &&
               chroma(View(v, fw, fh), View(PlaneOf(*out, 2), cw, rows));
      for (int k = 0; k < 2; ++k) {
        for (int f = 0; f < fields_; ++f) {
          // Rows halved (columns kept), turned over, its rows halved, turned back.
          const PlaneView from = FieldOf(View(k == 0 ? u : v, fw, fh), f, fields_);
          const PlaneView to = FieldOf(View(PlaneOf(*out, k + 1), cw, rows), f, fields_);
          const size_t bytes = static_cast<size_t>(cw) * from.height;
          const PlaneView halved = View(Room(&s->rows, bytes), cw, from.height);
          const PlaneView turned = View(Room(&s->turned[0], bytes), from.height, cw);
          const PlaneView done =
              View(Room(&s->turned[1], static_cast<size_t>(cw) * to.height), to.height, cw);
          if (!ScalePlane(chroma_[f], from, halved, s, &s->lead)) return false;
          Transpose(halved, turned);
          if (!ScalePlane(columns_[f], turned, done, s, &s->turnedLead)) return false;
          Transpose(done, to);
        }
      }
      return true;
    }
    case Core::kFromPlanar: {
      for (int k = 0; k < 2; ++k) Ensure(&s->planes[k], FOURCC_GRAY, dw, dh);
      Ensure(&s->full, FOURCC_VUYA, dw, dh);
      Frame* vuyaFrame = coreDst_ == FOURCC_VUYA ? out : &s->full;
      uint8_t* vuya = vuyaFrame->bytes.data();
      Ensure(&s->planes[2], FOURCC_GRAY, dw, dh);
      auto& yPlane = s->planes[2].bytes;
      if (!luma(PlaneOf(in, 0), sw, sh, yPlane.data())) return false;
      for (int k = 1; k <= 2; ++k) {
        if (!chroma(View(PlaneOf(in, k), Half(sw), ChromaRows(in.format, sh)),
                    View(s->planes[k - 1].bytes.data(), dw, dh)))
          return false;
      }
      const uint8_t *u = s->planes[0].bytes.data(), *v = s->planes[1].bytes.data();
      const uint8_t* y = yPlane.data();
      InterleaveVuya(v, u, y, nullptr, dstPixels, vuya);
      if (vuyaFrame == out) return true;
      CallOptions last;
      last.mode = request_.call.mode & kBlendBits;
      last.flags = FILTER_POINT;
      return ConvertFrame(s->full, out, last);
    }
    case Core::kPlanes: {
      const int32_t from = ChromaRows(in.format, sh), to = ChromaRows(out->format, dh);
      return luma(PlaneOf(in, 0), sw, sh, PlaneOf(*out, 0)) &&
             chroma(View(PlaneOf(in, 1), Half(sw), from), View(PlaneOf(*out, 1), Half(dw), to)) &&
             chroma(View(PlaneOf(in, 2), Half(sw), from), View(PlaneOf(*out, 2), Half(dw), to));
    }
    case Core::kLuma: {
      if (!luma(PlaneOf(in, 0), sw, sh, out->bytes.data())) return false;
      const uint8_t* full = FullRangeGreyTable();
      for (uint8_t& b : out->bytes) b = full[b];
      return true;
    }
    case Core::kGreyAlpha: {
      const size_t n = static_cast<size_t>(sw) * sh;
      for (int k = 0; k < 2; ++k) Ensure(&s->planes[k], FOURCC_GRAY, sw, sh);
      Ensure(&s->planes[2], FOURCC_GRAY, dw, dh);
      Ensure(&s->full, FOURCC_GRAY, dw, dh);
      for (size_t i = 0; i < n; ++i) {
        s->planes[0].bytes[i] = in.bytes[2 * i];
        s->planes[1].bytes[i] = in.bytes[2 * i + 1];
      }
      if (!luma(s->planes[0].bytes.data(), sw, sh, s->planes[2].bytes.data()) ||
          !luma(s->planes[1].bytes.data(), sw, sh, s->full.bytes.data()))
        return false;
      for (size_t i = 0; i < dstPixels; ++i) {
        out->bytes[2 * i] = s->planes[2].bytes[i];
        out->bytes[2 * i + 1] = s->full.bytes[i];
      }
      return true;
    }
  }
  return false;
}

}  // namespace travex_tool
