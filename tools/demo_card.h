// The demo's synthetic test card: colour bars, grey ramps, colour ramps, a
// zone plate of fine circles (which shows aliasing when scaling goes wrong)
// and a soft alpha gradient, as a "BGRA" frame.
#ifndef TRAVEX_TOOLS_DEMO_CARD_H
#define TRAVEX_TOOLS_DEMO_CARD_H

#include "frame.h"

namespace travex_tool {

Frame TestCard(int32_t width, int32_t height);

// The card in grey, and as 8-bit indices into a palette of 216 colours and
// 40 greys.
Frame GreyCard(const Frame& card);
Frame PaletteCard(const Frame& card);

// The card in planar 4:2:0 from its "VUYA" form, each chroma sample the
// mean of its 2 x 2 pixels.
Frame PlanarCard(const Frame& vuya);

}  // namespace travex_tool

#endif
