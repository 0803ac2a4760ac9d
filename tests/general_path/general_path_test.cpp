// Every shortcut checked against the general path: random whole calls run
// through the engine of each processor level the machine has and through
// the general path (plain rows only, every shortcut off), which must agree
// on the result, on every byte of the destination frame (guard bytes
// included) and on every row handed to a caller's sink.
//
// A fixed seed and a few thousand calls by default; more with
//   travex_general_path_tests --calls=N [--seed=S]
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "api/engine.h"
#include "api/formats.h"
#include "api/routes.h"
#include "support/frame.h"
#include "support/levels.h"
#include "travex.h"

namespace {

using travex::CpuLevel;
using travex::Engine;
using travex_test::Frame;
using Bytes = std::vector<uint8_t>;

long g_calls = 10000;
unsigned long g_seed = 20261224;

bool IsPlanar(FourCC f) { return travex::FindFormat(f)->planar(); }

int32_t BytesPerPixel(FourCC f) { return travex::FindFormat(f)->bytesPerPixel; }

std::string Name(FourCC f) {
  return {static_cast<char>(f), static_cast<char>(f >> 8), static_cast<char>(f >> 16),
          static_cast<char>(f >> 24)};
}

// Every row a sink is handed: where it goes relative to the frame's base,
// its pixel count and its bytes.
struct SinkLog {
  uintptr_t base;
  int32_t bytesPerPixel;
  std::vector<int64_t> places;
  Bytes rows;
};

void LoggingSink(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount) {
  SinkLog* log = reinterpret_cast<SinkLog*>(context);
  log->places.push_back(static_cast<int64_t>(reinterpret_cast<uintptr_t>(dstRow) - log->base));
  log->places.push_back(pixelCount);
  const uint8_t* row = static_cast<const uint8_t*>(srcRow);
  log->rows.insert(log->rows.end(), row,
                   row + static_cast<size_t>(pixelCount) * log->bytesPerPixel);
}

// One random call, described so that a failure can be read and repeated.
struct Call {
  FourCC src = 0, dst = 0;
  int32_t sw = 1, sh = 1, dw = 1, dh = 1;
  int32_t srcPad = 0, dstPad = 0;
  bool srcBottomUp = false, dstBottomUp = false;
  bool nullDst = false;  // every row to the sink, no destination frame
  uint32_t mode = 0, flags = 0;
  bool hasCrop = false;
  CropRect crop{};
  uint32_t contentSeed = 0;

  std::string Describe() const {
    std::ostringstream s;
    s << Name(src) << " " << sw << "x" << sh << " to " << Name(dst) << " " << dw << "x" << dh
      << " mode 0x" << std::hex << mode << " flags 0x" << flags << std::dec;
    if (hasCrop)
      s << " crop (" << crop.x0 << ", " << crop.y0 << ", " << crop.x1 << ", " << crop.y1 << ")";
    s << " pads " << srcPad << "/" << dstPad << (srcBottomUp ? " src bottom-up" : "")
      << (dstBottomUp ? " dst bottom-up" : "") << (nullDst ? " null dst" : "") << " content "
      << contentSeed;
    return s.str();
  }
};

class CallMaker {
 public:
  explicit CallMaker(unsigned long seed) : rng_(seed) {}

