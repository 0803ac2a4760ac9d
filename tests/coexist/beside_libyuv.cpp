// travex's headers before libyuv's, in C++: libyuv's FOURCC_* names (its
// "BGRA" is another byte order) and FourCC type stay its own.
#define TRAVEX_NO_SHORT_NAMES
#include <libyuv.h>
#include "travex.hpp"

static_assert(static_cast<uint32_t>(libyuv::FOURCC_I420) == TRAVEX_FOURCC_I420,
              "both name I420 by the same code");
static_assert(static_cast<uint32_t>(travex::Format::BGRA) == TRAVEX_FOURCC_BGRA, "");

int LibyuvFirst();
extern "C" int BesideLibyuvC();

int main() {
  const libyuv::FourCC theirs = libyuv::FOURCC_ARGB;
  return LibyuvFirst() + BesideLibyuvC() + (theirs == libyuv::FOURCC_ARGB ? 0 : 1);
}
