/* travex's header before libyuv's, in C. */
#define TRAVEX_NO_SHORT_NAMES
#include <libyuv.h>
#include "travex.h"

int BesideLibyuvC(void);

int BesideLibyuvC(void) { return TRAVEX_FOURCC_YV12 == (uint32_t)FOURCC_YV12 ? 0 : 1; }
