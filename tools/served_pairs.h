// What the library serves, learnt from the library itself: each pair of
// formats is tried once on tiny frames.
#ifndef TRAVEX_TOOLS_SERVED_PAIRS_H
#define TRAVEX_TOOLS_SERVED_PAIRS_H

#include "travex.h"

namespace travex_tool {

bool PairServed(FourCC src, FourCC dst);
bool ServedAsSource(FourCC code);
bool ServedAsDestination(FourCC code);

}  // namespace travex_tool

#endif
