/* Compiled as strict C99: the public header must be plain C. Calls the
 * shared library once to prove the entries link by name from C. */
#include <stdio.h>
#include <string.h>

#include "travex.h"

int main(void) {
  uint8_t src[2 * 2 * 4];
  uint8_t dst[2 * 2 * 4];
  CropRect crop = {0, 0, 256, 256};
  RowSink sink = {0, 0};
  memset(src, 7, sizeof src);
  memset(dst, 0, sizeof dst);
  if (Travex(MODE_CROP, FOURCC_BGRA, src, 8, 2, 2, FOURCC_BGRA, dst, 8, 2, 2,
             0, FILTER_LINEAR | TRAVEX_ALIGN_H(ALIGN_CENTER), &crop,
             &sink) != 1) {
    fprintf(stderr, "Travex refused a plain BGRA call\n");
    return 1;
  }
  if (memcmp(src, dst, sizeof dst) != 0) {
    fprintf(stderr, "same-size BGRA call is not a copy\n");
    return 1;
  }
  if (Travex_FourCC_BGRA(0, FOURCC_RGB3, src, 6, 2, 2, dst, 8, 2, 2, 0, 0, 0,
                         0) != 1 ||
      TRAVEX_FOURCC('B', 'G', 'R', 'A') != FOURCC_BGRA) {
    fprintf(stderr, "shorthand or FourCC macro wrong\n");
    return 1;
  }
  return 0;
}
