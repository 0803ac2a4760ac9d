// The C++ interface: a frame view, options set by name, a row callback,
// and a result that says why a call was refused.
#include <cstdio>
#include <vector>

#include <travex.hpp>

int main() {
  using travex::Format;

  // A 720 x 576 "UYVY" frame of mid grey.
  const int32_t w = 720, h = 576;
  std::vector<uint8_t> uyvy(static_cast<size_t>(travex::MinPitch(Format::UYVY, w)) * h, 128);
  const travex::ConstFrame in{Format::UYVY, uyvy.data(), w * 2, w, h};

  // The centre 360 x 288 area, mirrored left to right, scaled to a
  // 176 x 144 "BGRA" frame with smoothing.
  std::vector<uint8_t> bgra(static_cast<size_t>(travex::MinPitch(Format::BGRA, 176)) * 144);
  const travex::Frame out{Format::BGRA, bgra.data(), 176 * 4, 176, 144};
  const auto options = travex::Options()
                           .SetFilter(travex::Filter::Smooth)
                           .SetCrop(180, 144, 180 + 360 - 1, 144 + 288 - 1)
                           .SetMirror(true, false);
  if (travex::Result r = travex::Convert(in, out, options); !r) {
    std::fprintf(stderr, "convert_frame: %s\n", r.Message());
    return 1;
  }
  std::printf("UYVY %dx%d -> BGRA 176x144: B %u G %u R %u A %u\n", w, h, bgra[0], bgra[1], bgra[2],
              bgra[3]);

  // Rows to a callback instead of a frame: here, a checksum of every row.
  uint32_t sum = 0;
  int32_t rows = 0;
  auto onRow = [&](void*, const void* row, int32_t pixels) {
    const auto* bytes = static_cast<const uint8_t*>(row);
    for (int32_t i = 0; i < pixels * 4; ++i) sum = sum * 31 + bytes[i];
    ++rows;
  };
  const travex::Frame sinkOnly{Format::BGRA, nullptr, 176 * 4, 176, 144};
  if (travex::Result r = travex::Convert(in, sinkOnly, travex::Options().OnRow(onRow)); !r) {
    std::fprintf(stderr, "convert_frame: %s\n", r.Message());
    return 1;
  }
  std::printf("%d rows to the callback, checksum %08x\n", rows, sum);

  // Refusals say why.
  const travex::Frame gray{Format::GRAY, bgra.data(), 176, 176, 144};
  const travex::Result unserved = travex::Convert(in, gray);
  const travex::ConstFrame palette{Format::LUT8, uyvy.data(), w, w, h};
  const travex::Result noPalette = travex::Convert(palette, out);
  std::printf("UYVY to GRAY: %s\nLUT8 without palette: %s\n", unserved.Message(),
              noPalette.Message());
  return unserved.status == travex::Status::PairNotServed &&
                 noPalette.status == travex::Status::PaletteMissing && rows == 144
             ? 0
             : 1;
}
