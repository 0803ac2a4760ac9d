/* travex's header beside FFmpeg's, in C. */
#define TRAVEX_NO_SHORT_NAMES
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
#include "travex.h"

int main(void) { return TRAVEX_FOURCC_I420 != 0 && AV_PIX_FMT_YUV420P == 0 ? 0 : 1; }
