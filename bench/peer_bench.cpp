// The shared workloads (workloads.h) done by libyuv and libswscale, as a
// speed reference for travex_bench: <workload>/<library>_<method>. Each
// library is compiled in where its development package is installed.
#include <cstdint>
#include <string>
#include <vector>

#include "workloads.h"

#if PEER_LIBYUV
#include <libyuv.h>
#endif
#if PEER_SWSCALE
extern "C" {
#include <libswscale/swscale.h>
}
#endif

namespace {

using bench::Noise;

// The hot flag here only picks the unit of the report. Whether caches are evicted is decided
// inside fn by its own Hot argument, so a hot workload has to set both, as T1 does.
void Register(const std::string& name, void (*fn)(benchmark::State&), bool hot = false) {
  benchmark::RegisterBenchmark(name.c_str(), fn)
      ->Unit(hot ? benchmark::kNanosecond : benchmark::kMicrosecond);
}

// Runs body through the shared hot or cold loop, then reports throughput by the bytes of the
// source frame. The output size does not enter, so W1 counts 1920 * 1080 * 4 = 8294400 bytes per
// iteration however small its result is.
template <class Body>
void Time(benchmark::State& state, size_t sourceBytes, bool hot, Body body) {
  if (hot) {
    bench::TimeHot(state, body);
  } else {
    bench::TimeCold(state, body);
  }
  // This has to follow the loop, because the iteration count is read as the multiplier.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sourceBytes));
}

#if PEER_LIBYUV
// Sizes, filter and hotness are template arguments because Register takes a plain function
// pointer, which can carry no captured values.
template <int SW, int SH, int DW, int DH, libyuv::FilterMode F, bool Hot = false>
void YuvArgbScale(benchmark::State& state) {
  const auto src = Noise(size_t{SW} * SH * 4);
  std::vector<uint8_t> dst(size_t{DW} * DH * 4);
  Time(state, src.size(), Hot,
       [&] { libyuv::ARGBScale(src.data(), SW * 4, SW, SH, dst.data(), DW * 4, DW, DH, F); });
}

void YuvI420(benchmark::State& state) {
  const int sw = 1920, sh = 1080, dw = 1280, dh = 720;
  // One full luma plane and two quarter-size chroma planes take 3/2 bytes per pixel: 2073600 + 2 *
  // 518400 = 3110400 for the source.
  const auto src = Noise(size_t{sw} * sh * 3 / 2);
  std::vector<uint8_t> dst(size_t{dw} * dh * 3 / 2);
  // The planes lie back to back as Y, U, V with no padding. Halving the sides without rounding is
  // exact only because all four dimensions are even.
  const uint8_t* su = src.data() + sw * sh;
  const uint8_t* sv = su + (sw / 2) * (sh / 2);
  uint8_t* du = dst.data() + dw * dh;
  uint8_t* dv = du + (dw / 2) * (dh / 2);
  Time(state, src.size(), false, [&] {
    libyuv::I420Scale(src.data(), sw, su, sw / 2, sv, sw / 2, sw, sh, dst.data(), dw, du, dw / 2,
                      dv, dw / 2, dw, dh, libyuv::kFilterBilinear);
  });
}

// BGR3 -> BGRA, box reduction, BGRA -> YUYV: libyuv has no one call for it.
void YuvW4(benchmark::State& state) {
  const int sw = 720, sh = 576, dw = 352, dh = 288;
  const auto src = Noise(size_t{sw} * sh * 3);
  // Both intermediate frames are allocated before timing starts, so the figure holds the three
  // passes and their memory traffic but no allocation.
  std::vector<uint8_t> wide(size_t{sw} * sh * 4), small(size_t{dw} * dh * 4),
      dst(size_t{dw} * dh * 2);
  Time(state, src.size(), false, [&] {
    // libyuv names formats by the little-endian word, so its RGB24 is B, G, R in memory and its
    // ARGB is B, G, R, A, matching BGR3 and BGRA.
    libyuv::RGB24ToARGB(src.data(), sw * 3, wide.data(), sw * 4, sw, sh);
    libyuv::ARGBScale(wide.data(), sw * 4, sw, sh, small.data(), dw * 4, dw, dh,
                      libyuv::kFilterBox);
    libyuv::ARGBToYUY2(small.data(), dw * 4, dst.data(), dw * 2, dw, dh);
  });
}

void YuvW5(benchmark::State& state) {
  const int w = 1920, h = 1080;
  const auto src = Noise(size_t{w} * h * 2);
  std::vector<uint8_t> dst(size_t{w} * h * 4);
  Time(state, src.size(), false,
       [&] { libyuv::YUY2ToARGB(src.data(), w * 2, dst.data(), w * 4, w, h); });
}

void YuvW6(benchmark::State& state) {
  const int w = 1920, h = 1080;
  const auto src = Noise(size_t{w} * h * 4);
  std::vector<uint8_t> dst(size_t{w} * h * 2);
  Time(state, src.size(), false,
       [&] { libyuv::ARGBToYUY2(src.data(), w * 4, dst.data(), w * 2, w, h); });
}

void YuvW7(benchmark::State& state) {
  const int sw = 640, sh = 480, dw = 1920, dh = 1440;
  const auto src = Noise(size_t{sw} * sh);
  std::vector<uint8_t> dst(size_t{dw} * dh);
  Time(state, src.size(), false, [&] {
    libyuv::ScalePlane(src.data(), sw, sw, sh, dst.data(), dw, dw, dh, libyuv::kFilterBilinear);
  });
}

void YuvW8(benchmark::State& state) {
  const int w = 1920, h = 1080;
  const auto src = Noise(size_t{w} * h * 4);
  std::vector<uint8_t> dst(size_t{w} * h * 2);
  Time(state, src.size(), false,
       [&] { libyuv::ARGBToRGB565(src.data(), w * 4, dst.data(), w * 2, w, h); });
}

void YuvW9(benchmark::State& state) {
  const int w = 1920, h = 1080;
  // Different seeds keep the two frames from being equal, so the blend mixes unrelated pixels.
  const auto src = Noise(size_t{w} * h * 4, 1);
  auto dst = Noise(size_t{w} * h * 4, 2);
  // The destination is both background and output, so each iteration after the first blends onto
  // the result of the one before.
  Time(state, src.size(), false,
       [&] { libyuv::ARGBBlend(src.data(), w * 4, dst.data(), w * 4, dst.data(), w * 4, w, h); });
}
#endif

#if PEER_SWSCALE
// A tightly packed frame as libswscale wants it described: Size gives the buffer to allocate and
// Describe splits that buffer into planes.
struct Plane {
  AVPixelFormat format;
  int width, height;
  int bytes;  // of the first plane
  bool planar;
  size_t Size() const {
    const size_t plane = size_t(width) * bytes * height;
    // The 3/2 factor is for 4:2:0 with one byte per sample, so planar goes with bytes equal to 1
    // and even sides.
    return planar ? plane * 3 / 2 : plane;
  }
  // Fills all four entries of each array, with null and zero for planes the format lacks. For
  // 1280x720 planar, U starts at 921600 and V at 921600 + 230400 = 1152000.
  void Describe(uint8_t* base, uint8_t* data[4], int stride[4]) const {
    data[0] = base;
    stride[0] = width * bytes;
    data[1] = data[2] = data[3] = nullptr;
    stride[1] = stride[2] = stride[3] = 0;
    if (planar) {
      data[1] = base + size_t(width) * height;
      data[2] = data[1] + size_t(width / 2) * (height / 2);
      stride[1] = stride[2] = width / 2;
    }
  }
};

template <AVPixelFormat SF, int SW, int SH, int SB, bool SP, AVPixelFormat DF, int DW, int DH,
          int DB, bool DP, int Flags, bool Hot = false>
void Sws(benchmark::State& state) {
  const Plane in{SF, SW, SH, SB, SP}, out{DF, DW, DH, DB, DP};
  // Not const, since Describe takes a writable base pointer for source and destination alike.
  auto src = Noise(in.Size());
  std::vector<uint8_t> dst(out.Size());
  // The context is made once, outside the timed loop, so its table setup is not part of the
  // figure. It is owned here and freed after the loop.
  SwsContext* ctx = sws_getContext(SW, SH, SF, DW, DH, DF, Flags, nullptr, nullptr, nullptr);
  // No context exists yet to free, so returning at once leaks nothing.
  if (!ctx) {
    state.SkipWithError("no context");
    return;
  }
  uint8_t* sp[4];
  uint8_t* dp[4];
  int ss[4], ds[4];
  in.Describe(src.data(), sp, ss);
  out.Describe(dst.data(), dp, ds);
  // Starting at row 0 with SH rows hands over the whole picture as a single slice.
  Time(state, src.size(), Hot, [&] { sws_scale(ctx, sp, ss, 0, SH, dp, ds); });
  sws_freeContext(ctx);
}

constexpr AVPixelFormat kBgra = AV_PIX_FMT_BGRA;
#endif

// The lambda runs while this constant is initialised at program start, which is what registers the
// benchmarks; the returned 0 carries no meaning.
const int kRegistered = [] {
#if PEER_LIBYUV
  using libyuv::kFilterBilinear;
  using libyuv::kFilterBox;
  Register("W1/libyuv_bilinear", YuvArgbScale<1920, 1080, 1280, 720, kFilterBilinear>);
  Register("W2/libyuv_box", YuvArgbScale<1920, 1080, 480, 270, kFilterBox>);
  Register("W2/libyuv_bilinear", YuvArgbScale<1920, 1080, 480, 270, kFilterBilinear>);
  Register("W3/libyuv_bilinear", YuvI420);
  Register("W4/libyuv_box", YuvW4);
  Register("W5/libyuv", YuvW5);
  Register("W6/libyuv", YuvW6);
  Register("W7/libyuv_bilinear", YuvW7);
  Register("W8/libyuv", YuvW8);
  Register("W9/libyuv_premultiplied", YuvW9);
  Register("W10/libyuv_bilinear", YuvArgbScale<3840, 2160, 1920, 1080, kFilterBilinear>);
  // The first true makes the body run hot, the second makes the report use nanoseconds.
  Register("T1/libyuv_bilinear", YuvArgbScale<16, 16, 8, 8, kFilterBilinear, true>, true);
  Register("S360/libyuv_bilinear", YuvArgbScale<640, 360, 320, 180, kFilterBilinear>);
  Register("S1080/libyuv_bilinear", YuvArgbScale<1920, 1080, 960, 540, kFilterBilinear>);
  Register("S2160/libyuv_bilinear", YuvArgbScale<3840, 2160, 1920, 1080, kFilterBilinear>);
  Register("S4320/libyuv_bilinear", YuvArgbScale<7680, 4320, 3840, 2160, kFilterBilinear>);
#endif
#if PEER_SWSCALE
  constexpr int kBil = SWS_BILINEAR, kArea = SWS_AREA;
  Register("W1/swscale_bilinear",
           Sws<kBgra, 1920, 1080, 4, false, kBgra, 1280, 720, 4, false, kBil>);
  Register("W2/swscale_area", Sws<kBgra, 1920, 1080, 4, false, kBgra, 480, 270, 4, false, kArea>);
  Register(
      "W3/swscale_bilinear",
      Sws<AV_PIX_FMT_YUV420P, 1920, 1080, 1, true, AV_PIX_FMT_YUV420P, 1280, 720, 1, true, kBil>);
  Register(
      "W4/swscale_area",
      Sws<AV_PIX_FMT_BGR24, 720, 576, 3, false, AV_PIX_FMT_YUYV422, 352, 288, 2, false, kArea>);
  // Source and destination sizes are equal here, so the work is format conversion, though a scaler
  // flag is still passed.
  Register("W5/swscale",
           Sws<AV_PIX_FMT_YUYV422, 1920, 1080, 2, false, kBgra, 1920, 1080, 4, false, kBil>);
  Register("W6/swscale",
           Sws<kBgra, 1920, 1080, 4, false, AV_PIX_FMT_YUYV422, 1920, 1080, 2, false, kBil>);
  Register("W7/swscale_bilinear",
           Sws<AV_PIX_FMT_GRAY8, 640, 480, 1, false, AV_PIX_FMT_GRAY8, 1920, 1440, 1, false, kBil>);
  Register("W8/swscale",
           Sws<kBgra, 1920, 1080, 4, false, AV_PIX_FMT_RGB565LE, 1920, 1080, 2, false, kBil>);
  Register("W10/swscale_bilinear",
           Sws<kBgra, 3840, 2160, 4, false, kBgra, 1920, 1080, 4, false, kBil>);
  Register("T1/swscale_bilinear", Sws<kBgra, 16, 16, 4, false, kBgra, 8, 8, 4, false, kBil, true>,
           true);
  Register("S1080/swscale_bilinear",
           Sws<kBgra, 1920, 1080, 4, false, kBgra, 960, 540, 4, false, kBil>);
#endif
  return 0;
}();

}  // namespace
