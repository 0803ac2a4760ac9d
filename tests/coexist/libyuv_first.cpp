// libyuv's header before travex's, in C++.
#include <libyuv.h>
#define TRAVEX_NO_SHORT_NAMES
#include "travex.hpp"

int LibyuvFirst();

int LibyuvFirst() {
  return travex::Serves(travex::Format::I420, travex::Format::YV12) &&
                 libyuv::FOURCC_YV12 != libyuv::FOURCC_I420
             ? 0
             : 1;
}
