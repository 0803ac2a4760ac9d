/*
 * travex: scale and convert one uncompressed video frame per call.
 *
 * The library keeps no state between calls, starts no threads and prints
 * nothing. Usable from C (C99 and later) and C++; include/travex.hpp wraps
 * it for C++17.
 *
 * Names
 * -----
 * Every name here exists with the library's prefix: TravexFourCC,
 * TravexCropRect, TravexRowSinkFn, TravexRowSink and TRAVEX_FOURCC_BGRA,
 * TRAVEX_MODE_CROP, TRAVEX_FILTER_SMOOTH... The short names (FourCC,
 * CropRect, FOURCC_BGRA, MODE_CROP...) are defined as well unless
 * TRAVEX_NO_SHORT_NAMES is defined before the first include, which lets this
 * header sit beside others that use the same short names (libyuv's
 * FOURCC_BGRA, for one, means a different byte order).
 *
 * Frames
 * ------
 * A frame is a format, a base address, a pitch, a width and a height. The
 * base is the address of the first byte of the top row; the pitch is the
 * signed distance in bytes from one row to the next, so row y starts at
 * base + y * pitch. A bottom-up frame (as in BMP files) is passed with its
 * base at the last row in memory and a negative pitch. Each row holds its
 * width in pixels packed without gaps:
 *
 *   "BGRA", "VUYA"   4 bytes per pixel   B G R A / V U Y A
 *   "BGR3"           3 bytes per pixel   B G R
 *   "G565", "G555"   2 bytes per pixel   little-endian words, red in the top bits:
 *                                        R5 G6 B5 / 0 R5 G5 B5
 *   "YUYV", "UYVY"   2 bytes per pixel   pairs of pixels sharing U and V:
 *                                        Y0 U Y1 V / U Y0 V Y1
 *   "GRAY", "LUT8"   1 byte per pixel    grey level / palette index
 *
 * so the row takes width * bytes-per-pixel bytes and |pitch| must be at
 * least that for rows not to overlap. An odd-width 4:2:2 row ends in half a
 * pair (Y U for "YUYV", U Y for "UYVY"): its 2 * width bytes are all that is
 * read or written. Bytes between the end of a row and the next row are
 * neither read nor written. The pitch itself is not checked: a pitch of 0
 * reads one source row for every row, or stores every destination row on
 * the same bytes.
 *
 * These layouts, the palette's and the planar ones below are bytes in
 * memory, in the order shown, whatever the host's byte order: a "BGRA"
 * pixel is B at its lowest address on every host, and "G565" and "G555"
 * words are stored low byte first on big-endian hosts too. (A FourCC is a
 * number, whose lowest byte is the first letter: compare codes as numbers.)
 *
 * The palette of a "LUT8" source is 256 entries of 4 bytes, entry i at
 * bytes 4i..4i+3, used as stored: B G R A for RGB destinations, V U Y A for
 * "VUYA", "YUYV" and "UYVY".
 *
 * A planar 4:2:0 frame ("I420", "YV12") with base B, pitch P, width W and
 * height H holds three planes of one byte per sample, one after the other:
 *
 *   plane                  address                            pitch   size
 *   luma (Y)               B                                  P       W x H
 *   first chroma plane     B + P * H                          P >> 1  (W >> 1) x (H >> 1)
 *   second chroma plane    B + P * H + (P >> 1) * (H >> 1)    P >> 1  (W >> 1) x (H >> 1)
 *
 * The first chroma plane is U for "I420" and V for "YV12". P >> 1 keeps the
 * sign (-641 >> 1 is -321), and the addresses are formed with the signed
 * pitch, so with a negative pitch the chroma planes lie below B in memory.
 * With FLAG_COPY, which shrinks both frames to their common area, the
 * planes are still located from the W and H passed for each frame.
 *
 * Odd sizes: the chroma planes hold W >> 1 columns and H >> 1 rows, so an
 * odd width or height has no chroma for its last column or row. Files and
 * other libraries usually store ((W + 1) / 2) x ((H + 1) / 2) chroma
 * samples per plane with pitch (W + 1) / 2; such a frame of odd size must be
 * copied into the layout above before the call (and back after it), and its
 * last chroma column and row are then lost.
 *
 * Interlaced frames (FLAG_INTERLACED) hold the first field in the even rows
 * (0, 2, 4...) and the second field in the odd rows; each is scaled on its
 * own, and an odd last row belongs to neither.
 *
 * Results
 * -------
 * Every entry returns 1 when the frame was produced and 0 when the call was
 * refused. A refused call has written nothing, into the destination or
 * anywhere else, and has called no row sink. The reasons are:
 *   - a null source, a null destination without a caller's row sink, or
 *     MODE_USER_SINK with a null sink pointer;
 *   - a width or height outside 1..TRAVEX_MAX_DIMENSION, or a source too
 *     small for what must be scaled: a 4:2:2 source 1 pixel wide, a single
 *     source field row with FLAG_INTERLACED (for planar frames, the same
 *     holds for their chroma planes);
 *   - a code the library does not know, or a pair of formats it does not
 *     serve (the README has the table; travex::Serves in travex.hpp);
 *   - a "LUT8" source without a palette;
 *   - scratch memory that could not be obtained.
 * travex.hpp's Convert tells these apart.
 */