  Call Next() {
    Call c;
    const travex::Route& route = travex::kRoutes[Pick(static_cast<int>(travex::kRouteCount))];
    c.src = route.src;
    c.dst = route.dst;
    c.sw = Size(Chance(8) ? 700 : 48);
    c.sh = Size(12);
    // Ratios that hit the shortcuts often: equal sizes, halves and doubles.
    switch (Pick(6)) {
      case 0:
        c.dw = c.sw;
        break;
      case 1:
        c.dw = std::max(1, c.sw >> (1 + Pick(4)));
        break;
      case 2:
        c.dw = std::min(2 * c.sw, 200);
        break;
      default:
        c.dw = Size(c.sw > 64 ? 90 : 40);
    }
    c.dh = Chance(3) ? c.sh : Size(12);
    if (Chance(6)) c.dh = std::min(2 * c.sh + Pick(2), 24);
    c.srcPad = Pick(10);
    c.dstPad = Pick(10);
    c.srcBottomUp = !IsPlanar(c.src) && Chance(4);
    c.dstBottomUp = !IsPlanar(c.dst) && Chance(4);

    const uint32_t filters[] = {FILTER_POINT, FILTER_SMOOTH, FILTER_LINEAR,
                                FILTER_LINEAR + 1 + static_cast<uint32_t>(Pick(13))};
    c.flags = filters[Pick(4)] | TRAVEX_ALIGN_H(Pick(4)) | TRAVEX_ALIGN_V(Pick(4));
    if (Chance(5)) c.flags |= FLAG_INTERLACED;
    if (Chance(10)) c.flags |= FLAG_COPY;

    switch (Pick(8)) {
      case 0:
        c.mode = MODE_BLEND_OVER;
        break;
      case 1:
        c.mode = MODE_BLEND_UNDER;
        break;
      case 2:
      case 3:
        c.mode = MODE_USER_SINK;
        break;
      default:
        c.mode = 0;
    }
    if (!Chance(4)) {
      c.mode |= MODE_CROP;
      c.hasCrop = true;
      c.crop = MakeCrop(c);
    }
    c.contentSeed = static_cast<uint32_t>(rng_());
    c.nullDst = (c.mode & 0xFF00) == MODE_USER_SINK && Chance(3);
    return c;
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  bool Chance(int oneIn) { return Pick(oneIn) == 0; }
  // Sizes from 1, small ones (1, 2, 3, 7) often.
  int32_t Size(int32_t max) {
    if (Chance(4)) {
      const int32_t small[] = {1, 2, 3, 4, 5, 7};
      return small[Pick(6)];
    }
    return 1 + Pick(max);
  }

  // An axis span of count outputs over a source of n samples, in 1/256.
  void Span(int32_t n, int32_t count, int32_t* a, int32_t* b) {
    // Spans far beyond the frame make the general path resample rows of
    // up to 65536 samples; one span in eight is one of them.
    static constexpr int kNearFrame[] = {0, 1, 2, 3, 4, 9, 10};
    const int kind = Chance(8) ? 5 + Pick(4) : kNearFrame[Pick(7)];
    switch (kind) {
      case 9:
      case 10: {  // whole-pixel ends, k steps of one pixel per output (or
                  // about that): tables of whole samples, clamped or not
        const int32_t start = Pick(n + 2) - 1;
        const int32_t k = 1 + Pick(4);
        const int32_t lengths[] = {k * (count - 1), k * count - 1, k * count};
        *a = start * 256;
        *b = (start + lengths[Pick(3)]) * 256;
        if (Chance(3)) std::swap(*a, *b);
        break;
      }
      case 0: {  // one to one, inside the frame or crossing its edges
        const int32_t start = Pick(n + 4) - 2;
        *a = start * 256;
        *b = (start + count - 1) * 256;
        break;
      }
      case 1: {  // one to one, mirrored
        const int32_t start = Pick(n + 4) - 2;
        *a = (start + count - 1) * 256;
        *b = start * 256;
        break;
      }
      case 2:  // fractional, anywhere near the frame, either direction
        *a = Pick((n + 4) * 256) - 2 * 256;
        *b = Pick((n + 4) * 256) - 2 * 256;
        break;
      case 3:  // the whole frame, mirrored
        *a = (n - 1) * 256;
        *b = 0;
        break;
      case 4:  // reaching well outside
        *a = -Pick(4 * n * 256);
        *b = (n + Pick(4 * n)) * 256 + Pick(256);
        break;
      case 5:  // far outside on one side, a few pixels wide
        *a = (Chance(2) ? -1 : 1) * (1 << (16 + Pick(14)));
        *b = *a + Pick(8 * 256);
        break;
      case 6:  // far outside on both sides, the frame a small part of it
        *a = -(1 << (12 + Pick(19)));
        *b = n * 256 + (1 << (12 + Pick(19)));
        if (Chance(2)) std::swap(*a, *b);
        break;
      case 7:  // from the frame to a 32-bit limit
        *a = Pick(n * 256);
        *b = Chance(2) ? INT32_MAX - Pick(256) : INT32_MIN + Pick(256);
        if (Chance(2)) std::swap(*a, *b);
        break;
      default:  // the 32-bit limits
        *a = INT32_MIN + Pick(256);
        *b = INT32_MAX - Pick(256);
        if (Chance(2)) std::swap(*a, *b);
    }
  }

  CropRect MakeCrop(const Call& c) {
    CropRect r{};
    Span(c.sw, c.dw, &r.x0, &r.x1);
    Span(c.sh, c.dh, &r.y0, &r.y1);
    return r;
  }

  std::mt19937 rng_;
};

// Frame memory for a format: packed rows with padding, or a planar frame's
// three planes (luma rows of an even pitch, then the two chroma planes).
Frame MakeFrame(FourCC f, int32_t w, int32_t h, int32_t pad, bool bottomUp) {
  if (IsPlanar(f)) {
    const int32_t pitch = (w + pad + 1) & ~1;
    return Frame(pitch, h + (h >> 1), 0);
  }
  return Frame(w * BytesPerPixel(f), h, pad, bottomUp);
}

struct Outcome {
  int32_t result;
  Bytes memory;
  bool guardsIntact;
  SinkLog log;
};

// Runs c on engine into dst, whose rows are filled afresh first; a frame
// whose guards are intact after a run is as good as new for the next one.
Outcome RunOn(const Engine& engine, const Call& c, const Frame& src, Frame& dst,
              const Bytes& palette) {
  dst.FillRandom(c.contentSeed + 1);  // what blending lays rows over or under
  Outcome o{};
  uint8_t* frame = c.nullDst ? nullptr : dst.data();
  o.log.base = reinterpret_cast<uintptr_t>(frame);
  o.log.bytesPerPixel = BytesPerPixel(c.dst);
  const RowSink sink{LoggingSink, reinterpret_cast<uintptr_t>(&o.log)};
  o.result = travex::RunCall(engine, c.mode, c.src, src.data(), src.pitch(), c.sw, c.sh, c.dst,
                             frame, dst.pitch(), c.dw, c.dh, palette.data(), c.flags,
                             c.hasCrop ? &c.crop : nullptr, &sink);
  o.memory = dst.Memory();
  o.guardsIntact = dst.GuardsIntact();
  return o;
}

// The general path and the engine of every level the machine runs.
class GeneralPath : public ::testing::Test {
 protected:
  GeneralPath() : general_(travex::MakeEngine(travex::kCpuScalar, /*generalPath=*/true)) {
    levels_ = travex_test::MachineLevels();
    for (CpuLevel level : levels_) {
      shipped_.push_back(travex::MakeEngine(level));
      // Destinations from a few rows up stream where the call only writes
      // them; smaller ones do not.
      shipped_.back().streamFrom = 4096;
    }
  }

