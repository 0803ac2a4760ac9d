// A synthetic test picture for the demo: colour bars, grey ramps, a zone
// plate of fine circles (which shows aliasing when scaling goes wrong) and
// a soft alpha gradient.
#ifndef TRAVEX_TOOLS_PATTERN_H
#define TRAVEX_TOOLS_PATTERN_H

#include "frame_io.h"

namespace travex_tool {

Image TestPattern(int32_t width, int32_t height);

}  // namespace travex_tool

#endif
