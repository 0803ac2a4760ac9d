/* A Windows host that loads travex.dll at run time instead of linking its
 * import library: LoadLibrary, then GetProcAddress for each entry by its
 * name. It converts a "BGR3" frame to "BGRA" through each entry, hands the
 * rows of a scaled frame to a row sink of its own, and shows a refused
 * call. Only the header is needed to build it:
 *   x86_64-w64-mingw32-gcc -I include load_dll.c -o load_dll.exe
 * Run it beside travex.dll, or name the DLL: load_dll.exe path\travex.dll */
#include <malloc.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <travex.h>

/* The entries' type, with the header's calling convention. */
typedef int32_t(TRAVEX_CALL *EntryFn)(uint32_t mode, TravexFourCC fourCC, const void *src,
                                      int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,
                                      void *dst, int32_t dstPitch, int32_t dstWidth,
                                      int32_t dstHeight, const void *palette, uint32_t flags,
                                      const TravexCropRect *crop, const TravexRowSink *sink);
typedef int32_t(TRAVEX_CALL *TravexFn)(uint32_t mode, TravexFourCC srcFourCC, const void *src,
                                       int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,
                                       TravexFourCC dstFourCC, void *dst, int32_t dstPitch,
                                       int32_t dstWidth, int32_t dstHeight, const void *palette,
                                       uint32_t flags, const TravexCropRect *crop,
                                       const TravexRowSink *sink);

enum { kW = 6, kH = 4 };

static int Fail(const char *what) {
  fprintf(stderr, "load_dll: %s\n", what);
  return 1;
}

/* Every pixel of dst (kW x kH "BGRA") is the "BGR3" pixel of src with
 * alpha 255. */
static int SameAsSource(const uint8_t *src, const uint8_t *dst) {
  for (int i = 0; i < kW * kH; ++i) {
    if (memcmp(src + 3 * i, dst + 4 * i, 3) != 0 || dst[4 * i + 3] != 255) return 0;
  }
  return 1;
}

/* The host's row sink: counts the rows and checks their length. */
struct SinkState {
  int rows;
  int wrongCount;
};
static void TRAVEX_CALL CountRow(uintptr_t context, void *dstRow, const void *row,
                                 int32_t pixelCount) {
  struct SinkState *state = (struct SinkState *)context;
  (void)dstRow;
  (void)row;
  state->rows += 1;
  if (pixelCount != kW / 2) state->wrongCount += 1;
}

/* A call from a stack moved down by shift bytes. 32-bit hosts keep the
 * stack aligned to 4 bytes only (MSVC's code does; this program is built
 * that way for 32 bits), so the library must not expect 16. */
static __attribute__((noinline)) int ScaleAt(TravexFn travex, int shift, const uint8_t *src,
                                             uint8_t *dst) {
  volatile char *pad = alloca(shift);
  pad[0] = 0;
  return travex(0, FOURCC_BGRA, src, kW * 4, kW, kH, FOURCC_YUYV, dst, kW, kW / 2, kH / 2, NULL,
                FILTER_SMOOTH, NULL, NULL);
}

int main(int argc, char **argv) {
  const char *name = argc > 1 ? argv[1] : "travex.dll";
  HMODULE dll = LoadLibraryA(name);
  if (!dll) return Fail("LoadLibrary failed");
  /* GetProcAddress returns a generic function pointer; the cast through
   * void * is the usual way to give it its real type. */
  TravexFn travex = (TravexFn)(void *)GetProcAddress(dll, "Travex");
  EntryFn fromBgra = (EntryFn)(void *)GetProcAddress(dll, "Travex_BGRA_FourCC");
  EntryFn toBgra = (EntryFn)(void *)GetProcAddress(dll, "Travex_FourCC_BGRA");
  if (!travex || !fromBgra || !toBgra) return Fail("an entry is missing from the export table");
  printf("%s: Travex, Travex_BGRA_FourCC and Travex_FourCC_BGRA found by name\n", name);

  uint8_t bgr3[kW * kH * 3], bgra[kW * kH * 4], back[kW * kH * 3];
  for (int i = 0; i < (int)sizeof bgr3; ++i) bgr3[i] = (uint8_t)(37 * i + 11);

  /* The same picture through the general entry and the shorthand ("RGB3"
   * is the shorthands' other name for "BGR3"). */
  memset(bgra, 0, sizeof bgra);
  if (!travex(0, FOURCC_BGR3, bgr3, kW * 3, kW, kH, FOURCC_BGRA, bgra, kW * 4, kW, kH, NULL,
              FILTER_POINT, NULL, NULL) ||
      !SameAsSource(bgr3, bgra)) {
    return Fail("Travex: BGR3 -> BGRA gave the wrong bytes");
  }
  memset(bgra, 0, sizeof bgra);
  if (!toBgra(0, FOURCC_RGB3, bgr3, kW * 3, kW, kH, bgra, kW * 4, kW, kH, NULL, FILTER_POINT, NULL,
              NULL) ||
      !SameAsSource(bgr3, bgra)) {
    return Fail("Travex_FourCC_BGRA: BGR3 -> BGRA gave the wrong bytes");
  }
  /* And back, which drops the alpha. */
  if (!fromBgra(0, FOURCC_BGR3, bgra, kW * 4, kW, kH, back, kW * 3, kW, kH, NULL, FILTER_POINT,
                NULL, NULL) ||
      memcmp(back, bgr3, sizeof back) != 0) {
    return Fail("Travex_BGRA_FourCC: BGRA -> BGR3 gave the wrong bytes");
  }
  printf("BGR3 %dx%d -> BGRA -> BGR3 through the three entries: bytes kept\n", kW, kH);

  /* The library calls the host back: each row of a half-size frame goes to
   * the host's sink, and nothing is written into the (null) destination. */
  struct SinkState state = {0, 0};
  const TravexRowSink sink = {CountRow, (uintptr_t)&state};
  if (!travex(TRAVEX_MODE_USER_SINK, FOURCC_BGRA, bgra, kW * 4, kW, kH, FOURCC_UYVY, NULL, kW,
              kW / 2, kH / 2, NULL, FILTER_LINEAR, NULL, &sink) ||
      state.rows != kH / 2 || state.wrongCount != 0) {
    return Fail("the row sink did not receive every row");
  }
  printf("BGRA %dx%d -> UYVY %dx%d into the host's row sink: %d rows\n", kW, kH, kW / 2, kH / 2,
         state.rows);

  uint8_t yuyv[4][kW * kH / 2];
  for (int k = 0; k < 4; ++k) {
    if (!ScaleAt(travex, 4 * (k + 1), bgra, yuyv[k]) || memcmp(yuyv[k], yuyv[0], sizeof yuyv[0]))
      return Fail("a call from a stack aligned to 4 bytes went wrong");
  }
  printf("BGRA -> YUYV from four stack alignments: the same bytes\n");

  /* A pair the library does not serve is refused, with nothing written. */
  memset(back, 0x5C, sizeof back);
  if (fromBgra(0, FOURCC_I420, bgra, kW * 4, kW, kH, back, kW, kW, kH, NULL, FILTER_POINT, NULL,
               NULL) != 0 ||
      back[0] != 0x5C) {
    return Fail("BGRA -> I420 was not refused");
  }
  printf("BGRA -> I420 refused\n");

  FreeLibrary(dll);
  return 0;
}