  // Runs c through every engine; true when it is served. Stops the test at
  // the first difference, naming the call.
  bool Check(const Call& c, const std::string& label) {
    Frame src = MakeFrame(c.src, c.sw, c.sh, c.srcPad, c.srcBottomUp);
    src.FillRandom(c.contentSeed);
    Bytes palette(1024);
    for (size_t k = 0; k < palette.size(); ++k) {
      palette[k] = static_cast<uint8_t>(k * 37 + c.contentSeed);
    }
    Frame dst = MakeFrame(c.dst, c.dw, c.dh, c.dstPad, c.dstBottomUp);
    const Outcome want = RunOn(general_, c, src, dst, palette);
    EXPECT_TRUE(want.guardsIntact) << label << " general path: " << c.Describe();
    for (size_t i = 0; i < shipped_.size() && want.guardsIntact; ++i) {
      const Outcome got = RunOn(shipped_[i], c, src, dst, palette);
      const std::string where =
          label + " level " + std::to_string(levels_[i]) + ": " + c.Describe();
      EXPECT_EQ(got.result, want.result) << where;
      EXPECT_EQ(got.log.places, want.log.places) << where;
      EXPECT_TRUE(got.log.rows == want.log.rows) << "sink rows differ, " << where;
      EXPECT_TRUE(got.memory == want.memory) << "destination differs, " << where;
      EXPECT_TRUE(got.guardsIntact) << "a write outside the rows, " << where;
      if (HasFailure()) return false;
    }
    return want.result != 0;
  }

