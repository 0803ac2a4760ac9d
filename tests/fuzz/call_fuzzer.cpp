// Fuzz target: every input is one whole call of an entry, run at every
// processor level the machine has and once more with different padding
// between the rows. Frames sit between guard pages with the bytes between
// their rows poisoned; the source, the palette, the rectangle and the sink
// record are read-only. After each call: a refusal wrote nothing and called
// no sink; the destination's padding is unchanged; with the caller's sink
// the destination is untouched and every sink row lies on a destination row
// with the width of that row; and every run gives the same rows.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/call_input.h"
#include "fuzz/fuzz_entry.h"
#include "fuzz/fuzz_frame.h"
#include "fuzz/fuzz_levels.h"
#include "support/guarded.h"

namespace travex_fuzz {
namespace {

#define FUZZ_CHECK(cond, what)                                                     \
  do {                                                                             \
    if (!(cond)) {                                                                 \
      std::fprintf(stderr, "travex fuzz: %s (%s:%d)\n", what, __FILE__, __LINE__); \
      std::abort();                                                                \
    }                                                                              \
  } while (0)

// A destination row a sink may be handed: its offset from the destination
// base and its width in pixels.
struct SinkRow {
  int64_t offset;
  int32_t pixels;
  bool operator<(const SinkRow& o) const {
    return offset != o.offset ? offset < o.offset : pixels < o.pixels;
  }
};

// The rows of the area a call writes (the common area in copy mode).
std::vector<SinkRow> WrittenRows(const FrameShape& dst, int32_t width, int32_t height) {
  std::vector<SinkRow> rows;
  for (int32_t y = 0; y < height; ++y) rows.push_back({int64_t{dst.pitch} * y, width});
  if (IsPlanar(dst.code)) {
    const int32_t cp = dst.pitch >> 1;
    int64_t plane = int64_t{dst.pitch} * dst.height;
    const int32_t planeRows = dst.height >> 1;
    for (int p = 0; p < 2; ++p, plane += int64_t{cp} * planeRows) {
      for (int32_t y = 0; y < (height >> 1); ++y)
        rows.push_back({plane + int64_t{cp} * y, width >> 1});
    }
  }
  if (!std::is_sorted(rows.begin(), rows.end())) std::sort(rows.begin(), rows.end());
  return rows;
}

struct SinkLog {
  uintptr_t base;
  FourCC code;
  const std::vector<SinkRow>* allowed;
  std::vector<int64_t> calls;  // offset and width of each call
  std::vector<uint8_t> bytes;  // the rows handed over
};

void CheckingSink(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount) {
  SinkLog& log = *reinterpret_cast<SinkLog*>(context);
  const int64_t offset = static_cast<int64_t>(reinterpret_cast<uintptr_t>(dstRow) - log.base);
  const auto it =
      std::lower_bound(log.allowed->begin(), log.allowed->end(), SinkRow{offset, pixelCount});
  FUZZ_CHECK(it != log.allowed->end() && it->offset == offset && it->pixels == pixelCount,
             "sink row is not a destination row of that width");
  log.calls.push_back(offset);
  log.calls.push_back(pixelCount);
  const auto* p = static_cast<const uint8_t*>(srcRow);
  log.bytes.insert(log.bytes.end(), p, p + RowBytes(log.code, pixelCount));
}

// Read-only guarded copy of a small record.
template <class T>
class Sealed {
 public:
  explicit Sealed(const T& value) : block_(sizeof(T)) {
    std::memcpy(block_.data(), &value, sizeof(T));
    block_.SetReadOnly(true);
  }
  const T* get() const { return reinterpret_cast<const T*>(block_.data()); }

