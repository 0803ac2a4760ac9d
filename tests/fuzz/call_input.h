// One fuzz input decoded into a whole call: the entry, the two codes (served,
// unserved and unknown), the frame sizes and pitches, the mode and flags
// words with junk bits, an optional rectangle up to the 32-bit limits, the
// palette and the sink. Bytes past the end of the input read as zero, so
// every input decodes.
#ifndef TRAVEX_TESTS_FUZZ_CALL_INPUT_H
#define TRAVEX_TESTS_FUZZ_CALL_INPUT_H

#include <cstddef>
#include <cstdint>

#include "travex.h"

namespace travex_fuzz {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
  uint32_t U32() { return U16() | static_cast<uint32_t>(U16()) << 16; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

enum class Entry { kTravex, kBgraToCode, kCodeToBgra };
enum class PitchKind { kExact, kPadded, kBottomUp, kBottomUpPadded, kZero };
enum class SinkKind { kNone, kNullPointer, kNullFn, kChecking };

struct FrameSpec {
  FourCC code;
  int32_t width, height;
  PitchKind pitchKind;
  int32_t padding;  // bytes after each row for padded pitches
};

struct FuzzCall {
  Entry entry;
  FrameSpec src, dst;
  uint32_t mode, flags;
  bool hasCrop;
  CropRect crop;
  bool hasPalette;
  SinkKind sink;
  bool nullDst;        // with a checking sink under MODE_USER_SINK
  uint32_t pixelSeed;  // contents of the frames and the palette
  uint8_t pixelKind;   // random, constant, or smooth ramps
};

// Codes the entries know, then "RGB3", then junk.
inline FourCC DecodeCode(ByteReader& in) {
  static const FourCC kCodes[] = {FOURCC_BGRA, FOURCC_VUYA, FOURCC_BGR3, FOURCC_G565,
                                  FOURCC_G555, FOURCC_YUYV, FOURCC_UYVY, FOURCC_GRAY,
                                  FOURCC_LUT8, FOURCC_I420, FOURCC_YV12, FOURCC_RGB3};
  const uint8_t b = in.U8();
  if (b < 240) return kCodes[b % 12];
  return b < 248 ? in.U32() : 0;
}

// Mostly small sizes, odd and even; sometimes the limits and beyond.
inline int32_t DecodeSize(ByteReader& in) {
  const uint8_t b = in.U8();
  if (b < 200) return 1 + b % 40;
  switch (b % 8) {
    case 0:
      return 0;
    case 1:
      return -1 - in.U8();
    case 2:
      return 65536;
    case 3:
      return 65537;
    case 4:
      return INT32_MIN;
    case 5:
      return 65536 - in.U16() % 64;
    default:
      return 1 + in.U16();
  }
}

// A rectangle coordinate: inside or just around an axis of n pixels, with
// fractions, far outside it, or at the 32-bit limits.
inline int32_t DecodeCoordinate(ByteReader& in, int32_t n) {
  const uint8_t b = in.U8();
  const int64_t extent = int64_t{n > 0 ? n : 1} * 256;
  switch (b % 8) {
    case 0:
      return static_cast<int32_t>((in.U16() % (extent + 512)) - 256) & ~0xFF;
    case 1:
    case 2:
      return static_cast<int32_t>((in.U16() | in.U8() << 16) % (extent + 2048)) - 1024;
    case 3:
      return static_cast<int32_t>(in.U32());
    case 4:
      return INT32_MIN + in.U8();
    case 5:
      return INT32_MAX - in.U8();
    case 6:
      return static_cast<int32_t>(in.U16()) * 256;
    default:
      return static_cast<int32_t>((extent - 256) & ~0xFF);
  }
}

inline FrameSpec DecodeFrame(ByteReader& in, FourCC code) {
  FrameSpec f;
  f.code = code;
  f.width = DecodeSize(in);
  f.height = DecodeSize(in);
  const uint8_t p = in.U8();
  f.pitchKind = static_cast<PitchKind>(p % 5);
  f.padding = 1 + (p >> 3) % 24;
  return f;
}

inline FuzzCall DecodeCall(const uint8_t* data, size_t size) {
  ByteReader in(data, size);
  FuzzCall c{};
  c.entry = static_cast<Entry>(in.U8() % 3);
  const FourCC srcCode = DecodeCode(in);
  const FourCC dstCode = DecodeCode(in);
  c.src = DecodeFrame(in, c.entry == Entry::kBgraToCode ? FOURCC_BGRA : srcCode);
  c.dst = DecodeFrame(in, c.entry == Entry::kCodeToBgra ? FOURCC_BGRA : dstCode);
  if (c.entry == Entry::kBgraToCode) c.dst.code = dstCode;
  if (c.entry == Entry::kCodeToBgra) c.src.code = srcCode;

  // Mode: the crop bit, a sink selector, junk in the ignored bits.
  const uint8_t m = in.U8();
  static const uint32_t kSinkBits[] = {0, MODE_BLEND_OVER, MODE_BLEND_UNDER, MODE_USER_SINK};
  c.mode = (m & 1) | (m & 0x80 ? (in.U8() << 8) : kSinkBits[(m >> 1) & 3]);
  if (m & 0x40) c.mode |= in.U32() & 0xFFFF00FEu;
  // Flags: filter, copy, interlace, alignments, junk.
  const uint8_t f = in.U8();
  c.flags = (f & 0xF) | (f & 0x10 ? FLAG_COPY : 0) | (f & 0x20 ? FLAG_INTERLACED : 0) |
            static_cast<uint32_t>(in.U8()) << 12;
  if (f & 0x40) c.flags |= in.U32() & 0xFFFF0EE0u;
  if (f & 0x80) c.flags &= ~0xFFu, c.flags |= in.U8();

  const uint8_t r = in.U8();
  c.hasCrop = (r & 1) != 0;
  if (c.hasCrop) {
    c.crop.x0 = DecodeCoordinate(in, c.src.width);
    c.crop.y0 = DecodeCoordinate(in, c.src.height);
    c.crop.x1 = DecodeCoordinate(in, c.src.width);
    c.crop.y1 = DecodeCoordinate(in, c.src.height);
  }
  c.hasPalette = (r & 6) != 0;
  c.sink = static_cast<SinkKind>((r >> 3) & 3);
  c.nullDst = (r & 0x20) != 0;
  c.pixelKind = r >> 6;
  c.pixelSeed = in.U32();
  return c;
}

}  // namespace travex_fuzz

#endif
