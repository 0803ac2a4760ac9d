// One frame through travexconvertscale in a pipeline of appsrc and appsink,
// and the frames and library calls the tests compare it with.
#ifndef TRAVEX_TESTS_GST_HARNESS_H
#define TRAVEX_TESTS_GST_HARNESS_H

#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstdint>
#include <string>
#include <vector>

namespace travex_gst_test {

// What came out: the caps and the frame, or the first error on the bus.
struct Outcome {
  GstCaps* caps = nullptr;
  GstBuffer* buffer = nullptr;
  std::string error;
  bool passthrough = false;

  Outcome() = default;
  Outcome(const Outcome&) = delete;
  Outcome& operator=(const Outcome&) = delete;
  Outcome(Outcome&& o) noexcept;
  ~Outcome();
  bool ok() const { return buffer != nullptr; }
};

// Pushes buffer (taken) with caps inCaps through
//   appsrc ! travexconvertscale PROPERTIES ! OUT ! appsink
// where OUT is a caps string.
Outcome RunOne(const std::string& inCaps, GstBuffer* buffer, const std::string& out,
               const std::string& properties = "");

// A frame of the caps' format and size with bytes from seed; RGB8P gets a
// palette of the same bytes.
GstBuffer* RandomFrame(const GstVideoInfo& info, uint32_t seed);

GstVideoInfo InfoOf(const std::string& caps);

// True when the two buffers of this layout hold the same picture bytes
// (rows without their padding, every plane); else describes the first
// difference in *where.
bool SameFrames(const GstVideoInfo& info, GstBuffer* a, GstBuffer* b, std::string* where);

// The bytes of a frame's planes without row padding: what a raw file holds.
std::vector<uint8_t> PackedPlanes(const GstVideoInfo& info, GstBuffer* buffer);

}  // namespace travex_gst_test

#include "travex.hpp"

namespace travex_gst_test {

// The library's call on two frames as GStreamer lays them out: packed rows
// as they are, planar frames (of even sizes) copied into the library's
// layout and back. An RGB8P palette is turned into V, U, Y, A for YUV
// destinations.
travex::Result LibraryCall(const GstVideoInfo& in, GstBuffer* src, const GstVideoInfo& out,
                           GstBuffer* dst, travex::Options options);

// "video/x-raw,format=F,width=W,height=H,..." with a frame rate and square
// pixels, and extra fields appended.
std::string Caps(GstVideoFormat format, int width, int height, const std::string& extra = "");

}  // namespace travex_gst_test

#endif
