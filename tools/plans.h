// The conversion of one stream's frames: the library's call where it serves
// the pair, else a short plan of library calls composed by the tool, chosen
// once per stream. The tool itself only moves bytes (unpacking, interleaving,
// splitting planes), unpacks samples the library does not read, and turns
// studio-range luma into full-range grey through one table; every colour
// matrix and every filter is a library call.
#ifndef TRAVEX_TOOLS_PLANS_H
#define TRAVEX_TOOLS_PLANS_H

#include <string>

#include "chroma_siting.h"
#include "frame.h"

namespace travex_tool {

struct PlanRequest {
  FourCC src = 0, dst = 0;  // the tool's formats (the library's or its own)
  int32_t srcWidth = 0, srcHeight = 0, dstWidth = 0, dstHeight = 0;
  CallOptions call;             // the call that scales the picture (its luma)
  bool pointChroma = false;     // chroma sampled by point too (the user's --filter point)
  Siting srcSiting, dstSiting;  // of 4:2:0 frames
  bool librarySiting = false;   // planar chroma as the library's planar call maps it
};

// Frames a plan works in, kept from one frame to the next: each keeps one
// size for the whole stream, so that no frame allocates them again.
struct PlanScratch {
  Frame in, made, full, planes[3], lead, turned[2];
  // Of chroma halved by rows then columns: the rows halved, and the lead
  // samples of the columns' call.
  Frame rows, turnedLead;
  Frame widened;  // a plane twice as wide, for a PlaneCall that widens
  // A "LUT8" source's palette as V, U, Y, A, and the palette it was made of:
  // made once for a stream's frames, which share their palette.
  std::vector<uint8_t> yuvPalette;
  std::shared_ptr<const std::vector<uint8_t>> paletteOf;
};

// One plane's single-plane call: its crop and flags, the samples it makes
// before the first one kept and how far apart those kept lie per axis, and
// whether it reads the plane made twice as wide first (by a centred 2:1
// enlargement), whose finer places a halved axis may need.
struct PlaneCall {
  CropRect crop{};
  uint32_t flags = 0;
  int32_t leadX = 0, leadY = 0, everyX = 1, everyY = 1;
  bool widens = false;
};

class Plan {
 public:
  // Throws ToolError naming `name` when no plan converts the pair.
  static Plan Choose(const PlanRequest& request, const std::string& name);

  // "BGR3 -> VUYA (1 call), VUYA -> I420 (plane split + 1 call per chroma plane)".
  const std::string& Description() const { return description_; }
  bool Composed() const { return core_ != Core::kDirect || unpacks_ || packs_; }

  // Converts src (a frame of the request's source format and size) into
  // *dst, whose format and size are the request's and whose bytes are
  // allocated (and hold the background when blending). False when the
  // library refuses a call.
  bool Run(const Frame& src, Frame* dst, PlanScratch* scratch) const;

 private:
  enum class Core { kDirect, kToPlanar, kFromPlanar, kPlanes, kLuma, kGreyAlpha };
  struct ChromaSides {
    bool fromFull, toFull, fromFullV, toFullV;
  };

  void SolveChroma(const ChromaSides& sides, int parity);
  bool RunCore(const Frame& src, Frame* dst, PlanScratch* scratch) const;
  // The palette of a "LUT8" frame in YUV, made when the frame's palette is
  // not the one made last.
  static const std::vector<uint8_t>* YuvPalette(const Frame& src, PlanScratch* scratch);

  PlanRequest request_;
  FourCC coreSrc_ = 0, coreDst_ = 0;
  bool unpacks_ = false, packs_ = false;
  Core core_ = Core::kDirect;
  // The chroma calls of each field (one, or two of an interlaced frame,
  // whose fields the tool scales apart); columns_: of a plane turned over.
  PlaneCall luma_, chroma_[2], columns_[2];
  int fields_ = 1;
  bool turns_ = false, atSource_ = false;
  std::string description_;
};

// Whether some plan converts src to dst (the tool's formats).
bool PlanExists(FourCC src, FourCC dst);

}  // namespace travex_tool

#endif
