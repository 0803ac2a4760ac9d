// A set of whole calls that between them reach every route family, the sink
// chains, the caller's sink, both blends, crops (mirrored, fractional and
// outside the frame), interlaced frames and copy mode; each is run into
// fresh frames and its output captured: the result, the destination bytes
// and the rows handed to the caller's sink.
#ifndef TRAVEX_TESTS_SUPPORT_CALL_SET_H
#define TRAVEX_TESTS_SUPPORT_CALL_SET_H

#include <cstdint>
#include <functional>
#include <vector>

#include "travex.h"

namespace travex_test {

// Turns a table of conversion calls into byte-exact, repeatable results, so that two runners can
// be compared on equal input. RunSpec takes one table entry and an index, derives pitches from the
// formats, fills source and destination memory with pseudo-random bytes seeded from the index, and
// hands everything to the runner. While the runner works, it may call CaptureSink, which appends
// rows to the same CallOutput that holds the destination memory. Outputs match only if both runs
// used the same entry and the same index, because the index decides the frame contents.
struct CallSpec {
  const char* name;
  uint32_t mode;
  FourCC src, dst;
  int32_t sw, sh, dw, dh;
  uint32_t flags;
  // When false, RunSpec passes a null crop pointer and the crop field is ignored.
  bool hasCrop = false;
  CropRect crop = {};
};

// The general entry's arguments; a runner is Travex or an engine's RunCall.
using CallRunner = std::function<int32_t(uint32_t, FourCC, const void*, int32_t, int32_t, int32_t,
                                         FourCC, void*, int32_t, int32_t, int32_t, const void*,
                                         uint32_t, const CropRect*, const RowSink*)>;

struct CallOutput {
  int32_t result = -1;
  std::vector<uint8_t> dst;   // the whole destination memory
  std::vector<uint8_t> sink;  // the sink's rows, one after another
  // Kept apart from the bytes because concatenation loses row boundaries: two rows of 10 pixels
  // and one of 20 would leave the same sink vector.
  int32_t sinkCalls = 0;
  // The dst comparison includes the padding after each row, so a stray write there makes two
  // outputs differ even when the pixels agree.
  bool operator==(const CallOutput& o) const {
    return result == o.result && dst == o.dst && sink == o.sink && sinkCalls == o.sinkCalls;
  }
};

inline const std::vector<CallSpec>& RepresentativeCalls() {
  constexpr uint32_t kSmooth = FILTER_SMOOTH, kLinear = FILTER_LINEAR, kPoint = FILTER_POINT;
  // If a call's position here serves as its RunSpec index, inserting or reordering entries changes
  // the frame contents of those that move; append to keep stored results valid.
  static const std::vector<CallSpec> calls = {
      {"BGRA to BGRA, smoothed reduction", 0, FOURCC_BGRA, FOURCC_BGRA, 61, 37, 17, 11, kSmooth},
      {"VUYA to VUYA, enlargement", 0, FOURCC_VUYA, FOURCC_VUYA, 9, 7, 40, 23, kLinear},
      {"BGRA to VUYA", 0, FOURCC_BGRA, FOURCC_VUYA, 33, 20, 33, 20, kLinear},
      {"BGRA to BGR3", 0, FOURCC_BGRA, FOURCC_BGR3, 40, 30, 23, 17, kSmooth},
      {"BGRA to G565", 0, FOURCC_BGRA, FOURCC_G565, 30, 20, 45, 31, kLinear},
      {"BGRA to UYVY, two converters", 0, FOURCC_BGRA, FOURCC_UYVY, 50, 20, 21, 13, kSmooth},
      {"VUYA to G555", 0, FOURCC_VUYA, FOURCC_G555, 20, 20, 20, 20, kPoint},
      {"BGR3 to BGRA, mirrored crop",
       MODE_CROP,
       FOURCC_BGR3,
       FOURCC_BGRA,
       40,
       30,
       25,
       19,
       kLinear,
       true,
       {39 * 256, 29 * 256, 0, 0}},
      {"BGR3 to BGR3, fractional crop",
       MODE_CROP,
       FOURCC_BGR3,
       FOURCC_BGR3,
       40,
       30,
       31,
       22,
       kSmooth,
       true,
       {300, 77, 6000, 5000}},
      {"BGR3 to YUYV, two converters", 0, FOURCC_BGR3, FOURCC_YUYV, 72, 30, 27, 16, kSmooth},
      {"GRAY to GRAY, crop outside the frame",
       MODE_CROP,
       FOURCC_GRAY,
       FOURCC_GRAY,
       30,
       20,
       20,
       20,
       kLinear,
       true,
       {-4000, -3000, 12000, 9000}},
      {"GRAY to BGRA", 0, FOURCC_GRAY, FOURCC_BGRA, 30, 20, 13, 9, kSmooth},
      {"GRAY to BGR3, interlaced", 0, FOURCC_GRAY, FOURCC_BGR3, 30, 21, 19, 15,
       kLinear | FLAG_INTERLACED},
      {"LUT8 to BGRA", 0, FOURCC_LUT8, FOURCC_BGRA, 30, 20, 41, 27, kLinear},
      {"LUT8 to BGR3", 0, FOURCC_LUT8, FOURCC_BGR3, 30, 20, 11, 7, kPoint},
      {"LUT8 to YUYV", 0, FOURCC_LUT8, FOURCC_YUYV, 30, 20, 17, 9, kLinear},
      {"YUYV to YUYV, odd width", 0, FOURCC_YUYV, FOURCC_YUYV, 64, 20, 13, 17, kSmooth},
      {"YUYV to BGR3, two converters", 0, FOURCC_YUYV, FOURCC_BGR3, 30, 20, 44, 25, kLinear},
      {"UYVY to UYVY, interlaced", 0, FOURCC_UYVY, FOURCC_UYVY, 40, 30, 20, 15,
       kLinear | FLAG_INTERLACED},
      {"UYVY to BGRA", 0, FOURCC_UYVY, FOURCC_BGRA, 40, 30, 40, 30, kLinear},
      {"I420 to I420", 0, FOURCC_I420, FOURCC_I420, 40, 30, 22, 14, kSmooth},
      {"I420 to YV12, interlaced", 0, FOURCC_I420, FOURCC_YV12, 40, 30, 30, 20,
       kLinear | FLAG_INTERLACED},
      {"YV12 to I420, copy", 0, FOURCC_YV12, FOURCC_I420, 40, 30, 24, 36, FLAG_COPY},
      {"BGRA over BGRA", MODE_BLEND_OVER, FOURCC_BGRA, FOURCC_BGRA, 30, 20, 20, 15, kLinear},
      {"BGR3 under VUYA", MODE_BLEND_UNDER, FOURCC_BGR3, FOURCC_VUYA, 30, 20, 20, 15, kSmooth},
      {"YUYV over BGRA, two converters", MODE_BLEND_OVER, FOURCC_YUYV, FOURCC_BGRA, 30, 20, 20, 15,
       kLinear},
      {"BGRA to BGRA, copy", 0, FOURCC_BGRA, FOURCC_BGRA, 30, 20, 20, 25, FLAG_COPY},
      {"GRAY to YUYV, copy", 0, FOURCC_GRAY, FOURCC_YUYV, 20, 20, 31, 12, FLAG_COPY},
      {"BGRA to YUYV, caller's sink", MODE_USER_SINK, FOURCC_BGRA, FOURCC_YUYV, 40, 20, 19, 11,
       kSmooth},
      {"BGR3 to BGRA, caller's sink", MODE_USER_SINK, FOURCC_BGR3, FOURCC_BGRA, 40, 20, 19, 11,
       kLinear},
      {"UYVY to G565, caller's sink", MODE_USER_SINK, FOURCC_UYVY, FOURCC_G565, 40, 20, 19, 11,
       kLinear},
      {"I420 to I420, caller's sink", MODE_USER_SINK, FOURCC_I420, FOURCC_I420, 40, 20, 19, 11,
       kLinear},
  };
  return calls;
}

inline bool IsPlanarCode(FourCC f) { return f == FOURCC_I420 || f == FOURCC_YV12; }

// For planar formats this is the size of a luma sample; MakeFrameMemory adds the chroma
// separately.
inline int32_t BytesPerPixel(FourCC f) {
  if (f == FOURCC_BGRA || f == FOURCC_VUYA) return 4;
  if (f == FOURCC_BGR3) return 3;
  if (f == FOURCC_GRAY || f == FOURCC_LUT8 || IsPlanarCode(f)) return 1;
  // Every code not named above counts as two bytes, so a new format of another size needs its own
  // line or its frames get the wrong size.
  return 2;
}

// Frame memory: padded rows, and for planar frames the two chroma planes.
inline std::vector<uint8_t> MakeFrameMemory(FourCC f, int32_t w, int32_t h, int32_t pitch,
                                            uint32_t seed) {
  size_t bytes = static_cast<size_t>(pitch) * h;
  // Each chroma plane has half the pitch and half the rows. A 22 x 14 I420 frame has pitch 30: 420
  // luma bytes plus 2 * 15 * 7 = 210 chroma bytes, 630 in all.
  if (IsPlanarCode(f)) bytes += 2 * static_cast<size_t>(pitch >> 1) * (h >> 1);
  (void)w;
  std::vector<uint8_t> m(bytes);
  // The multiplier is odd, so different seeds give different starting states; unsigned arithmetic
  // wraps by definition, which keeps the bytes the same on every platform.
  uint32_t s = seed * 2654435761u + 1;
  for (auto& b : m) {
    s = s * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after very short
    // cycles.
    b = static_cast<uint8_t>(s >> 24);
  }
  return m;
}

// The 8 extra bytes make rows non-contiguous, so code that confuses pitch with row width shows up:
// 17 BGRA pixels take 68 bytes but the pitch is 76.
inline int32_t PitchOf(FourCC f, int32_t w) { return w * BytesPerPixel(f) + 8; }

struct SinkCapture {
  int32_t bytesPerPixel;
  CallOutput* out;
};

// The row is copied during the call, so the capture doesn't depend on the row buffer afterwards.
inline void CaptureSink(uintptr_t context, void*, const void* row, int32_t pixels) {
  // The context must be the address of a live SinkCapture, as RunSpec sets it up.
  auto* c = reinterpret_cast<SinkCapture*>(context);
  const auto* p = static_cast<const uint8_t*>(row);
  c->out->sink.insert(c->out->sink.end(), p, p + static_cast<size_t>(pixels) * c->bytesPerPixel);
  ++c->out->sinkCalls;
}

// The destination memory a call starts from.
inline std::vector<uint8_t> PristineDestination(const CallSpec& c, size_t index) {
  // The offset of 1000 keeps destination seeds apart from the source seeds, which are the bare
  // index. Comparing this with a call's dst shows which bytes the call changed.
  return MakeFrameMemory(c.dst, c.dw, c.dh, PitchOf(c.dst, c.dw),
                         static_cast<uint32_t>(index) + 1000);
}

// Runs the call into fresh frames (the same contents every time).
inline CallOutput RunSpec(const CallSpec& c, const CallRunner& run, size_t index) {
  // One row of 256 four-byte entries, built once and passed to every call, whether or not its
  // source is LUT8.
  static const std::vector<uint8_t> palette = MakeFrameMemory(FOURCC_BGRA, 256, 1, 1024, 99);
  const int32_t srcPitch = PitchOf(c.src, c.sw), dstPitch = PitchOf(c.dst, c.dw);
  const std::vector<uint8_t> src =
      MakeFrameMemory(c.src, c.sw, c.sh, srcPitch, static_cast<uint32_t>(index));
  CallOutput out;
  // Must be filled before the run: the runner writes straight into this memory, and the blend
  // calls need known contents beneath them.
  out.dst = PristineDestination(c, index);
  SinkCapture capture{BytesPerPixel(c.dst), &out};
  // The sink is passed in every mode, so sink rows arriving in a call without MODE_USER_SINK would
  // be recorded too. It points at locals, so the runner must finish all sink calls before it
  // returns.
  const RowSink sink{CaptureSink, reinterpret_cast<uintptr_t>(&capture)};
  out.result = run(c.mode, c.src, src.data(), srcPitch, c.sw, c.sh, c.dst, out.dst.data(), dstPitch,
                   c.dw, c.dh, palette.data(), c.flags, c.hasCrop ? &c.crop : nullptr, &sink);
  return out;
}

}  // namespace travex_test

#endif
