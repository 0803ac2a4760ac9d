// The demo's synthetic test card: colour bars, grey ramps, colour ramps, a
// zone plate of fine circles (which shows aliasing when scaling goes wrong)
// and a soft alpha gradient, as a "BGRA" frame.
#ifndef TRAVEX_TOOLS_DEMO_CARD_H
#define TRAVEX_TOOLS_DEMO_CARD_H

#include "frame.h"

namespace travex_tool {

Frame TestCard(int32_t width, int32_t height);

}  // namespace travex_tool

#endif
