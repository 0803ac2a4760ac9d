/* The C interface: scales a 640 x 480 "BGRA" picture to a 320 x 240 "YUYV"
 * frame, stores a picture bottom-up as BMP files do, swaps the chroma
 * planes of an "I420" frame into a "YV12" one, and shows a refused call.
 * Build against the library: cc scale_frame.c -ltravex */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <travex.h>

enum { kSrcW = 640, kSrcH = 480, kDstW = 320, kDstH = 240 };

static int Fail(const char *what) {
  fprintf(stderr, "scale_frame: %s\n", what);
  return 1;
}

int main(void) {
  /* A packed frame: rows of width x 4 bytes, pitch bytes apart. */
  const int32_t srcPitch = kSrcW * 4;
  uint8_t *src = malloc((size_t)srcPitch * kSrcH);
  const int32_t dstPitch = kDstW * 2;
  uint8_t *dst = malloc((size_t)dstPitch * kDstH);
  if (!src || !dst) return Fail("out of memory");
  for (int32_t y = 0; y < kSrcH; ++y) {
    for (int32_t x = 0; x < kSrcW; ++x) {
      uint8_t *p = src + (size_t)y * srcPitch + 4 * (size_t)x;
      p[0] = (uint8_t)x;       /* B */
      p[1] = (uint8_t)y;       /* G */
      p[2] = (uint8_t)(x ^ y); /* R */
      p[3] = 255;              /* A */
    }
  }
  if (!Travex(0, FOURCC_BGRA, src, srcPitch, kSrcW, kSrcH, FOURCC_YUYV, dst, dstPitch, kDstW, kDstH,
              NULL, FILTER_SMOOTH, NULL, NULL)) {
    return Fail("BGRA to YUYV was refused");
  }
  printf("BGRA %dx%d -> YUYV %dx%d, first pair: Y0 %u U %u Y1 %u V %u\n", kSrcW, kSrcH, kDstW,
         kDstH, dst[0], dst[1], dst[2], dst[3]);

  /* Bottom-up: the base is the last row in memory and the pitch negative,
   * so the picture's top row lands at the end of the buffer. */
  const int32_t bmpPitch = kDstW * 3;
  uint8_t *bmp = malloc((size_t)bmpPitch * kDstH);
  if (!bmp) return Fail("out of memory");
  uint8_t *lastRow = bmp + (size_t)bmpPitch * (kDstH - 1);
  if (!Travex(0, FOURCC_BGRA, src, srcPitch, kSrcW, kSrcH, FOURCC_BGR3, lastRow, -bmpPitch, kDstW,
              kDstH, NULL, FILTER_POINT, NULL, NULL)) {
    return Fail("bottom-up BGR3 was refused");
  }
  /* Point sampling at 2:1 takes every other pixel: the top row's first
   * pixel is the source's first. */
  if (memcmp(lastRow, src, 3) != 0) return Fail("bottom-up row in the wrong place");
  printf("BGR3 %dx%d stored bottom-up\n", kDstW, kDstH);

  /* Planar 4:2:0: luma of pitch x height bytes, then two chroma planes of
   * (pitch >> 1) x (height >> 1), U first for I420, V first for YV12. */
  const int32_t w = 64, h = 48;
  const size_t luma = (size_t)w * h, chroma = (size_t)(w >> 1) * (h >> 1);
  uint8_t *i420 = malloc(luma + 2 * chroma);
  uint8_t *yv12 = malloc(luma + 2 * chroma);
  if (!i420 || !yv12) return Fail("out of memory");
  memset(i420, 16, luma);
  memset(i420 + luma, 90, chroma);           /* U */
  memset(i420 + luma + chroma, 240, chroma); /* V */
  if (!Travex(0, FOURCC_I420, i420, w, w, h, FOURCC_YV12, yv12, w, w, h, NULL, FILTER_POINT, NULL,
              NULL)) {
    return Fail("I420 to YV12 was refused");
  }
  if (yv12[luma] != 240 || yv12[luma + chroma] != 90) return Fail("chroma planes not swapped");
  printf("I420 %dx%d -> YV12: V plane first\n", w, h);

  /* A refusal: "BGRA" to "I420" is not served. The result is 0 and the
   * destination is untouched. */
  memset(yv12, 0x5A, luma + 2 * chroma);
  const int32_t done = Travex(0, FOURCC_BGRA, src, srcPitch, kSrcW, kSrcH, FOURCC_I420, yv12, w, w,
                              h, NULL, FILTER_POINT, NULL, NULL);
  const int untouched = yv12[0] == 0x5A;
  printf("BGRA to I420: %s, destination %s\n", done ? "done" : "refused",
         untouched ? "untouched" : "written");

  free(src);
  free(dst);
  free(bmp);
  free(i420);
  free(yv12);
  return done == 0 && untouched ? 0 : 1;
}
