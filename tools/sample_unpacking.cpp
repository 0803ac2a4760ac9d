#include "sample_unpacking.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "format_names.h"

namespace travex_tool {
namespace {

size_t Pixels(const Frame& f) { return static_cast<size_t>(f.width) * f.height; }

void Prepare(const Frame& in, Frame* out) {
  out->width = in.width;
  out->height = in.height;
  out->palette = in.palette;
  out->bytes.resize(StoredFrameBytes(out->format, in.width, in.height));
}

// The byte moves below work in blocks of a fixed number of samples on
// pointers that do not alias, in a form the compiler turns into vector code
// at the build's optimisation level; a plain loop finishes each row.
constexpr size_t kBlock = 16;

// n samples of a and n of b interleaved into n pairs, and back.
template <size_t n>
void Zip(const uint8_t* __restrict a, const uint8_t* __restrict b, uint8_t* __restrict pairs) {
  for (size_t i = 0; i < n; ++i) {
    pairs[2 * i] = a[i];
    pairs[2 * i + 1] = b[i];
  }
}
template <size_t n>
void Unzip(const uint8_t* __restrict pairs, uint8_t* __restrict a, uint8_t* __restrict b) {
  for (size_t i = 0; i < n; ++i) {
    a[i] = pairs[2 * i];
    b[i] = pairs[2 * i + 1];
  }
}
// 4-byte pixels with their bytes reordered, kBlock at a time: byte k of
// each made its byte Sk (or 255 for a negative Sk), as the bytes Sk - k
// places on or back, picked by masks. `s` has three readable bytes before
// and after the block.
template <int S0, int S1, int S2, int S3>
struct Reordering {
  static constexpr int kFrom[4] = {S0, S1, S2, S3};
  static constexpr bool Uses(int offset) {
    for (int k = 0; k < 4; ++k) {
      if (kFrom[k] >= 0 && kFrom[k] - k == offset) return true;
    }
    return false;
  }
  struct Masks {
    uint8_t at[7][4 * kBlock], fill[4 * kBlock];
  };
  static constexpr Masks MakeMasks() {
    Masks m{};
    for (size_t j = 0; j < 4 * kBlock; ++j) {
      const int from = kFrom[j % 4];
      if (from < 0) m.fill[j] = 255;
      for (int o = -3; o <= 3; ++o) m.at[o + 3][j] = from >= 0 && from - int(j % 4) == o ? 255 : 0;
    }
    return m;
  }
  static constexpr Masks kMasks = MakeMasks();