#ifndef TRAVEX_H
#define TRAVEX_H

#include <stdint.h>

#define TRAVEX_VERSION_MAJOR 0
#define TRAVEX_VERSION_MINOR 1
#define TRAVEX_VERSION_PATCH 0
#define TRAVEX_VERSION_STRING "0.1.0"
/* One number that orders versions: 0.1.0 is 100, 1.2.3 is 10203. */
#define TRAVEX_VERSION \
  (TRAVEX_VERSION_MAJOR * 10000 + TRAVEX_VERSION_MINOR * 100 + TRAVEX_VERSION_PATCH)

#if defined(_WIN32)
#if defined(TRAVEX_BUILDING_LIBRARY)
#define TRAVEX_API __declspec(dllexport)
#else
#define TRAVEX_API
#endif
#elif defined(__GNUC__)
#define TRAVEX_API __attribute__((visibility("default")))
#else
#define TRAVEX_API
#endif

/* The calling convention of the three entries and of every TravexRowSinkFn
 * (the caller's sink as well as the library's own row functions): the
 * platform's C convention, cdecl. Only 32-bit x86 Windows has a choice, and
 * there its compilers can be told to default to another (MSVC's /Gz or /Gr,
 * GCC's -mrtd), so the header names __cdecl: the caller cleans the stack,
 * the exported names stay undecorated ("Travex", never "_Travex@60"), and
 * it is what other languages' foreign-function interfaces assume for a C
 * library. Elsewhere there is one convention and the macro is empty. The
 * library itself is built with its compiler's default, which is cdecl. */
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define TRAVEX_CALL __cdecl
#else
#define TRAVEX_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A pixel format: four ASCII bytes, lowest byte first, spell its name. */
typedef uint32_t TravexFourCC;

#define TRAVEX_FOURCC(a, b, c, d)                                   \
  ((TravexFourCC)(uint8_t)(a) | ((TravexFourCC)(uint8_t)(b) << 8) | \
   ((TravexFourCC)(uint8_t)(c) << 16) | ((TravexFourCC)(uint8_t)(d) << 24))

