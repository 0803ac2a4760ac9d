// One library call per GStreamer frame: the frames' planes handed to the
// library in its own layouts, and the geometry that keeps GStreamer's
// layout of odd sizes.
#ifndef TRAVEX_GST_FRAME_CALL_H
#define TRAVEX_GST_FRAME_CALL_H

#include <gst/video/video.h>

#include <cstdint>
#include <vector>

#include "travex.hpp"

namespace travex_gst {

// A rectangle of whole pixels.
struct Rect {
  int x, y, w, h;
};

// What stays the same from frame to frame for one pair of caps.
struct CallSetup {
  TravexFourCC src = 0, dst = 0;
  uint32_t flags = TRAVEX_FILTER_LINEAR;  // filter and alignments; fields are per frame
  Rect picture{0, 0, 0, 0};               // where the picture goes in the destination
};

class FrameCall {
 public:
  // For new caps: forgets the scratch of the old ones.
  void Configure(const CallSetup& setup);
  // For new properties on the same caps: the scratch, sized by the caps, stays.
  void Retune(uint32_t flags, const Rect& picture) {
    setup_.flags = flags;
    setup_.picture = picture;
  }
  const CallSetup& Setup() const { return setup_; }

  // Scales and converts in into the picture rectangle of out. crop, when
  // given, is the source area in whole pixels.
  travex::Result Run(const GstVideoFrame* in, GstVideoFrame* out, const Rect* crop,
                     bool interlaced);

 private:
  const uint8_t* PlanarSource(const GstVideoFrame* in, int width, int height, int* pitch);

  CallSetup setup_;
  // A planar source whose planes GStreamer lays out otherwise than the
  // library, copied into the library's layout; allocated once per caps.
  std::vector<uint8_t> planarSource_;
  // The palette of a "LUT8" source as V, U, Y, A, for YUV destinations.
  uint8_t yuvPalette_[1024] = {};
};

}  // namespace travex_gst

#endif