  // Byte j's share of the byte O places on.
  template <int O>
  static uint8_t Term(const uint8_t* __restrict s, size_t j) {
    return Uses(O) ? s[j + O] & kMasks.at[O + 3][j] : 0;
  }
  static void Block(const uint8_t* __restrict s, uint8_t* __restrict d) {
    for (size_t j = 0; j < 4 * kBlock; ++j)
      d[j] =
          static_cast<uint8_t>(kMasks.fill[j] | Term<-3>(s, j) | Term<-2>(s, j) | Term<-1>(s, j) |
                               Term<0>(s, j) | Term<1>(s, j) | Term<2>(s, j) | Term<3>(s, j));
  }
};

// n 4-byte pixels with their bytes reordered: byte k of each made its byte
// Sk, or 255 for a negative Sk.
template <int S0, int S1, int S2, int S3>
void Reorder4(const uint8_t* __restrict s, size_t n, uint8_t* __restrict d) {
  static constexpr int from[4] = {S0, S1, S2, S3};
  auto one = [s, d](size_t i) {
    for (int k = 0; k < 4; ++k) d[4 * i + k] = from[k] < 0 ? 255 : s[4 * i + from[k]];
  };
  size_t i = 0;
  if (n > 0) one(i++);
  for (; i + kBlock < n; i += kBlock) Reordering<S0, S1, S2, S3>::Block(s + 4 * i, d + 4 * i);
  for (; i < n; ++i) one(i);
}

// The 4-byte layouts of the tool's own: the byte places of B, G, R and A
// (-1: an unused byte), and their bytes moved into "BGRA" and back (an
// unused byte made 255).
using Move4 = void (*)(const uint8_t*, size_t, uint8_t*);
struct Order4 {
  FourCC code;
  Move4 unpack, pack;
};
template <int B, int G, int R, int A>
constexpr int PackedFrom(int place) {
  return place == B ? 0 : place == G ? 1 : place == R ? 2 : A < 0 ? -1 : 3;
}
template <int B, int G, int R, int A>
constexpr Order4 OrderOf(FourCC code) {
  return {code, &Reorder4<B, G, R, A>,
          &Reorder4<PackedFrom<B, G, R, A>(0), PackedFrom<B, G, R, A>(1), PackedFrom<B, G, R, A>(2),
                    PackedFrom<B, G, R, A>(3)>};
}
constexpr Order4 kOrders[] = {
    OrderOf<2, 1, 0, 3>(kRgba),  OrderOf<3, 2, 1, 0>(kArgb),  OrderOf<1, 2, 3, 0>(kAbgr),
    OrderOf<0, 1, 2, -1>(kBgr0), OrderOf<2, 1, 0, -1>(kRgb0), OrderOf<3, 2, 1, -1>(k0rgb),
    OrderOf<1, 2, 3, -1>(k0bgr),
};

const Order4* FindOrder(FourCC code) {
  for (const Order4& o : kOrders) {
    if (o.code == code) return &o;
  }
  return nullptr;
}

// Two planes of n samples from one of interleaved pairs, and back.
void Deinterleave(const uint8_t* pairs, size_t n, uint8_t* first, uint8_t* second) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) Unzip<kBlock>(pairs + 2 * i, first + i, second + i);
  for (; i < n; ++i) {
    first[i] = pairs[2 * i];
    second[i] = pairs[2 * i + 1];
  }
}
void Interleave(const uint8_t* first, const uint8_t* second, size_t n, uint8_t* pairs) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) Zip<kBlock>(first + i, second + i, pairs + 2 * i);
  for (; i < n; ++i) {
    pairs[2 * i] = first[i];
    pairs[2 * i + 1] = second[i];
  }
}

// kBlock pairs of packed 4:2:2 (the byte places of a pair's first luma, U,
// second luma and V sample) into 2 * kBlock luma samples and kBlock of each
// chroma plane, and back.
template <int Y0, int U, int Y1, int V>
void SplitBlock(const uint8_t* __restrict row, uint8_t* __restrict luma, uint8_t* __restrict u,
                uint8_t* __restrict v) {
  for (size_t i = 0; i < kBlock; ++i) {
    luma[2 * i] = row[4 * i + Y0];
    u[i] = row[4 * i + U];
    luma[2 * i + 1] = row[4 * i + Y1];
    v[i] = row[4 * i + V];
  }
}
// A pair's luma samples lie at bytes 0 and 2 or 1 and 3: its row is the
// luma interleaved with the chroma pairs (U, V in their order).
template <int Y0, int U, int Y1, int V>
void JoinBlock(const uint8_t* __restrict luma, const uint8_t* __restrict u,
               const uint8_t* __restrict v, uint8_t* __restrict row) {
  static_assert((Y0 == 0 || Y0 == 1) && Y1 == Y0 + 2, "luma at bytes 0 and 2 or 1 and 3");
  uint8_t chroma[2 * kBlock];
  if (U < V) {
    Zip<kBlock>(u, v, chroma);
  } else {
    Zip<kBlock>(v, u, chroma);
  }
  if (Y0 == 0) {
    Zip<2 * kBlock>(luma, chroma, row);
  } else {
    Zip<2 * kBlock>(chroma, luma, row);
  }
}

