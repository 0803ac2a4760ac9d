/*
 * travex: scale and convert one uncompressed video frame per call.
 *
 * The library keeps no state between calls, starts no threads and prints
 * nothing. Every entry returns 1 when the frame was produced and 0, having
 * written nothing, when the call is refused (a pair of formats that is not
 * served, a "LUT8" source without palette, null frames, sizes outside
 * 1..65536, or scratch memory that could not be obtained).
 *
 * Usable from C (C99 and later) and C++.
 */
#ifndef TRAVEX_H
#define TRAVEX_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(TRAVEX_BUILDING_LIBRARY)
#    define TRAVEX_API __declspec(dllexport)
#  else
#    define TRAVEX_API
#  endif
#elif defined(__GNUC__)
#  define TRAVEX_API __attribute__((visibility("default")))
#else
#  define TRAVEX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A pixel format: four ASCII bytes, lowest byte first, spell its name. */
typedef uint32_t FourCC;

#define TRAVEX_FOURCC(a, b, c, d)                                          \
  ((FourCC)(uint8_t)(a) | ((FourCC)(uint8_t)(b) << 8) |                    \
   ((FourCC)(uint8_t)(c) << 16) | ((FourCC)(uint8_t)(d) << 24))

#define FOURCC_BGRA ((FourCC)0x41524742u) /* B, G, R, A: 4 bytes per pixel */
#define FOURCC_VUYA ((FourCC)0x41595556u) /* V, U, Y, A: 4:4:4 YUV */
#define FOURCC_BGR3 ((FourCC)0x33524742u) /* B, G, R: 3 bytes per pixel */
#define FOURCC_G565 ((FourCC)0x35363547u) /* 16-bit 5:6:5 RGB, destination only */
#define FOURCC_G555 ((FourCC)0x35353547u) /* 16-bit 5:5:5 RGB, destination only */
#define FOURCC_YUYV ((FourCC)0x56595559u) /* packed 4:2:2: Y0 U Y1 V */
#define FOURCC_UYVY ((FourCC)0x59565955u) /* packed 4:2:2: U Y0 V Y1 */
#define FOURCC_GRAY ((FourCC)0x59415247u) /* 8-bit grey */
#define FOURCC_LUT8 ((FourCC)0x3854554Cu) /* 8-bit palette index, source only */
#define FOURCC_I420 ((FourCC)0x30323449u) /* planar 4:2:0: Y, U, V planes */
#define FOURCC_YV12 ((FourCC)0x32315659u) /* planar 4:2:0: Y, V, U planes */
#define FOURCC_RGB3 ((FourCC)0x33424752u) /* "BGR3", in the two shorthands only */

/* Source area mapped onto the whole destination, in 1/256 pixel, corners
 * inclusive. x0 > x1 mirrors left to right, y0 > y1 turns upside down. */
typedef struct CropRect {
  int32_t x0;
  int32_t y0;
  int32_t x1;
  int32_t y1;
} CropRect;

/* A row function: delivers srcRow (pixelCount pixels) for the destination
 * row at dstRow. context is handed over unchanged. */
typedef void (*RowSinkFn)(uintptr_t context, void *dstRow, const void *srcRow,
                          int32_t pixelCount);

/* A row sink; a null fn means no sink. */
typedef struct RowSink {
  RowSinkFn fn;
  uintptr_t context;
} RowSink;

/* Mode word. */
#define MODE_CROP 0x0001u        /* use the caller's CropRect */
#define MODE_BLEND_OVER 0x0100u  /* bits 8-15 = 0x01: lay rows over the destination */
#define MODE_BLEND_UNDER 0x0300u /* bits 8-15 = 0x03: lay the destination over rows */
#define MODE_USER_SINK 0xFF00u   /* bits 8-15 = 0xFF: rows go to the caller's sink */

/* Flags word: filter in bits 0-3. */
#define FILTER_POINT 0u  /* point sampling */
#define FILTER_SMOOTH 1u /* linear, with [1 2 1] pre-smoothing on strong reduction */
#define FILTER_LINEAR 2u /* linear (any value 2..15) */
#define FLAG_COPY 0x10u        /* unscaled copy of the common top-left area */
#define FLAG_INTERLACED 0x100u /* scale the two fields separately */

/* Alignments: horizontal in bits 12-13, vertical in bits 14-15. */
#define ALIGN_CENTER 0u
#define ALIGN_START 1u
#define ALIGN_END 2u
#define ALIGN_CORNERS 3u
#define TRAVEX_ALIGN_H(a) ((uint32_t)(a) << 12)
#define TRAVEX_ALIGN_V(a) ((uint32_t)(a) << 14)

/* Scales and converts one frame. Returns 1 when done, 0 when refused. */
TRAVEX_API int32_t Travex(uint32_t mode, FourCC srcFourCC, const void *src,
                          int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,
                          FourCC dstFourCC, void *dst, int32_t dstPitch,
                          int32_t dstWidth, int32_t dstHeight,
                          const void *palette, uint32_t flags,
                          const CropRect *crop, const RowSink *sink);

/* Travex with a "BGRA" source; dstFourCC "RGB3" stands for "BGR3". */
TRAVEX_API int32_t Travex_BGRA_FourCC(uint32_t mode, FourCC dstFourCC,
                                      const void *src, int32_t srcPitch,
                                      int32_t srcWidth, int32_t srcHeight,
                                      void *dst, int32_t dstPitch,
                                      int32_t dstWidth, int32_t dstHeight,
                                      const void *palette, uint32_t flags,
                                      const CropRect *crop,
                                      const RowSink *sink);

/* Travex with a "BGRA" destination; srcFourCC "RGB3" stands for "BGR3". */
TRAVEX_API int32_t Travex_FourCC_BGRA(uint32_t mode, FourCC srcFourCC,
                                      const void *src, int32_t srcPitch,
                                      int32_t srcWidth, int32_t srcHeight,
                                      void *dst, int32_t dstPitch,
                                      int32_t dstWidth, int32_t dstHeight,
                                      const void *palette, uint32_t flags,
                                      const CropRect *crop,
                                      const RowSink *sink);

#ifdef __cplusplus
}
#endif

#endif /* TRAVEX_H */
