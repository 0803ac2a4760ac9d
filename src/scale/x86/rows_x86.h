// The x86 vector row operations that more than one file uses: the rows the
// install functions assign from other files, and the SSE2 pieces the AVX2
// versions finish their rows with.
#ifndef TRAVEX_SCALE_ROWS_X86_H
#define TRAVEX_SCALE_ROWS_X86_H

#include <xmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

// A row that is the first to read a frame's source row asks for the bytes
// this far ahead of its step, so that reads from memory stay in flight while
// it computes (past the row's end that is the next row: a frame is read row
// after row). A prefetch never faults, so it may point past the frame; rows
// shorter than this do not ask, as the lines would lie past the frame more
// often than not (and only miss in the TLB).
constexpr uintptr_t kSourceAhead = 2048;

inline void AskAhead(const uint8_t* p) {
  _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + kSourceAhead),
               _MM_HINT_T0);
}

// bytes bytes of (top + bottom + 1) >> 1.
void AverageBytesSse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom, size_t bytes);

// bytes bytes of top + (((bottom - top) * weight + 32768) >> 16), weight in
// 0..65536.
void BlendBytesSse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight,
                    size_t bytes);

// Copies n bytes from in to out.
void CopyBytesSse2(uint8_t* out, const uint8_t* in, size_t n);

// Bytes in one cache line, the unit the stream rows store past the caches.
constexpr size_t kStreamLine = 64;

// Bytes from dst to the next cache-line boundary, at most n.
inline size_t LineHead(const uint8_t* dst, size_t n) {
  const size_t head = (0 - reinterpret_cast<uintptr_t>(dst)) & (kStreamLine - 1);
  return head < n ? head : n;
}

// A streamed row of bytes bytes at dst in three parts: [0, head) before
// the first cache-line boundary, the whole lines [head, end), and
// [end, n) after them. Only the whole lines take streamed stores, so no
// line takes both kinds.
struct LineSpan {
  size_t n, head, end;
};

inline LineSpan SplitAtLines(const uint8_t* dst, int32_t bytes) {
  const size_t n = bytes > 0 ? static_cast<size_t>(bytes) : 0;
  const size_t head = LineHead(dst, n);
  return {n, head, head + ((n - head) & ~(kStreamLine - 1))};
}

// SSE2 horizontal resampling: 1, 3 and 4 are the bytes of a source and a
// cached pixel, 4To3 drops the source's fourth byte, Pal4 and Pal3 expand
// palette indices into whole entries or their first three bytes, and the
// 4:2:2 rows keep their layout.
#define TRAVEX_DECLARE_RESAMPLE_SSE2(name)                                            \
  void name##Sse2(const SampleEntry* table, const SampleEntry* chroma, int32_t count, \
                  const uint8_t* src, uint8_t* out, const uint8_t* palette);
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinear1)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearest1)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinear3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearest3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinear4)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearest4)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinear4To3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearest4To3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinearPal4)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearestPal4)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinearPal3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearestPal3)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinearYUYV)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleLinearUYVY)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearestYUYV)
TRAVEX_DECLARE_RESAMPLE_SSE2(ResampleNearestUYVY)
#undef TRAVEX_DECLARE_RESAMPLE_SSE2

// Bytes from .. to - 1 of out as the [1 2 1]/4 smoothing of in, each byte
// with the neighbours stride bytes either side (in[from - stride] ..
// in[to - 1 + stride] are read).
void SmoothBytesSse2(uint8_t* out, const uint8_t* in, size_t stride, size_t from, size_t to);

// Pieces of the in-place 2:1 decimation of a row of length samples of
// sampleBytes (1 or 4) bytes, for vector versions that do the bulk: the head
// stores outputs 0, 1 and 2 (the row holds at least 8 samples); the tail
// stores outputs j .. (length >> 1) - 1 once outputs 0 .. j-1 are stored
// (j >= 3).
void DecimateHeadSse2(uint8_t* row, int32_t sampleBytes, int32_t length);
// The same pieces of the first halving of a 4-byte row read from in into
// out (the row holds at least 8 samples).
void DecimateHead4FromSse2(uint8_t* out, const uint8_t* in);
// Outputs 0, 1 and (length >> 1) - 1 of a 4-byte row of at least 8 samples
// read from in, the three outputs of the [1 2 1] tap.
void DecimateEdges4FromSse2(uint8_t* out, const uint8_t* in, int32_t length);
void DecimateTail4FromSse2(uint8_t* out, const uint8_t* in, int32_t length, int32_t j);
void DecimateRowFrom4Sse2(uint8_t* out, const uint8_t* in, int32_t length);
void DecimateTailSse2(uint8_t* row, int32_t sampleBytes, int32_t length, int32_t j);

// SSE2 versions of the row pre-filters of the same names.
void SmoothRow4Sse2(uint8_t* out, const uint8_t* in, int32_t length);
void SmoothRow3Sse2(uint8_t* out, const uint8_t* in, int32_t length);
void SmoothRow1Sse2(uint8_t* out, const uint8_t* in, int32_t length);
void SmoothRowYUYVSse2(uint8_t* out, const uint8_t* in, int32_t n);
void SmoothRowUYVYSse2(uint8_t* out, const uint8_t* in, int32_t n);
void DecimateRow4Sse2(uint8_t* row, int32_t length);
void DecimateRow3Sse2(uint8_t* row, int32_t length);
void DecimateRow1Sse2(uint8_t* row, int32_t length);
void DecimateRowYUYVSse2(uint8_t* row, int32_t n);
void DecimateRowUYVYSse2(uint8_t* row, int32_t n);

// AVX2 versions of the row pre-filters of the same names.
void SmoothRow4Avx2(uint8_t* out, const uint8_t* in, int32_t length);
void SmoothRow3Avx2(uint8_t* out, const uint8_t* in, int32_t length);
void SmoothRow1Avx2(uint8_t* out, const uint8_t* in, int32_t length);
void DecimateRow4Avx2(uint8_t* row, int32_t length);
void DecimateRowFrom4Avx2(uint8_t* out, const uint8_t* in, int32_t length);
void HalvePairFrom4Avx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length);
void HalvePairRows4Avx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length);
void StreamHalvePairRows4Avx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                              int32_t length);
void DecimateRow3Avx2(uint8_t* row, int32_t length);
void DecimateRow1Avx2(uint8_t* row, int32_t length);

}  // namespace travex

#endif