// yuv422p planes (luma, then U and V of ((w + 1) / 2) x h) from packed 4:2:2
// rows of whole pairs, and back; an odd row's last pair has one luma
// sample, whose partner is made as a copy of it.
template <int Y0, int U, int Y1, int V>
void SplitPairs(const uint8_t* packed, size_t w, int32_t h, uint8_t* planes) {
  const size_t cw = (w + 1) / 2, n = w * static_cast<size_t>(h);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = packed + y * 4 * cw;
    uint8_t* luma = planes + y * w;
    uint8_t* u = planes + n + y * cw;
    uint8_t* v = u + cw * h;
    size_t i = 0;
    for (; i + kBlock <= w / 2; i += kBlock)
      SplitBlock<Y0, U, Y1, V>(row + 4 * i, luma + 2 * i, u + i, v + i);
    for (; i < cw; ++i) {
      luma[2 * i] = row[4 * i + Y0];
      u[i] = row[4 * i + U];
      v[i] = row[4 * i + V];
      if (2 * i + 1 < w) luma[2 * i + 1] = row[4 * i + Y1];
    }
  }
}
template <int Y0, int U, int Y1, int V>
void JoinPairs(const uint8_t* planes, size_t w, int32_t h, uint8_t* packed) {
  const size_t cw = (w + 1) / 2, n = w * static_cast<size_t>(h);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* luma = planes + y * w;
    const uint8_t* u = planes + n + y * cw;
    const uint8_t* v = u + cw * h;
    uint8_t* row = packed + y * 4 * cw;
    size_t i = 0;
    for (; i + kBlock <= w / 2; i += kBlock)
      JoinBlock<Y0, U, Y1, V>(luma + 2 * i, u + i, v + i, row + 4 * i);
    for (; i < cw; ++i) {
      row[4 * i + Y0] = luma[2 * i];
      row[4 * i + U] = u[i];
      row[4 * i + Y1] = luma[2 * i + (2 * i + 1 < w ? 1 : 0)];
      row[4 * i + V] = v[i];
    }
  }
}

// kBlock "VUYA" pixels from planes (alpha 255 where there is no plane), and
// back: V and Y take the even bytes, U and A the odd ones.
void VuyaBlock(const uint8_t* __restrict v, const uint8_t* __restrict u,
               const uint8_t* __restrict y, const uint8_t* __restrict a, uint8_t* __restrict vuya) {
  static constexpr uint8_t kOpaque[kBlock] = {255, 255, 255, 255, 255, 255, 255, 255,
                                              255, 255, 255, 255, 255, 255, 255, 255};
  uint8_t even[2 * kBlock], odd[2 * kBlock];
  Zip<kBlock>(v, y, even);
  Zip<kBlock>(u, a ? a : kOpaque, odd);
  Zip<2 * kBlock>(even, odd, vuya);
}
void PlanesBlock(const uint8_t* __restrict vuya, uint8_t* __restrict v, uint8_t* __restrict u,
                 uint8_t* __restrict y, uint8_t* __restrict a) {
  uint8_t even[2 * kBlock], odd[2 * kBlock];
  Unzip<2 * kBlock>(vuya, even, odd);
  Unzip<kBlock>(even, v, y);
  Unzip<kBlock>(odd, u, a);
}
void PlanesBlock(const uint8_t* __restrict vuya, uint8_t* __restrict v, uint8_t* __restrict u,
                 uint8_t* __restrict y) {
  uint8_t alpha[kBlock];  // dropped
  PlanesBlock(vuya, v, u, y, alpha);
}

// Three-byte pixels with their first and last bytes swapped, kBlock at a
// time: each byte kept, taken from two places on or two back, by its place
// in the pixel. `s` has two readable bytes before and after the block.
struct SwapMasks {
  uint8_t keep[3 * kBlock], ahead[3 * kBlock], behind[3 * kBlock];
};
constexpr SwapMasks MakeSwapMasks() {
  SwapMasks m{};
  for (size_t j = 0; j < 3 * kBlock; ++j) {
    m.keep[j] = j % 3 == 1 ? 255 : 0;
    m.ahead[j] = j % 3 == 0 ? 255 : 0;
    m.behind[j] = j % 3 == 2 ? 255 : 0;
  }
  return m;
}
constexpr SwapMasks kSwapMasks = MakeSwapMasks();
void SwapBlock(const uint8_t* __restrict s, uint8_t* __restrict d) {
  const SwapMasks& m = kSwapMasks;
  for (size_t j = 0; j < 3 * kBlock; ++j)
    d[j] = static_cast<uint8_t>((s[j] & m.keep[j]) | (s[j + 2] & m.ahead[j]) |
                                (s[j - 2] & m.behind[j]));
}

