// The C++ interface against the C entry it wraps: the same bytes for the
// same call, every option in the right bit, and a refusal reason for
// exactly the calls the library refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "travex.hpp"

namespace {

using travex::Format;
using travex::Status;
using Bytes = std::vector<uint8_t>;

// The last two entries, RGB3 and an arbitrary code, are there so that refused formats are tried as
// source and as destination too.
const Format kFormats[] = {Format::BGRA,       Format::VUYA, Format::BGR3,
                           Format::G565,       Format::G555, Format::YUYV,
                           Format::UYVY,       Format::GRAY, Format::LUT8,
                           Format::I420,       Format::YV12, Format{TRAVEX_FOURCC_RGB3},
                           Format{0x12345678u}};

// A fixed seed gives the same bytes on every run, so a failure can be repeated. Each byte is the
// low 8 bits of one generator draw.
Bytes Random(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<uint8_t>(rng());
  return b;
}

// Room for any frame of up to 8 x 8 pixels.
constexpr size_t kRoom = 8 * 8 * 4 * 2;

// Takes the tightest pitch for each side from MinPitch, just as In and Out do, so the C call and
// the wrapped call describe identical frames. The tests treat a return of 1 as success.
int32_t CallC(uint32_t mode, Format sf, const void* src, int32_t sw, int32_t sh, Format df,
              void* dst, int32_t dw, int32_t dh, const void* palette, uint32_t flags,
              const TravexCropRect* crop = nullptr, const TravexRowSink* sink = nullptr) {
  const int32_t sp = static_cast<int32_t>(travex::MinPitch(sf, sw));
  const int32_t dp = static_cast<int32_t>(travex::MinPitch(df, dw));
  return Travex(mode, static_cast<TravexFourCC>(sf), src, sp, sw, sh, static_cast<TravexFourCC>(df),
                dst, dp, dw, dh, palette, flags, crop, sink);
}

// The frame only points into b, so the vector must outlive it and must not be resized meanwhile.
// The size is not checked against the vector here; kRoom has to cover every frame that is really
// converted.
travex::ConstFrame In(Format f, const Bytes& b, int32_t w, int32_t h) {
  return {f, b.data(), static_cast<int32_t>(travex::MinPitch(f, w)), w, h};
}
// Takes a non-const vector because the conversion writes through the pointer.
travex::Frame Out(Format f, Bytes& b, int32_t w, int32_t h) {
  return {f, b.data(), static_cast<int32_t>(travex::MinPitch(f, w)), w, h};
}

TEST(CppInterface, ServesExactlyThePairsTheLibraryServes) {
  const Bytes src = Random(kRoom, 1), palette = Random(1024, 2);
  Bytes dst(kRoom);
  for (Format s : kFormats) {
    for (Format d : kFormats) {
      // The 4 x 4 size and the palette are the same for every pair, so a refusal can be put down
      // to the pair of formats and not to a bad size or a missing palette.
      const bool served =
          CallC(0, s, src.data(), 4, 4, d, dst.data(), 4, 4, palette.data(), 0) == 1;
      // Serves() answers from the formats alone, and here it is held against what the C call
      // really did.
      EXPECT_EQ(travex::Serves(s, d), served)
          << std::hex << static_cast<uint32_t>(s) << " to " << static_cast<uint32_t>(d);
      // The wrapper must agree as well, and must name the pair as the reason when it refuses.
      const travex::Result r = travex::Convert(In(s, src, 4, 4), Out(d, dst, 4, 4),
                                               travex::Options().SetPalette(palette.data()));
      EXPECT_EQ(r.status, served ? Status::Done : Status::PairNotServed);
    }
  }
}

// Check() names a reason for exactly the sizes the library refuses: one
// pair per kernel family and both planar orders, every size from 1 to 3
// and 5 on either side, progressive and interlaced, scaled and copied.
TEST(CppInterface, CheckRefusesExactlyWhatTheLibraryRefuses) {
  const Format pairs[][2] = {{Format::BGRA, Format::BGRA}, {Format::BGR3, Format::YUYV},
                             {Format::YUYV, Format::BGRA}, {Format::UYVY, Format::UYVY},
                             {Format::GRAY, Format::GRAY}, {Format::LUT8, Format::G565},
                             {Format::I420, Format::YV12}, {Format::YV12, Format::YV12}};
  // Odd sizes and sizes of one or two rows are where subsampled and interlaced frames run short of
  // samples. Four sizes for each of the four dimensions make 256 combinations per pair and option
  // set.
  const int32_t sizes[] = {1, 2, 3, 5};
  const Bytes src = Random(kRoom, 3), palette = Random(1024, 4);
  Bytes dst(kRoom);
  for (const auto& p : pairs) {
    for (bool interlaced : {false, true}) {
      for (bool copy : {false, true}) {
        // The C call below takes its flags from this same object, so both sides see identical
        // settings.
        const auto options =
            travex::Options().SetInterlaced(interlaced).SetCopy(copy).SetPalette(palette.data());
        for (int32_t sw : sizes)
          for (int32_t sh : sizes)
            for (int32_t dw : sizes)
              for (int32_t dh : sizes) {
                // The C library really converts here, while Check() only predicts the outcome, so
                // the prediction is tested against the result.
                const bool done = CallC(0, p[0], src.data(), sw, sh, p[1], dst.data(), dw, dh,
                                        palette.data(), options.Flags()) == 1;
                const Status s =
                    travex::Check(In(p[0], src, sw, sh), Out(p[1], dst, dw, dh), options);
                ASSERT_EQ(s == Status::Done, done)
                    << std::hex << static_cast<uint32_t>(p[0]) << std::dec << " " << sw << "x" << sh
                    << " to " << dw << "x" << dh << " interlaced " << interlaced << " copy "
                    << copy;
                // Every pair in the list is served, the palette is present, no pointer is null and
                // no crop is set, which leaves size as the only possible reason.
                if (!done) {
                  ASSERT_EQ(s, Status::SizeOutOfRange);
                }
              }
      }
    }
  }
}

TEST(CppInterface, RefusalsSayWhyAndWriteNothing) {
  const Bytes src = Random(kRoom, 5);
  Bytes dst(kRoom, 0xEE);
  // Kept to prove after each case that not one byte of the destination has changed.
  const Bytes before = dst;
  // Does nothing with the row, so even the one case that succeeds leaves the destination buffer as
  // it was.
  auto onRow = [](void*, const void*, int32_t) {};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    travex::ConstFrame in;
    travex::Frame out;
    travex::Options options;
    Status want;
  };
  // Most cases spoil one thing in an otherwise good 4 x 4 call, so the status names that fault;
  // hand-built frames use pitch 16, four pixels of 4 bytes. The crop at -1e7 pixels becomes
  // -2,560,000,000 in 1/256 pixel units, below the smallest 32-bit integer. In the last case a
  // null destination is accepted because the callback receives the rows.
  const Case cases[] = {
      {"null source",
       {Format::BGRA, nullptr, 16, 4, 4},
       Out(Format::BGRA, dst, 4, 4),
       {},
       Status::NullFrame},
      {"null destination",
       In(Format::BGRA, src, 4, 4),
       {Format::BGRA, nullptr, 16, 4, 4},
       {},
       Status::NullFrame},
      {"zero width",
       In(Format::BGRA, src, 0, 4),
       Out(Format::BGRA, dst, 4, 4),
       {},
       Status::SizeOutOfRange},
      {"negative height",
       In(Format::BGRA, src, 4, 4),
       Out(Format::BGRA, dst, 4, -1),
       {},
       Status::SizeOutOfRange},
      {"too wide",
       In(Format::BGRA, src, 4, 4),
       Out(Format::BGRA, dst, 65537, 1),
       {},
       Status::SizeOutOfRange},
      {"unserved",
       In(Format::BGRA, src, 4, 4),
       Out(Format::I420, dst, 4, 4),
       {},
       Status::PairNotServed},
      {"RGB3 is for the shorthands",
       In(Format{TRAVEX_FOURCC_RGB3}, src, 4, 4),
       Out(Format::BGRA, dst, 4, 4),
       {},
       Status::PairNotServed},
      {"no palette",
       In(Format::LUT8, src, 4, 4),
       Out(Format::BGRA, dst, 4, 4),
       {},
       Status::PaletteMissing},
      {"crop NaN", In(Format::BGRA, src, 4, 4), Out(Format::BGRA, dst, 4, 4),
       travex::Options().SetCrop(0, 0, nan, 3), Status::BadCrop},
      {"crop past 32 bits", In(Format::BGRA, src, 4, 4), Out(Format::BGRA, dst, 4, 4),
       travex::Options().SetCrop(0, -1e7, 3, 3), Status::BadCrop},
      {"sink and null destination",
       In(Format::BGRA, src, 4, 4),
       {Format::BGRA, nullptr, 16, 4, 4},
       travex::Options().OnRow(onRow),
       Status::Done},
  };
  for (const Case& c : cases) {
    const travex::Result r = travex::Convert(c.in, c.out, c.options);
    EXPECT_EQ(r.status, c.want) << c.what;
    // A Result converts to true for Done alone, so callers can test it directly.
    EXPECT_EQ(static_cast<bool>(r), c.want == Status::Done) << c.what;
    // Also checks the frames whose claimed size is larger than the buffer: they must be refused
    // before anything is written.
    EXPECT_EQ(dst, before) << c.what;
  }
}