#define TRAVEX_FOURCC_BGRA ((TravexFourCC)0x41524742u) /* B, G, R, A: 4 bytes per pixel */
#define TRAVEX_FOURCC_VUYA ((TravexFourCC)0x41595556u) /* V, U, Y, A: 4:4:4 YUV */
#define TRAVEX_FOURCC_BGR3 ((TravexFourCC)0x33524742u) /* B, G, R: 3 bytes per pixel */
#define TRAVEX_FOURCC_G565 ((TravexFourCC)0x35363547u) /* 16-bit 5:6:5 RGB, destination only */
#define TRAVEX_FOURCC_G555 ((TravexFourCC)0x35353547u) /* 16-bit 5:5:5 RGB, destination only */
#define TRAVEX_FOURCC_YUYV ((TravexFourCC)0x56595559u) /* packed 4:2:2: Y0 U Y1 V */
#define TRAVEX_FOURCC_UYVY ((TravexFourCC)0x59565955u) /* packed 4:2:2: U Y0 V Y1 */
#define TRAVEX_FOURCC_GRAY ((TravexFourCC)0x59415247u) /* 8-bit grey */
#define TRAVEX_FOURCC_LUT8 ((TravexFourCC)0x3854554Cu) /* 8-bit palette index, source only */
#define TRAVEX_FOURCC_I420 ((TravexFourCC)0x30323449u) /* planar 4:2:0: Y, U, V planes */
#define TRAVEX_FOURCC_YV12 ((TravexFourCC)0x32315659u) /* planar 4:2:0: Y, V, U planes */
#define TRAVEX_FOURCC_RGB3 ((TravexFourCC)0x33424752u) /* "BGR3", in the two shorthands only */

/* Widths and heights run from 1 to this. */
#define TRAVEX_MAX_DIMENSION 65536

/* Source area mapped onto the whole destination, in 1/256 pixel, corners
 * inclusive: w x h whole pixels from column c and row r are
 * {c * 256, r * 256, (c + w - 1) * 256, (r + h - 1) * 256}. x0 > x1 mirrors
 * left to right, y0 > y1 turns upside down. Without one the whole source is
 * used: {0, 0, (srcWidth - 1) * 256, (srcHeight - 1) * 256}. */
typedef struct TravexCropRect {
  int32_t x0;
  int32_t y0;
  int32_t x1;
  int32_t y1;
} TravexCropRect;

/* A row function: delivers srcRow (pixelCount pixels) for the destination
 * row at dstRow. context is handed over unchanged. */
typedef void(TRAVEX_CALL *TravexRowSinkFn)(uintptr_t context, void *dstRow, const void *srcRow,
                                           int32_t pixelCount);

/* A row sink; a null fn means no sink. With TRAVEX_MODE_USER_SINK it is
 * called once per destination row, top row first (the first field before
 * the second; for planar frames the luma plane first, then the plane made
 * from the source's first chroma plane, then the other), with a finished
 * row in the destination format that is valid during the call only, and
 * dstRow the address that row has in the destination frame. The library
 * then writes nothing into the destination itself, which may be null. */
typedef struct TravexRowSink {
  TravexRowSinkFn fn;
  uintptr_t context;
} TravexRowSink;

/* Mode word. */
#define TRAVEX_MODE_CROP 0x0001u        /* use the caller's crop rectangle */
#define TRAVEX_MODE_BLEND_OVER 0x0100u  /* bits 8-15 = 0x01: lay rows over the destination */
#define TRAVEX_MODE_BLEND_UNDER 0x0300u /* bits 8-15 = 0x03: lay the destination over rows */
#define TRAVEX_MODE_USER_SINK 0xFF00u   /* bits 8-15 = 0xFF: rows go to the caller's sink */

/* Flags word: filter in bits 0-3. */
#define TRAVEX_FILTER_POINT 0u        /* point sampling */
#define TRAVEX_FILTER_SMOOTH 1u       /* linear, with [1 2 1] pre-smoothing on strong reduction */
#define TRAVEX_FILTER_LINEAR 2u       /* linear (any value 2..15) */
#define TRAVEX_FLAG_COPY 0x10u        /* unscaled copy of the common top-left area */
#define TRAVEX_FLAG_INTERLACED 0x100u /* scale the two fields separately */

/* Alignments: horizontal in bits 12-13, vertical in bits 14-15. */
#define TRAVEX_ALIGN_CENTER 0u
#define TRAVEX_ALIGN_START 1u
#define TRAVEX_ALIGN_END 2u
#define TRAVEX_ALIGN_CORNERS 3u
#define TRAVEX_ALIGN_H(a) ((uint32_t)(a) << 12)
#define TRAVEX_ALIGN_V(a) ((uint32_t)(a) << 14)

