// The readers and writers of each container, for containers.cpp.
#ifndef TRAVEX_TOOLS_CONTAINER_KINDS_H
#define TRAVEX_TOOLS_CONTAINER_KINDS_H

#include "containers.h"

namespace travex_tool {

// The one reader that needs a layout, since raw bytes do not describe themselves. Files are passed
// by plain pointer, and RunConvert keeps them alive longer than the readers and writers.
std::unique_ptr<FrameReader> MakeRawReader(InputFile* in, const RawLayout& layout);
std::unique_ptr<FrameWriter> MakeRawWriter(OutputFile* out);
std::unique_ptr<FrameReader> MakeY4mReader(InputFile* in);
// Takes the stream properties because its output repeats them from the input.
std::unique_ptr<FrameWriter> MakeY4mWriter(OutputFile* out, const StreamInfo& info);
std::unique_ptr<FrameReader> MakePnmReader(InputFile* in);
std::unique_ptr<FrameWriter> MakePnmWriter(OutputFile* out);
std::unique_ptr<FrameReader> MakePngReader(InputFile* in);
std::unique_ptr<FrameWriter> MakePngWriter(OutputFile* out);

}  // namespace travex_tool

#endif