TEST(CppInterface, EveryStatusHasItsOwnMessage) {
  const Status all[] = {Status::Done,          Status::NullFrame,      Status::SizeOutOfRange,
                        Status::PairNotServed, Status::PaletteMissing, Status::BadCrop,
                        Status::OutOfMemory};
  for (Status a : all) {
    // Longer than three characters, so an empty or token text does not pass.
    EXPECT_GT(std::strlen(travex::Describe(a)), 3u);
    for (Status b : all) {
      // Compares the text and not the pointer, so two statuses sharing the same words would fail
      // even if stored separately.
      if (a != b) {
        EXPECT_STRNE(travex::Describe(a), travex::Describe(b));
      }
    }
  }
}

// Each setter lands in the bits the C interface documents.
TEST(CppInterface, OptionsMakeTheCWords) {
  using travex::Align;
  using travex::Options;
  // Never called here; it only has to be present for the mode word to change.
  auto onRow = [](void*, const void*, int32_t) {};
  struct Case {
    Options options;
    uint32_t mode, flags;
  };
  // A default Options already carries the linear filter, so every expected flags word contains a
  // filter value. A mirror alone selects the crop mode, since the mirror is expressed through the
  // rectangle. In the last case the row callback takes the place of the blend mode set before it
  // instead of being combined with it.
  const Case cases[] = {
      {Options(), 0, TRAVEX_FILTER_LINEAR},
      {Options().SetFilter(travex::Filter::Point), 0, TRAVEX_FILTER_POINT},
      {Options().SetFilter(travex::Filter::Smooth), 0, TRAVEX_FILTER_SMOOTH},
      {Options().SetAlign(Align::End, Align::Corners), 0,
       TRAVEX_FILTER_LINEAR | TRAVEX_ALIGN_H(TRAVEX_ALIGN_END) |
           TRAVEX_ALIGN_V(TRAVEX_ALIGN_CORNERS)},
      {Options().SetAlignV(Align::Start), 0,
       TRAVEX_FILTER_LINEAR | TRAVEX_ALIGN_V(TRAVEX_ALIGN_START)},
      {Options().SetInterlaced().SetCopy(), 0,
       TRAVEX_FILTER_LINEAR | TRAVEX_FLAG_INTERLACED | TRAVEX_FLAG_COPY},
      {Options().SetCrop(0, 0, 1, 1), TRAVEX_MODE_CROP, TRAVEX_FILTER_LINEAR},
      {Options().SetMirror(false, true), TRAVEX_MODE_CROP, TRAVEX_FILTER_LINEAR},
      {Options().SetBlend(travex::Blend::Over), TRAVEX_MODE_BLEND_OVER, TRAVEX_FILTER_LINEAR},
      {Options().SetBlend(travex::Blend::Under), TRAVEX_MODE_BLEND_UNDER, TRAVEX_FILTER_LINEAR},
      {Options().SetBlend(travex::Blend::Over).OnRow(onRow), TRAVEX_MODE_USER_SINK,
       TRAVEX_FILTER_LINEAR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.options.Mode(), c.mode);
    EXPECT_EQ(c.options.Flags(), c.flags);
  }
}

