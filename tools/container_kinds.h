// The readers and writers of each container, for containers.cpp.
#ifndef TRAVEX_TOOLS_CONTAINER_KINDS_H
#define TRAVEX_TOOLS_CONTAINER_KINDS_H

#include "containers.h"

namespace travex_tool {

std::unique_ptr<FrameReader> MakeRawReader(InputFile* in, const RawLayout& layout,
                                           int64_t maxPixels);
std::unique_ptr<FrameWriter> MakeRawWriter(OutputFile* out);
std::unique_ptr<FrameReader> MakeY4mReader(InputFile* in, int64_t maxPixels);
std::unique_ptr<FrameWriter> MakeY4mWriter(OutputFile* out, const StreamInfo& info);
std::unique_ptr<FrameReader> MakePnmReader(InputFile* in, int64_t maxPixels);
std::unique_ptr<FrameWriter> MakePnmWriter(OutputFile* out);
std::unique_ptr<FrameReader> MakePngReader(InputFile* in, int64_t maxPixels);
std::unique_ptr<FrameWriter> MakePngWriter(OutputFile* out);

// Refuses a frame of width x height (as `what` claims it, e.g. "its header")
// with more pixels than maxPixels, naming the file, the size and the option.
void CheckFramePixels(const InputFile& in, const std::string& what, int64_t width, int64_t height,
                      int64_t maxPixels);

// Leaves the next n bytes of the file, frame `number` (from 1), to be read
// by LoadDeferred(): sizes frame->bytes for them, notes where they lie and
// skips them. The caller has checked that the file holds them.
void DeferFrameBytes(InputFile* in, size_t n, int64_t number, Frame* frame);
// Reads the bytes DeferFrameBytes() left in the file into frame->bytes and
// returns how many it got; short of frame->bytes.size() only at the end of
// the file, when the frame stays unread. A frame read whole is left as is.
size_t LoadDeferred(const InputFile& in, Frame* frame);

// Text from a file shown in a message: bytes outside printable ASCII as \xNN.
std::string Printable(const std::string& text);

}  // namespace travex_tool

#endif