  Engine general_;
  std::vector<CpuLevel> levels_;
  std::vector<Engine> shipped_;
};

TEST_F(GeneralPath, RandomCallsAtEveryLevel) {
  // Calls that once differed, then the random ones.
  std::vector<Call> known(1);
  known[0].src = FOURCC_BGR3;  // a smoothed row whose run was read unsmoothed
  known[0].dst = FOURCC_YUYV;
  known[0].sw = 4;
  known[0].dw = 2;
  known[0].mode = MODE_USER_SINK | MODE_CROP;
  known[0].flags = FILTER_SMOOTH | TRAVEX_ALIGN_H(ALIGN_CORNERS) | TRAVEX_ALIGN_V(ALIGN_START);
  known[0].hasCrop = true;
  known[0].crop = {567, 0, 1134, 0};
  known[0].contentSeed = 1376058411;
  // Reductions by two on both axes (the rows of each pair averaged as
  // they are built), with rows of 8 to 16 pixels and longer ones.
  const struct {
    FourCC src, dst;
    int32_t sw, sh, dw, dh;
    uint32_t mode, flags;
  } halved[] = {
      {FOURCC_BGRA, FOURCC_BGRA, 16, 16, 8, 8, 0, FILTER_LINEAR},
      // Every pair of the frame in one call: rows of 6, 12 and 40 pixels.
      {FOURCC_BGRA, FOURCC_BGRA, 6, 4, 3, 2, 0, FILTER_LINEAR},
      {FOURCC_BGRA, FOURCC_BGRA, 12, 6, 6, 3, 0, FILTER_LINEAR},
      {FOURCC_VUYA, FOURCC_VUYA, 40, 10, 20, 5, 0, FILTER_LINEAR},
      {FOURCC_BGRA, FOURCC_YUYV, 13, 11, 6, 5, MODE_USER_SINK, FILTER_LINEAR},
      {FOURCC_BGRA, FOURCC_BGRA, 18, 14, 9, 7, MODE_BLEND_OVER, FILTER_SMOOTH},
      {FOURCC_BGR3, FOURCC_BGRA, 40, 8, 20, 4, 0, FILTER_LINEAR},
      {FOURCC_YUYV, FOURCC_YUYV, 36, 12, 9, 6, 0, FILTER_LINEAR | FLAG_INTERLACED},
      {FOURCC_GRAY, FOURCC_BGRA, 300, 20, 75, 10, 0, FILTER_SMOOTH},
      {FOURCC_BGR3, FOURCC_YUYV, 720, 8, 352, 4, 0, FILTER_SMOOTH},
      {FOURCC_BGR3, FOURCC_BGR3, 720, 6, 704, 3, 0, FILTER_LINEAR},
      {FOURCC_BGR3, FOURCC_BGR3, 300, 10, 150, 5, 0, FILTER_LINEAR},
      {FOURCC_BGR3, FOURCC_BGRA, 250, 6, 100, 3, MODE_USER_SINK, FILTER_LINEAR},
      {FOURCC_BGR3, FOURCC_BGR3, 70, 4, 30, 2, 0, FILTER_LINEAR | FLAG_INTERLACED},
      {FOURCC_BGRA, FOURCC_BGRA, 300, 20, 150, 10, 0, FILTER_LINEAR},
      {FOURCC_BGRA, FOURCC_BGRA, 260, 8, 130, 4, 0, FILTER_LINEAR},
      {FOURCC_BGRA, FOURCC_BGRA, 302, 16, 151, 8, 0, FILTER_LINEAR},
      // Reductions by four and more across, each row halved twice in one
      // pass with the other of its pair: straight from the source, and
      // after the rows are built (resampled, smoothed or not), with every
      // count of outputs the last steps of a row can be left.
      {FOURCC_BGRA, FOURCC_BGRA, 1920, 4, 480, 2, 0, FILTER_SMOOTH},
      {FOURCC_BGRA, FOURCC_BGRA, 1920, 12, 320, 2, 0, FILTER_SMOOTH},
      {FOURCC_BGRA, FOURCC_BGRA, 700, 8, 100, 4, MODE_USER_SINK, FILTER_LINEAR},
      {FOURCC_BGRA, FOURCC_BGRA, 110, 4, 18, 2, 0, FILTER_LINEAR},
      {FOURCC_BGRA, FOURCC_BGRA, 150, 4, 21, 2, 0, FILTER_SMOOTH},
      {FOURCC_BGRA, FOURCC_BGRA, 170, 4, 25, 2, 0, FILTER_SMOOTH},
  };
  for (const auto& h : halved) {
    Call c;
    c.src = h.src;
    c.dst = h.dst;
    c.sw = h.sw;
    c.sh = h.sh;
    c.dw = h.dw;
    c.dh = h.dh;
    c.mode = h.mode;
    c.flags = h.flags;
    c.contentSeed = static_cast<uint32_t>(known.size());
    known.push_back(c);
  }
  // Destination rows off a pixel boundary, streamed and not.
  known.back().dstPad = 3;
  known[known.size() - 2].dstPad = 3;
  // The same, mirrored down the frame.
  known.push_back(known[1]);
  known.back().mode = MODE_CROP;
  known.back().hasCrop = true;
  known.back().crop = {0, 15 * 256, 15 * 256, 0};
  CallMaker maker(g_seed);
  long served = 0;
  const long total = static_cast<long>(known.size()) + g_calls;
  for (long i = 0; i < total && !HasFailure(); ++i) {
    const Call c = i < static_cast<long>(known.size()) ? known[i] : maker.Next();
    served += Check(c, "call " + std::to_string(i));
  }
  // Nearly every call is served; the rest are the refusals of degenerate
  // frames (4:2:2 sources of one pixel, fields without rows).
  EXPECT_GT(served, total * 3 / 4);
}

// Every small span on one axis of a small frame: whole and half-pixel ends
// from outside the frame on one side to outside it on the other, forwards
// and mirrored, under every filter and alignment. Here the tables clamp at
// the edges, where whole samples and runs of the source appear that no
// wide frame has. The pairs of formats take turns.
TEST_F(GeneralPath, SmallSpansAtTheFrameEdges) {
  long n = 0;
  for (int axis = 0; axis < 2 && !HasFailure(); ++axis) {
    for (int32_t size = 1; size <= 6; ++size) {
      for (int32_t count = 1; count <= 4; ++count) {
        for (int32_t a = -2; a <= 2 * size + 1; ++a) {
          for (int32_t b = -2; b <= 2 * size + 1; ++b) {
            for (uint32_t filter : {FILTER_POINT, FILTER_SMOOTH, FILTER_LINEAR}) {
              const travex::Route& route = travex::kRoutes[n % travex::kRouteCount];
              Call c;
              c.src = route.src;
              c.dst = route.dst;
              const uint32_t align = static_cast<uint32_t>(n / 7) % 4;
              c.sw = axis == 0 ? size : 3;
              c.sh = axis == 0 ? 3 : size;
              c.dw = axis == 0 ? count : 4;
              c.dh = axis == 0 ? 4 : count;
              c.flags = filter | TRAVEX_ALIGN_H(align) | TRAVEX_ALIGN_V(3 - align);
              c.mode = MODE_CROP | (n % 3 == 0 ? MODE_USER_SINK : 0);
              c.hasCrop = true;
              // Ends in half pixels; the other axis scaled by a whole ratio.
              const int32_t x0 = a * 128, x1 = b * 128;
              c.crop = axis == 0 ? CropRect{x0, 0, x1, 768} : CropRect{0, x0, 768, x1};
              c.contentSeed = static_cast<uint32_t>(n);
              Check(c, "sweep " + std::to_string(n));
              if (HasFailure()) return;
              ++n;
            }
          }
        }
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--calls=", 8) == 0) {
      g_calls = std::strtol(argv[i] + 8, nullptr, 10);
    } else if (std::strncmp(argv[i], "--seed=", 7) == 0) {
      g_seed = std::strtoul(argv[i] + 7, nullptr, 10);
    } else {
      std::fprintf(stderr, "unknown option %s (use --calls=N, --seed=S)\n", argv[i]);
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