 private:
  travex_test::GuardedBlock block_;
};

bool KnownCode(FourCC c) {
  switch (c) {
    case FOURCC_BGRA:
    case FOURCC_VUYA:
    case FOURCC_BGR3:
    case FOURCC_G565:
    case FOURCC_G555:
    case FOURCC_YUYV:
    case FOURCC_UYVY:
    case FOURCC_GRAY:
    case FOURCC_LUT8:
    case FOURCC_I420:
    case FOURCC_YV12:
      return true;
    default:
      return false;
  }
}

struct Outcome {
  int32_t result;
  std::vector<uint8_t> rows;
  std::vector<int64_t> sinkCalls;
  std::vector<uint8_t> sinkBytes;
  bool operator==(const Outcome& o) const {
    return result == o.result && rows == o.rows && sinkCalls == o.sinkCalls &&
           sinkBytes == o.sinkBytes;
  }
};

// What every run of an input shares: the frames' shapes and contents and
// the rows a sink may be handed.
struct Prepared {
  FrameShape srcShape, dstShape;
  FrameImage srcImage, dstImage;
  std::vector<uint8_t> dstRows;  // the destination's rows before the call
  std::vector<SinkRow> allowed;
};

Prepared Prepare(const FuzzCall& c) {
  Prepared p;
  p.srcShape = ShapeOf(c.src);
  p.dstShape = ShapeOf(c.dst);
  p.srcImage = MakeImage(p.srcShape, c.pixelSeed, c.pixelKind);
  p.dstImage = MakeImage(p.dstShape, c.pixelSeed * 2654435761u, c.pixelKind);
  p.dstRows = ImageRows(p.dstImage);
  const bool copy = (c.flags & FLAG_COPY) != 0;
  p.allowed = WrittenRows(
      p.dstShape, copy ? std::min(p.srcShape.width, p.dstShape.width) : p.dstShape.width,
      copy ? std::min(p.srcShape.height, p.dstShape.height) : p.dstShape.height);
  return p;
}

Outcome RunOnce(const FuzzCall& c, const Prepared& p, const Runner& runner, uint8_t pad) {
  const FrameShape& srcShape = p.srcShape;
  const FrameShape& dstShape = p.dstShape;
  const bool touchStart = (c.pixelSeed >> 31) != 0;
  FuzzFrame src(p.srcImage, pad, touchStart);
  src.SetReadOnly();
  FuzzFrame dst(p.dstImage, static_cast<uint8_t>(~pad), !touchStart);
  const std::vector<uint8_t> gapsBefore = dst.Gaps();

  travex_test::GuardedBlock palette(1024);
  uint32_t s = c.pixelSeed | 1;
  for (int i = 0; i < 1024; ++i) palette.data()[i] = static_cast<uint8_t>(NextRandom(s));
  palette.SetReadOnly(true);

  const bool userSink = (c.mode & 0xFF00) == MODE_USER_SINK;
  const bool nullDst = c.nullDst && userSink && c.sink == SinkKind::kChecking;
  uint8_t* dstBase = nullDst ? nullptr : dst.base();
  SinkLog log{reinterpret_cast<uintptr_t>(dstBase), c.dst.code, &p.allowed, {}, {}};
  const Sealed<RowSink> checking(RowSink{CheckingSink, reinterpret_cast<uintptr_t>(&log)});
  const Sealed<RowSink> noFn(RowSink{nullptr, 0});
  const Sealed<CropRect> crop(c.crop);
  const RowSink* sink = c.sink == SinkKind::kChecking ? checking.get()
                        : c.sink == SinkKind::kNullFn ? noFn.get()
                                                      : nullptr;

  Call call{c.entry,
            c.mode,
            c.src.code,
            src.base(),
            srcShape.pitch,
            srcShape.width,
            srcShape.height,
            c.dst.code,
            dstBase,
            dstShape.pitch,
            dstShape.width,
            dstShape.height,
            c.hasPalette ? palette.data() : nullptr,
            c.flags,
            c.hasCrop ? crop.get() : nullptr,
            sink};
  const int32_t result = runner.run(call);

  FUZZ_CHECK(result == 0 || result == 1, "result is neither 0 nor 1");
  const bool knownSrc =
      KnownCode(c.src.code) || (c.entry == Entry::kCodeToBgra && c.src.code == FOURCC_RGB3);
  const bool knownDst =
      KnownCode(c.dst.code) || (c.entry == Entry::kBgraToCode && c.dst.code == FOURCC_RGB3);
  if (!knownSrc || !knownDst) FUZZ_CHECK(result == 0, "a call with an unknown code was served");
  // A sink record whose fn is null means no sink: rows go to the destination.
  const bool sinkOnly = userSink && c.sink == SinkKind::kChecking;
  FUZZ_CHECK(dst.Gaps() == gapsBefore, "the destination's padding changed");
  if (result == 0 || sinkOnly) {
    FUZZ_CHECK(dst.Rows() == p.dstRows, "a refused or sink-only call wrote the destination");
  }
  if (result == 0 || !userSink) FUZZ_CHECK(log.calls.empty(), "the sink was called");
  return {result, nullDst ? std::vector<uint8_t>{} : dst.Rows(), std::move(log.calls),
          std::move(log.bytes)};
}

// The general path resamples every row to the whole working width, which a
// rectangle far outside the frame makes as wide as 65536 samples; it runs
// only where that work is small. The working width is the destination
// width doubled while it fits the rectangle's span.
bool GeneralPathAffordable(const FuzzCall& c, const Prepared& p) {
  const bool crop = c.hasCrop && (c.mode & MODE_CROP) && !(c.flags & FLAG_COPY);
  const int64_t span =
      crop ? (std::llabs(int64_t{c.crop.x0} - c.crop.x1) + 256) >> 8 : p.srcShape.width;
  int64_t width = std::max(p.dstShape.width, 1);
  while (2 * width <= std::min<int64_t>(span, 65536)) width *= 2;
  return width * std::max(p.dstShape.height, 1) <= (int64_t{1} << 15);
}

}  // namespace
}  // namespace travex_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace travex_fuzz;
  const FuzzCall call = DecodeCall(data, size);
  const std::vector<Runner>& runners = Runners();
  const Prepared prepared = Prepare(call);
  const Outcome first = RunOnce(call, prepared, runners[0], 0x5A);
  const bool general = GeneralPathAffordable(call, prepared);
  for (size_t i = 1; i < runners.size(); ++i) {
    if (runners[i].general && !general) continue;
    FUZZ_CHECK(RunOnce(call, prepared, runners[i], 0x5A) == first, runners[i].name);
  }
  FUZZ_CHECK(RunOnce(call, prepared, runners[0], 0xC3) == first, "other padding gave other rows");
  return 0;
}