// Crops in pixels with fractions and mirrors give the bytes of the C call
// with the rectangle in 1/256 pixel.
TEST(CppInterface, CropAndMirrorMatchTheCRectangle) {
  // Four different sizes, so swapping width with height or source with destination would change
  // the result.
  const int32_t sw = 8, sh = 6, dw = 5, dh = 4;
  const Bytes src = Random(kRoom, 6);
  struct Case {
    travex::Options options;
    TravexCropRect rect;
  };
  // 0.5, 1, 6.25 and 4.75 pixels times 256 give 128, 256, 1600 and 1216, while a TravexCropRect
  // passes through unscaled. A mirror swaps the two ends of an axis. Without a crop the ends are
  // the first and last pixel, so width 8 runs from 7 * 256 down to 0. With the crop 1, 2, 3, 4
  // only the vertical ends 512 and 1024 change places.
  const Case cases[] = {
      {travex::Options().SetCrop(0.5, 1, 6.25, 4.75), {128, 256, 1600, 1216}},
      {travex::Options().SetCrop(TravexCropRect{77, 0, 1500, 900}), {77, 0, 1500, 900}},
      {travex::Options().SetMirror(true, false), {7 * 256, 0, 0, 5 * 256}},
      {travex::Options().SetMirror(true, true), {7 * 256, 5 * 256, 0, 0}},
      {travex::Options().SetCrop(1, 2, 3, 4).SetMirror(false, true), {256, 1024, 768, 512}},
  };
  for (const Case& c : cases) {
    // Both buffers start as zeros and are compared whole, so a stray write past the 5 x 4 frame by
    // only one of the calls is caught too.
    Bytes viaC(kRoom), viaCpp(kRoom);
    ASSERT_EQ(CallC(TRAVEX_MODE_CROP, Format::BGRA, src.data(), sw, sh, Format::BGR3, viaC.data(),
                    dw, dh, nullptr, TRAVEX_FILTER_LINEAR, &c.rect),
              1);
    ASSERT_TRUE(travex::Convert(In(Format::BGRA, src, sw, sh), Out(Format::BGR3, viaCpp, dw, dh),
                                c.options));
    EXPECT_EQ(viaCpp, viaC) << c.rect.x0 << "," << c.rect.y0 << "," << c.rect.x1 << ","
                            << c.rect.y1;
  }
}

