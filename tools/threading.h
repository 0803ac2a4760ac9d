// Frames converted on several threads, one frame per task, and handed on in
// their input order.
#ifndef TRAVEX_TOOLS_THREADING_H
#define TRAVEX_TOOLS_THREADING_H

#include <functional>

#include "frame.h"

namespace travex_tool {

// Runs until next() returns false: each frame from next() is turned by
// work() on one of `threads` threads (on the calling thread when 1), and the
// results reach done() on the calling thread in the order of next(). A few
// frames per thread are in flight at a time. Fewer threads run when the
// system cannot start them all (the calling thread alone when none start).
// The first exception in input order stops the run, as it would on one
// thread: frames read before a failing next() are still worked and handed
// to done(). It is rethrown once the tasks in flight have ended.
void RunOrdered(int threads, const std::function<bool(Frame*)>& next,
                const std::function<Frame(const Frame&)>& work,
                const std::function<void(const Frame&)>& done);

}  // namespace travex_tool

#endif