// n three-byte pixels with their first and last bytes swapped.
void SwapOuterBytes(const uint8_t* __restrict s, size_t n, uint8_t* __restrict d) {
  auto one = [s, d](size_t i) {
    d[3 * i] = s[3 * i + 2];
    d[3 * i + 1] = s[3 * i + 1];
    d[3 * i + 2] = s[3 * i];
  };
  size_t i = 0;
  if (n > 0) one(i++);
  for (; i + kBlock < n; i += kBlock) SwapBlock(s + 3 * i, d + 3 * i);
  for (; i < n; ++i) one(i);
}

void SplitPairs(const uint8_t* packed, FourCC order, size_t w, int32_t h, uint8_t* planes) {
  if (order == FOURCC_UYVY) return SplitPairs<1, 0, 3, 2>(packed, w, h, planes);
  SplitPairs<0, 1, 2, 3>(packed, w, h, planes);
}
void JoinPairs(const uint8_t* planes, size_t w, int32_t h, FourCC order, uint8_t* packed) {
  if (order == FOURCC_UYVY) return JoinPairs<1, 0, 3, 2>(planes, w, h, packed);
  JoinPairs<0, 1, 2, 3>(planes, w, h, packed);
}

uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>(v << 3 | v >> 2); }
uint8_t Expand6(uint32_t v) { return static_cast<uint8_t>(v << 2 | v >> 4); }

}  // namespace

void InterleaveVuya(const uint8_t* v, const uint8_t* u, const uint8_t* y, const uint8_t* a,
                    size_t n, uint8_t* vuya) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) VuyaBlock(v + i, u + i, y + i, a ? a + i : a, vuya + 4 * i);
  for (; i < n; ++i) {
    vuya[4 * i] = v[i];
    vuya[4 * i + 1] = u[i];
    vuya[4 * i + 2] = y[i];
    vuya[4 * i + 3] = a ? a[i] : 255;
  }
}

void SplitVuya(const uint8_t* vuya, size_t n, uint8_t* v, uint8_t* u, uint8_t* y, uint8_t* a) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    if (a) {
      PlanesBlock(vuya + 4 * i, v + i, u + i, y + i, a + i);
    } else {
      PlanesBlock(vuya + 4 * i, v + i, u + i, y + i);
    }
  }
  for (; i < n; ++i) {
    v[i] = vuya[4 * i];
    u[i] = vuya[4 * i + 1];
    y[i] = vuya[4 * i + 2];
    if (a) a[i] = vuya[4 * i + 3];
  }
}

const uint8_t* FullRangeGreyTable() {
  static const std::array<uint8_t, 256> kTable = [] {
    std::array<uint8_t, 256> t{};
    for (int y = 0; y < 256; ++y) {
      const int v = ((y - 16) * 255 * 2 + 219) / (219 * 2);
      t[y] = static_cast<uint8_t>(y <= 16 ? 0 : std::min(255, v));
    }
    return t;
  }();
  return kTable.data();
}

FourCC LibrarySource(FourCC code, bool alpha) {
  if (code == kNv12 || code == kNv21) return FOURCC_I420;
  if (code == kI422) return FOURCC_YUYV;
  if (code == kI444 || code == kYuva444p) return FOURCC_VUYA;
  if (code == kRgb24 || code == FOURCC_G565 || code == FOURCC_G555) return FOURCC_BGR3;
  if (FindOrder(code)) return FOURCC_BGRA;
  if (code == kGray16le || code == kGray16be) return FOURCC_GRAY;
  if (code == kYa8) return alpha ? FOURCC_BGRA : FOURCC_GRAY;
  return code;
}

FourCC LibraryDestination(FourCC code, FourCC librarySource) {
  if (IsGreyFamily(code)) return librarySource == FOURCC_GRAY ? FOURCC_GRAY : FOURCC_VUYA;
  if (code == kNv12 || code == kNv21) return FOURCC_I420;
  if (code == kI422) return FOURCC_YUYV;
  if (code == kI444 || code == kYuva444p) return FOURCC_VUYA;
  if (code == kRgb24) return FOURCC_BGR3;
  if (FindOrder(code)) return FOURCC_BGRA;
  return code;
}

