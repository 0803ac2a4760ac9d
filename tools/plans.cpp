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

bool HasAlpha(FourCC f) {
  return f == FOURCC_BGRA || f == FOURCC_VUYA || f == kRgba || f == kArgb || f == kAbgr ||
         f == kYa8 || f == kYuva444p;
}

bool IsGreyFamily(FourCC f) {
  return f == FOURCC_GRAY || f == kGray16le || f == kGray16be || f == kYa8;
}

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
  // 4:2:2 planes are scaled plane by plane like 4:2:0 ones.
  p.coreSrc_ = src == kI422 ? kI422 : LibrarySource(src, alpha);
  p.coreDst_ = dst == kI422 ? kI422 : LibraryDestination(dst, p.coreSrc_);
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
    const bool library =
        PairServed(p.coreSrc_, p.coreDst_) &&
        (!scaled || request.librarySiting || (request.call.flags & (FLAG_INTERLACED | FLAG_COPY)));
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

  // The call that scales the picture, over the source's luma plane or its
  // only plane.
  const CallOptions& call = request.call;
  p.luma_.flags = call.flags;
  p.luma_.crop = (call.mode & MODE_CROP)
                     ? call.crop
                     : CropRect{0, 0, (request.srcWidth - 1) * 256, (request.srcHeight - 1) * 256};

  // Chroma: each plane scaled by one call whose samples land where the
  // siting of both frames puts them.
  if (p.core_ == Core::kToPlanar || p.core_ == Core::kFromPlanar || p.core_ == Core::kPlanes) {
    const bool fromFull = p.core_ == Core::kToPlanar;
    const bool toFull = p.core_ == Core::kFromPlanar;
    // Whether the vertical axis of either side is subsampled.
    const bool fromFullV = fromFull || p.coreSrc_ == kI422;
    const bool toFullV = toFull || p.coreDst_ == kI422;
    const int32_t countX = toFull ? request.dstWidth : Half(request.dstWidth);
    const int32_t countY = toFullV ? request.dstHeight : Half(request.dstHeight);
    uint32_t filter = call.flags & kFilterBits;
    if (filter == FILTER_POINT && !request.pointChroma) filter = FILTER_LINEAR;
    // Halving full-resolution chroma: the smoothing filter's [1 2 1] rows
    // averaged in pairs make the [1 3 3 1] / 8 of a linear 2:1 reduction.
    if (fromFull && filter != FILTER_POINT) filter = FILTER_SMOOTH;
    p.chroma_.flags = (call.flags & ~(kFilterBits | kAlignBits | FLAG_COPY)) | filter;
    const bool copy = call.flags & FLAG_COPY;
    if (request.librarySiting || (call.flags & FLAG_INTERLACED)) {
      // The library's planar mapping: the luma area halved, the same alignment.
      const CropRect& c =
          fromFull ? CropRect{0, 0, (request.dstWidth - 1) * 256, (request.dstHeight - 1) * 256}
                   : p.luma_.crop;
      const int shiftV = fromFullV ? 0 : 1;
      p.chroma_.crop =
          fromFull ? c : CropRect{c.x0 >> 1, c.y0 >> shiftV, c.x1 >> 1, c.y1 >> shiftV};
      p.chroma_.flags |= call.flags & kAlignBits;
    } else {
      const uint32_t alignH = (call.flags >> 12) & 3, alignV = (call.flags >> 14) & 3;
      const bool whole = !(call.mode & MODE_CROP) && !copy;
      // Chroma sample c of a 2:1 axis sits at luma 2c + offset, that is at
      // (offset + 1/2) / 2 of its own cell; a full axis at the middle of its
      // cells. Over the whole picture, centre-aligned, the chroma planes map
      // onto each other from end to end, as ffmpeg scales them (which odd
      // sizes tell apart from the luma's mapping, the chroma planes being
      // half a luma sample longer); otherwise along the luma's mapping.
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
        return AxisLine{(line.first + line.step * d - s) / srcScale,
                        line.step * dstScale / srcScale};
      };
      // A full-resolution source is the picture in "VUYA" at its own size,
      // whose planes are scaled as 4:2:0 ones are, as ffmpeg does.
      p.atSource_ = fromFull;
      const int32_t fullW = request.srcWidth, fullH = request.srcHeight;
      const AxisLine wantX = axis(fullW, request.dstWidth, p.luma_.crop.x0, p.luma_.crop.x1, alignH,
                                  true, request.srcSiting.h, request.dstSiting.h, fromFull, toFull);
      const AxisLine wantY =
          axis(fullH, request.dstHeight, p.luma_.crop.y0, p.luma_.crop.y1, alignV, false,
               request.srcSiting.v, request.dstSiting.v, fromFullV, toFullV);
      const ChromaAxis x = SolveChromaAxis(wantX, countX, true);
      const ChromaAxis y = SolveChromaAxis(wantY, countY, false);
      p.chroma_.crop = CropRect{x.start, y.start, x.end, y.end};
      p.chroma_.flags |= TRAVEX_ALIGN_H(x.align) | TRAVEX_ALIGN_V(y.align);
      p.chroma_.leadX = x.lead;
      p.chroma_.leadY = y.lead;
      p.chroma_.everyX = x.every;
      p.chroma_.everyY = y.every;
      if (fromFull && !toFullV) {
        // Columns are halved as rows are, with the smoothing the library
        // gives rows only: rows first (the columns kept), then the plane
        // turned over and its rows halved, then turned back.
        const ChromaAxis c = SolveChromaAxis(wantY, countY, true);
        p.columns_.crop = CropRect{c.start, 0, c.end, (countX - 1) * 256};
        p.columns_.flags = (p.chroma_.flags & ~kAlignBits) | TRAVEX_ALIGN_H(c.align);
        p.columns_.leadX = c.lead;
        p.columns_.everyX = c.every;
        p.chroma_.crop.y0 = 0;
        p.chroma_.crop.y1 = (request.srcHeight - 1) * 256;
        p.chroma_.flags &= ~TRAVEX_ALIGN_V(3);
        p.chroma_.leadY = 0;
        p.chroma_.everyY = 1;
        p.turns_ = true;
      }
    }
  }

  // What --verbose prints.
  std::string& text = p.description_;
  auto add = [&text](const std::string& step) { text += (text.empty() ? "" : ", ") + step; };
  if (p.unpacks_) add(Short(src) + " -> " + Short(p.coreSrc_) + " (byte moves)");
  const std::string from = Short(p.coreSrc_), to = Short(p.coreDst_);
  const std::string sited = request.librarySiting || (call.flags & FLAG_INTERLACED)
                                ? "the library's chroma area"
                                : "chroma sited " + SitingName(request.srcSiting) + " -> " +
                                      SitingName(request.dstSiting);
  switch (p.core_) {
    case Core::kDirect:
      add(from + " -> " + to + " (1 call)");
      break;
    case Core::kToPlanar:
      add(from + " -> VUYA (1 call)");
      add("VUYA -> " + to +
          (p.atSource_ ? " (plane split, 1 call per plane"
                       : " (plane split, 1 call per chroma plane") +
          (p.turns_ ? ", chroma rows then columns" : "") + ", " + SitingName(request.dstSiting) +
          ")");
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

// One plane through one single-plane call. Where the call makes more
// samples than are kept (some before the first, or a finer grid), it writes
// into a scratch plane and the samples kept are picked out of it.
bool ScalePlane(const CropRect& crop, uint32_t flags, int32_t leadX, int32_t leadY, int32_t everyX,
                int32_t everyY, const uint8_t* src, int32_t sw, int32_t sh, uint8_t* dst,
                int32_t dw, int32_t dh, Frame* scratch) {
  if (leadX == 0 && leadY == 0 && everyX == 1 && everyY == 1)
    return Travex(MODE_CROP, FOURCC_GRAY, src, sw, sw, sh, FOURCC_GRAY, dst, dw, dw, dh, nullptr,
                  flags, &crop, nullptr) == 1;
  const int32_t lw = leadX + everyX * (dw - 1) + 1, lh = leadY + everyY * (dh - 1) + 1;
  Ensure(scratch, FOURCC_GRAY, lw, lh);
  if (!Travex(MODE_CROP, FOURCC_GRAY, src, sw, sw, sh, FOURCC_GRAY, scratch->bytes.data(), lw, lw,
              lh, nullptr, flags, &crop, nullptr))
    return false;
  for (int32_t y = 0; y < dh; ++y) {
    const uint8_t* row = scratch->bytes.data() + static_cast<size_t>(leadY + everyY * y) * lw;
    uint8_t* out = dst + static_cast<size_t>(y) * dw;
    if (everyX == 1) {
      std::memcpy(out, row + leadX, static_cast<size_t>(dw));
    } else {
      for (int32_t x = 0; x < dw; ++x) out[x] = row[leadX + everyX * x];
    }
  }
  return true;
}

// The w x h plane at `from` turned over its diagonal into an h x w one.
void Transpose(const uint8_t* from, int32_t w, int32_t h, uint8_t* to) {
  constexpr int32_t kBlock = 32;
  for (int32_t y0 = 0; y0 < h; y0 += kBlock) {
    for (int32_t x0 = 0; x0 < w; x0 += kBlock) {
      for (int32_t y = y0; y < std::min(h, y0 + kBlock); ++y) {
        for (int32_t x = x0; x < std::min(w, x0 + kBlock); ++x)
          to[static_cast<size_t>(x) * h + y] = from[static_cast<size_t>(y) * w + x];
      }
    }
  }
}

}  // namespace