// The row callback sees every row, with its address in the destination,
// and can rebuild the frame a plain call writes.
TEST(CppInterface, RowCallbackReceivesEveryRow) {
  const int32_t sw = 8, sh = 8, dw = 5, dh = 7;
  const Bytes src = Random(kRoom, 7);
  Bytes plain(kRoom), rebuilt(kRoom);
  // Describes the buffer that the callback fills. Its pitch is 10, five pixels of 2 bytes, and the
  // callback uses it to work out the address it expects.
  const travex::Frame out = Out(Format::YUYV, rebuilt, dw, dh);
  ASSERT_TRUE(travex::Convert(In(Format::BGRA, src, sw, sh), Out(Format::YUYV, plain, dw, dh)));
  int32_t calls = 0;
  // The call count doubles as the row number, so the address check also demands rows in order from
  // the top: the third call must get offset 20.
  auto onRow = [&](void* dstRow, const void* row, int32_t pixels) {
    EXPECT_EQ(dstRow, rebuilt.data() + calls * out.pitch);
    EXPECT_EQ(pixels, dw);
    // YUYV takes 2 bytes per pixel, so an odd row of 5 pixels is copied as 10 bytes, its half pair
    // included.
    std::memcpy(dstRow, row, static_cast<size_t>(pixels) * 2);
    ++calls;
  };
  ASSERT_TRUE(travex::Convert(In(Format::BGRA, src, sw, sh), out, travex::Options().OnRow(onRow)));
  // The count is checked separately because missing rows at the end would not trip the checks
  // inside the callback.
  EXPECT_EQ(calls, dh);
  EXPECT_EQ(rebuilt, plain);
}

// Pitches are whole bytes for the given width, and an unknown format gives 0 rather than an error.
// FrameBytes takes the pitch in bytes, not the width, so 40 by 3 is 120. For the planar case
// halves round down: 7 and 5 give chroma planes of 3 x 2, and 35 + 12 makes 47 bytes.
TEST(CppInterface, FrameSizes) {
  EXPECT_EQ(travex::MinPitch(Format::BGR3, 5), 15);
  EXPECT_EQ(travex::MinPitch(Format::YUYV, 5), 10);
  EXPECT_EQ(travex::MinPitch(Format{0x12345678u}, 5), 0);
  EXPECT_EQ(travex::FrameBytes(Format::BGRA, 40, 3), 120);
  // Planar: luma, then two planes of (pitch >> 1) x (height >> 1).
  EXPECT_EQ(travex::FrameBytes(Format::I420, 7, 5), 7 * 5 + 2 * 3 * 2);
}

}  // namespace
