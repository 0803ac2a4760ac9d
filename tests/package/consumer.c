/* An outside program using an installed travex (or travex as a subproject):
 * converts a 2 x 2 "BGRA" frame to "BGR3" and checks the bytes. */
#include <stdio.h>
#include <string.h>

#include <travex.h>

int main(void) {
  const uint8_t src[2 * 2 * 4] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
  const uint8_t want[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  uint8_t dst[2 * 2 * 3] = {0};
  if (Travex(0, FOURCC_BGRA, src, 8, 2, 2, FOURCC_BGR3, dst, 6, 2, 2, NULL, FILTER_POINT, NULL,
             NULL) != 1 ||
      memcmp(dst, want, sizeof want) != 0) {
    fprintf(stderr, "consumer: the conversion went wrong\n");
    return 1;
  }
  printf("travex %s\n", TRAVEX_VERSION_STRING);
  return 0;
}