bool Plan::RunCore(const Frame& in, Frame* out, PlanScratch* s) const {
  const int32_t sw = in.width, sh = in.height, dw = out->width, dh = out->height;
  const size_t dstPixels = static_cast<size_t>(dw) * dh;
  auto luma = [&](const uint8_t* from, int32_t w, int32_t h, uint8_t* to) {
    return ScalePlane(luma_.crop, luma_.flags, 0, 0, 1, 1, from, w, h, to, dw, dh, nullptr);
  };
  auto chroma = [&](const uint8_t* from, int32_t w, int32_t h, uint8_t* to, int32_t tw,
                    int32_t th) {
    return ScalePlane(chroma_.crop, chroma_.flags, chroma_.leadX, chroma_.leadY, chroma_.everyX,
                      chroma_.everyY, from, w, h, to, tw, th, &s->lead);
  };
  switch (core_) {
    case Core::kDirect:
      return ConvertFrame(in, out, request_.call);
    case Core::kToPlanar: {
      // The picture in "VUYA", at the source's size (its planes then scaled
      // one by one) or at the output's.
      const int32_t fw = atSource_ ? sw : dw, fh = atSource_ ? sh : dh;
      const size_t pixels = static_cast<size_t>(fw) * fh;
      Ensure(&s->full, FOURCC_VUYA, fw, fh);
      CallOptions unscaled;
      unscaled.flags = FILTER_POINT;
      if (!ConvertFrame(in, &s->full, atSource_ ? unscaled : request_.call)) return false;
      for (int k = 0; k < 3; ++k) Ensure(&s->planes[k], FOURCC_GRAY, fw, fh);
      const uint8_t* vuya = s->full.bytes.data();
      uint8_t *u = s->planes[0].bytes.data(), *v = s->planes[1].bytes.data();
      uint8_t* y = atSource_ ? s->planes[2].bytes.data() : PlaneOf(*out, 0);
      for (size_t i = 0; i < pixels; ++i) {
        v[i] = vuya[4 * i];
        u[i] = vuya[4 * i + 1];
        y[i] = vuya[4 * i + 2];
      }
      if (atSource_ && !luma(y, fw, fh, PlaneOf(*out, 0))) return false;
      const int32_t rows = ChromaRows(out->format, dh), cw = Half(dw);
      if (!turns_)
        return chroma(u, fw, fh, PlaneOf(*out, 1), cw, rows) &&
               chroma(v, fw, fh, PlaneOf(*out, 2), cw, rows);
      Ensure(&s->rows, FOURCC_GRAY, cw, fh);
      Ensure(&s->turned[0], FOURCC_GRAY, fh, cw);
      Ensure(&s->turned[1], FOURCC_GRAY, rows, cw);
      for (int k = 0; k < 2; ++k) {
        if (!chroma(k == 0 ? u : v, fw, fh, s->rows.bytes.data(), cw, fh)) return false;
        Transpose(s->rows.bytes.data(), cw, fh, s->turned[0].bytes.data());
        if (!ScalePlane(columns_.crop, columns_.flags, columns_.leadX, 0, columns_.everyX, 1,
                        s->turned[0].bytes.data(), fh, cw, s->turned[1].bytes.data(), rows, cw,
                        &s->turnedLead))
          return false;
        Transpose(s->turned[1].bytes.data(), rows, cw, PlaneOf(*out, k + 1));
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
      for (size_t i = 0; i < dstPixels; ++i) vuya[4 * i + 2] = yPlane[i];
      for (int k = 1; k <= 2; ++k) {
        if (!chroma(PlaneOf(in, k), Half(sw), ChromaRows(in.format, sh),
                    s->planes[k - 1].bytes.data(), dw, dh))
          return false;
      }
      const uint8_t *u = s->planes[0].bytes.data(), *v = s->planes[1].bytes.data();
      for (size_t i = 0; i < dstPixels; ++i) {
        vuya[4 * i] = v[i];
        vuya[4 * i + 1] = u[i];
        vuya[4 * i + 3] = 255;
      }
      if (vuyaFrame == out) return true;
      CallOptions last;
      last.mode = request_.call.mode & kBlendBits;
      last.flags = FILTER_POINT;
      return ConvertFrame(s->full, out, last);
    }
    case Core::kPlanes: {
      const int32_t from = ChromaRows(in.format, sh), to = ChromaRows(out->format, dh);
      return luma(PlaneOf(in, 0), sw, sh, PlaneOf(*out, 0)) &&
             chroma(PlaneOf(in, 1), Half(sw), from, PlaneOf(*out, 1), Half(dw), to) &&
             chroma(PlaneOf(in, 2), Half(sw), from, PlaneOf(*out, 2), Half(dw), to);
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
