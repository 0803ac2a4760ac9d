// A stream of frames read, converted and written at once: one thread reads,
// `threads` threads convert, the calling thread writes in input order. The
// frames live in a fixed set of slots, each with its input and output frame,
// allocated with the first frames and reused for the rest of the stream.
#ifndef TRAVEX_TOOLS_STREAM_PIPELINE_H
#define TRAVEX_TOOLS_STREAM_PIPELINE_H

#include <functional>

#include "frame.h"

namespace travex_tool {

// Runs until next() returns false. next() fills the frame it is given (the
// bytes of an earlier frame of the slot, to reuse); load() completes it, on
// a converting thread unless every one is busy, in which case the reading
// thread does it meanwhile (it reads the bytes next() left in the file);
// work() turns an input frame into the output frame it is given (likewise
// an earlier output of the slot, or an empty frame), told which of the
// `threads` converting threads it runs on (0 to threads - 1; never two at
// once on the same one, so that each can keep scratch memory of its own);
// done() gets the outputs
// in input order. At most `threads` frames are converted at a time, with one
// more being read and one written. The first failure in input order ends
// the run as it would on one thread: every frame before it is written, and
// it is rethrown once every thread has ended; interrupt(), when given, is
// called first, to end a read of next() that waits for data (a pipe). Fewer
// threads convert when the system cannot start them all; with none, the
// calling thread does all in turn. Once running, the pipeline allocates
// nothing of its own.
void RunPipeline(int threads, const std::function<bool(Frame*)>& next,
                 const std::function<void(Frame*)>& load,
                 const std::function<void(const Frame&, Frame*, int)>& work,
                 const std::function<void(const Frame&)>& done,
                 const std::function<void()>& interrupt = nullptr);

}  // namespace travex_tool

#endif
