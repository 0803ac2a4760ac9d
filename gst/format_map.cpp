#include "format_map.h"

#include <cstdint>

#include "library_use.h"
#include "travex.hpp"

namespace travex_gst {
namespace {

// GStreamer's format descriptions (GstVideoFormatInfo) against the library's
// layouts (travex.h), byte for byte:
//   BGRA, BGRx   B G R A / B G R x bytes               "BGRA"
//   VUYA         V U Y A bytes                         "VUYA"
//   BGR          B G R bytes                           "BGR3"
//   RGB16        native-endian words R5 G6 B5          "G565" (little-endian words)
//   RGB15        native-endian words x R5 G5 B5        "G555" (little-endian words)
//   YUY2, UYVY   Y0 U Y1 V / U Y0 V Y1                 "YUYV", "UYVY"
//   GRAY8        one byte                              "GRAY"
//   I420, YV12   Y plane, then U and V (V and U)       "I420", "YV12" (planes laid out
//                                                      for the library when they differ)
//   RGB8P        index bytes; plane 1 holds 256 native-endian 0xAARRGGBB words,
//                so B G R A bytes on little-endian hosts   "LUT8"
// The 16-bit and palette formats match only on little-endian hosts.
struct Entry {
  GstVideoFormat format;
  TravexFourCC code;
};

constexpr bool kLittleEndian = G_BYTE_ORDER == G_LITTLE_ENDIAN;

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> kEntries = [] {
    std::vector<Entry> e = {
        {GST_VIDEO_FORMAT_BGRA, TRAVEX_FOURCC_BGRA},  {GST_VIDEO_FORMAT_BGRx, TRAVEX_FOURCC_BGRA},
        {GST_VIDEO_FORMAT_VUYA, TRAVEX_FOURCC_VUYA},  {GST_VIDEO_FORMAT_BGR, TRAVEX_FOURCC_BGR3},
        {GST_VIDEO_FORMAT_YUY2, TRAVEX_FOURCC_YUYV},  {GST_VIDEO_FORMAT_UYVY, TRAVEX_FOURCC_UYVY},
        {GST_VIDEO_FORMAT_GRAY8, TRAVEX_FOURCC_GRAY}, {GST_VIDEO_FORMAT_I420, TRAVEX_FOURCC_I420},
        {GST_VIDEO_FORMAT_YV12, TRAVEX_FOURCC_YV12},
    };
    if (kLittleEndian) {
      e.push_back({GST_VIDEO_FORMAT_RGB16, TRAVEX_FOURCC_G565});
      e.push_back({GST_VIDEO_FORMAT_RGB15, TRAVEX_FOURCC_G555});
      e.push_back({GST_VIDEO_FORMAT_RGB8P, TRAVEX_FOURCC_LUT8});
    }
    return e;
  }();
  return kEntries;
}

using travex_host::LibraryServes;

struct Served {
  std::vector<GstVideoFormat> sources, destinations;
  std::vector<std::vector<bool>> pairs;  // by index into Entries()

  Served() {
    const auto& e = Entries();
    pairs.assign(e.size(), std::vector<bool>(e.size(), false));
    for (size_t s = 0; s < e.size(); ++s) {
      for (size_t d = 0; d < e.size(); ++d) {
        // BGRx's fourth byte is padding: into a format that keeps alpha it
        // would arrive as alpha, so those pairs are not offered.
        const bool paddingAsAlpha =
            e[s].format == GST_VIDEO_FORMAT_BGRx &&
            (e[d].format == GST_VIDEO_FORMAT_BGRA || e[d].format == GST_VIDEO_FORMAT_VUYA);
        pairs[s][d] = !paddingAsAlpha && LibraryServes(e[s].code, e[d].code);
      }
    }
    for (size_t i = 0; i < e.size(); ++i) {
      bool asSource = false, asDestination = false;
      for (size_t j = 0; j < e.size(); ++j) {
        asSource = asSource || pairs[i][j];
        asDestination = asDestination || pairs[j][i];
      }
      if (asSource) sources.push_back(e[i].format);
      if (asDestination) destinations.push_back(e[i].format);
    }
  }
};

const Served& ServedPairs() {
  static const Served kServed;
  return kServed;
}

int IndexOf(GstVideoFormat format) {
  const auto& e = Entries();
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i].format == format) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

TravexFourCC CodeOf(GstVideoFormat format) {
  const int i = IndexOf(format);
  return i < 0 ? 0 : Entries()[i].code;
}

const std::vector<GstVideoFormat>& SourceFormats() { return ServedPairs().sources; }

const std::vector<GstVideoFormat>& DestinationFormats() { return ServedPairs().destinations; }

bool PairServed(GstVideoFormat src, GstVideoFormat dst) {
  const int s = IndexOf(src), d = IndexOf(dst);
  return s >= 0 && d >= 0 && ServedPairs().pairs[s][d];
}

bool IsPlanar(TravexFourCC code) { return travex::IsPlanar(travex::Format{code}); }

bool IsPacked422(TravexFourCC code) { return travex::Is422(travex::Format{code}); }

bool IsYuv(TravexFourCC code) {
  return code == TRAVEX_FOURCC_VUYA || IsPacked422(code) || IsPlanar(code);
}

int BytesPerPixel(TravexFourCC code) { return travex::BytesPerPixel(travex::Format{code}); }

}  // namespace travex_gst
