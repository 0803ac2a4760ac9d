/* With TRAVEX_NO_SHORT_NAMES the header defines only prefixed names: the
 * short ones are free for the program (here as variables) and the call
 * works through the prefixed ones. Compiled as strict C99. */
#define TRAVEX_NO_SHORT_NAMES
#include "travex.h"

#if defined(FOURCC_BGRA) || defined(FOURCC_I420) || defined(MODE_CROP) ||     \
    defined(MODE_USER_SINK) || defined(FILTER_POINT) || defined(FLAG_COPY) || \
    defined(ALIGN_CENTER) || defined(ALIGN_CORNERS)
#error "a short name is defined despite TRAVEX_NO_SHORT_NAMES"
#endif

int FourCC, CropRect, RowSinkFn, RowSink;

int main(void) {
  uint8_t src[2 * 2 * 4] = {0}, dst[2 * 2 * 3];
  TravexCropRect crop = {0, 0, 256, 256};
  TravexRowSink sink = {0, 0};
  return Travex(TRAVEX_MODE_CROP, TRAVEX_FOURCC_BGRA, src, 8, 2, 2, TRAVEX_FOURCC_BGR3, dst, 6, 2,
                2, 0, TRAVEX_FILTER_LINEAR | TRAVEX_ALIGN_H(TRAVEX_ALIGN_CORNERS), &crop,
                &sink) == 1
             ? FourCC + CropRect + RowSinkFn + RowSink
             : 1;
}