void Unpack(const Frame& in, FourCC to, Frame* out) {
  out->format = to;
  Prepare(in, out);
  const uint8_t* s = in.bytes.data();
  uint8_t* d = out->bytes.data();
  const size_t n = Pixels(in), w = static_cast<size_t>(in.width);
  if (in.format == kNv12 || in.format == kNv21) {
    const size_t chroma = ((w + 1) / 2) * ((static_cast<size_t>(in.height) + 1) / 2);
    std::memcpy(d, s, n);
    uint8_t *u = d + n, *v = u + chroma;
    if (in.format == kNv21) std::swap(u, v);
    Deinterleave(s + n, chroma, u, v);
  } else if (in.format == kI422) {
    JoinPairs(s, w, in.height, to, d);
  } else if (IsPacked422(in.format) && to == kI422) {
    SplitPairs(s, in.format, w, in.height, d);
  } else if (in.format == kI444 || in.format == kYuva444p) {
    InterleaveVuya(s + 2 * n, s + n, s, in.format == kYuva444p ? s + 3 * n : nullptr, n, d);
  } else if (in.format == kRgb24) {
    SwapOuterBytes(s, n, d);
  } else if (in.format == FOURCC_G565 || in.format == FOURCC_G555) {
    const bool six = in.format == FOURCC_G565;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t word = s[2 * i] | s[2 * i + 1] << 8;
      d[3 * i] = Expand5(word & 31);
      d[3 * i + 1] = six ? Expand6(word >> 5 & 63) : Expand5(word >> 5 & 31);
      d[3 * i + 2] = Expand5(six ? word >> 11 : word >> 10 & 31);
    }
  } else if (const Order4* o = FindOrder(in.format)) {
    o->unpack(s, n, d);
  } else if (in.format == kGray16le || in.format == kGray16be) {
    const size_t high = in.format == kGray16le ? 1 : 0;
    for (size_t i = 0; i < n; ++i) d[i] = s[2 * i + high];
  } else if (in.format == kYa8) {
    if (out->format == FOURCC_GRAY) {
      for (size_t i = 0; i < n; ++i) d[i] = s[2 * i];
    } else {
      for (size_t i = 0; i < n; ++i) {
        std::memset(d + 4 * i, s[2 * i], 3);
        d[4 * i + 3] = s[2 * i + 1];
      }
    }
  } else {
    std::memcpy(d, s, out->bytes.size());
  }
}

void Pack(const Frame& in, Frame* out) {
  const uint8_t* s = in.bytes.data();
  uint8_t* d = out->bytes.data();
  const size_t n = Pixels(*out), w = static_cast<size_t>(out->width);
  const uint8_t* full = FullRangeGreyTable();
  const bool fromLuma = in.format == FOURCC_VUYA;  // grey outputs from "VUYA"
  auto grey = [&](size_t i) { return fromLuma ? full[s[4 * i + 2]] : s[i]; };
  if (out->format == kNv12 || out->format == kNv21) {
    const size_t chroma = ((w + 1) / 2) * ((static_cast<size_t>(out->height) + 1) / 2);
    std::memcpy(d, s, n);
    const uint8_t *u = s + n, *v = u + chroma;
    if (out->format == kNv21) std::swap(u, v);
    Interleave(u, v, chroma, d + n);
  } else if (out->format == kI422) {
    SplitPairs(s, in.format, w, out->height, d);
  } else if (IsPacked422(out->format) && in.format == kI422) {
    JoinPairs(s, w, out->height, out->format, d);
  } else if (out->format == kI444 || out->format == kYuva444p) {
    SplitVuya(s, n, d + 2 * n, d + n, d, out->format == kYuva444p ? d + 3 * n : nullptr);
  } else if (out->format == kRgb24) {
    SwapOuterBytes(s, n, d);
  } else if (const Order4* o = FindOrder(out->format)) {
    o->pack(s, n, d);
  } else if (out->format == kGray16le || out->format == kGray16be) {
    for (size_t i = 0; i < n; ++i) d[2 * i] = d[2 * i + 1] = grey(i);
  } else if (out->format == kYa8) {
    for (size_t i = 0; i < n; ++i) {
      d[2 * i] = grey(i);
      d[2 * i + 1] = fromLuma ? s[4 * i + 3] : 255;
    }
  } else if (out->format == FOURCC_GRAY && fromLuma) {
    for (size_t i = 0; i < n; ++i) d[i] = grey(i);
  } else {
    std::memcpy(d, s, out->bytes.size());
  }
}

}  // namespace travex_tool