/* Scales and converts one frame. Returns 1 when done, 0 when refused. */
TRAVEX_API int32_t TRAVEX_CALL Travex(uint32_t mode, TravexFourCC srcFourCC, const void *src,
                                      int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,
                                      TravexFourCC dstFourCC, void *dst, int32_t dstPitch,
                                      int32_t dstWidth, int32_t dstHeight, const void *palette,
                                      uint32_t flags, const TravexCropRect *crop,
                                      const TravexRowSink *sink);

/* Travex with a "BGRA" source; dstFourCC "RGB3" stands for "BGR3". */
TRAVEX_API int32_t TRAVEX_CALL Travex_BGRA_FourCC(
    uint32_t mode, TravexFourCC dstFourCC, const void *src, int32_t srcPitch, int32_t srcWidth,
    int32_t srcHeight, void *dst, int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,
    const void *palette, uint32_t flags, const TravexCropRect *crop, const TravexRowSink *sink);

/* Travex with a "BGRA" destination; srcFourCC "RGB3" stands for "BGR3". */
TRAVEX_API int32_t TRAVEX_CALL Travex_FourCC_BGRA(
    uint32_t mode, TravexFourCC srcFourCC, const void *src, int32_t srcPitch, int32_t srcWidth,
    int32_t srcHeight, void *dst, int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,
    const void *palette, uint32_t flags, const TravexCropRect *crop, const TravexRowSink *sink);

#ifdef __cplusplus
}
#endif

/* The short names, unless TRAVEX_NO_SHORT_NAMES is defined. */
#ifndef TRAVEX_NO_SHORT_NAMES
typedef TravexFourCC FourCC;
typedef TravexCropRect CropRect;
typedef TravexRowSinkFn RowSinkFn;
typedef TravexRowSink RowSink;

#define FOURCC_BGRA TRAVEX_FOURCC_BGRA
#define FOURCC_VUYA TRAVEX_FOURCC_VUYA
#define FOURCC_BGR3 TRAVEX_FOURCC_BGR3
#define FOURCC_G565 TRAVEX_FOURCC_G565
#define FOURCC_G555 TRAVEX_FOURCC_G555
#define FOURCC_YUYV TRAVEX_FOURCC_YUYV
#define FOURCC_UYVY TRAVEX_FOURCC_UYVY
#define FOURCC_GRAY TRAVEX_FOURCC_GRAY
#define FOURCC_LUT8 TRAVEX_FOURCC_LUT8
#define FOURCC_I420 TRAVEX_FOURCC_I420
#define FOURCC_YV12 TRAVEX_FOURCC_YV12
#define FOURCC_RGB3 TRAVEX_FOURCC_RGB3

#define MODE_CROP TRAVEX_MODE_CROP
#define MODE_BLEND_OVER TRAVEX_MODE_BLEND_OVER
#define MODE_BLEND_UNDER TRAVEX_MODE_BLEND_UNDER
#define MODE_USER_SINK TRAVEX_MODE_USER_SINK

#define FILTER_POINT TRAVEX_FILTER_POINT
#define FILTER_SMOOTH TRAVEX_FILTER_SMOOTH
#define FILTER_LINEAR TRAVEX_FILTER_LINEAR
#define FLAG_COPY TRAVEX_FLAG_COPY
#define FLAG_INTERLACED TRAVEX_FLAG_INTERLACED

#define ALIGN_CENTER TRAVEX_ALIGN_CENTER
#define ALIGN_START TRAVEX_ALIGN_START
#define ALIGN_END TRAVEX_ALIGN_END
#define ALIGN_CORNERS TRAVEX_ALIGN_CORNERS
#endif /* TRAVEX_NO_SHORT_NAMES */

#endif /* TRAVEX_H */
