// The x86 vector rows: every row the install functions of init.cpp put in
// place, listed per level and declared by family, and the SSE2 pieces that
// more than one file builds its rows from.
#ifndef TRAVEX_SCALE_X86_ROWS_X86_H
#define TRAVEX_SCALE_X86_ROWS_X86_H

#include <xmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "cpu/cpu.h"
#include "scale/row_decls.h"

namespace travex {

// A row that is the first to read a frame's source row asks for the bytes
// this far ahead of its step, so that reads from memory stay in flight while
// it computes (past the row's end that is the next row: a frame is read row
// after row). A prefetch never faults, so it may point past the frame; rows
// shorter than this do not ask, as the lines would lie past the frame more
// often than not (and only miss in the TLB).
constexpr uintptr_t kSourceAhead = 2048;

TRAVEX_TARGET_SSE2 inline void AskAhead(const uint8_t* p) {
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

// Pieces of the in-place 2:1 halving of a row of length samples of
// sampleBytes (1 or 4) bytes, for vector versions that do the bulk: the head
// stores outputs 0, 1 and 2 (the row holds at least 8 samples); the tail
// stores outputs j .. (length >> 1) - 1 once outputs 0 .. j-1 are stored
// (j >= 3).
void HalveHeadSse2(uint8_t* row, int32_t sampleBytes, int32_t length);
void HalveTailSse2(uint8_t* row, int32_t sampleBytes, int32_t length, int32_t j);
// The same pieces of the first halving of a 4-byte row read from in into
// out (the row holds at least 8 samples).
void HalveHead4FromSse2(uint8_t* out, const uint8_t* in);
void HalveTail4FromSse2(uint8_t* out, const uint8_t* in, int32_t length, int32_t j);
// Outputs 0, 1 and (length >> 1) - 1 of a 4-byte row of at least 8 samples
// read from in, the three outputs of the [1 2 1] tap.
void HalveEdges4FromSse2(uint8_t* out, const uint8_t* in, int32_t length);

// Bytes from .. to - 1 of out as the [1 2 1]/4 smoothing of in, each byte
// with the neighbours stride bytes either side (in[from - stride] ..
// in[to - 1 + stride] are read).
void SmoothBytesSse2(uint8_t* out, const uint8_t* in, size_t stride, size_t from, size_t to);

// Every row the install functions of init.cpp put in place, in one list per
// level, from which they are declared here and which the level tests walk:
// a row on a list that its level does not install fails them. (The AVX2
// resampling rows finish their rows with the SSE2 ones.)
//
// The rows of the SSE2 level, as ROW(family, name) for a function and
// SIZED(family, name, k) for the k-byte instance of a row built for pixels
// of 1 to 4 bytes.
#define TRAVEX_SSE2_ROWS(ROW, SIZED)       \
  ROW(RESAMPLE, ResampleLinear1Sse2)       \
  ROW(RESAMPLE, ResampleNearest1Sse2)      \
  ROW(RESAMPLE, ResampleLinear3Sse2)       \
  ROW(RESAMPLE, ResampleNearest3Sse2)      \
  ROW(RESAMPLE, ResampleLinear4Sse2)       \
  ROW(RESAMPLE, ResampleNearest4Sse2)      \
  ROW(RESAMPLE, ResampleLinear4To3Sse2)    \
  ROW(RESAMPLE, ResampleNearest4To3Sse2)   \
  ROW(RESAMPLE, ResampleLinearPal4Sse2)    \
  ROW(RESAMPLE, ResampleNearestPal4Sse2)   \
  ROW(RESAMPLE, ResampleLinearPal3Sse2)    \
  ROW(RESAMPLE, ResampleNearestPal3Sse2)   \
  ROW(RESAMPLE, ResampleLinearYUYVSse2)    \
  ROW(RESAMPLE, ResampleNearestYUYVSse2)   \
  ROW(RESAMPLE, ResampleLinearUYVYSse2)    \
  ROW(RESAMPLE, ResampleNearestUYVYSse2)   \
  ROW(SMOOTH, SmoothRow1Sse2)              \
  ROW(SMOOTH, SmoothRow3Sse2)              \
  ROW(SMOOTH, SmoothRow4Sse2)              \
  ROW(SMOOTH, SmoothRowYUYVSse2)           \
  ROW(SMOOTH, SmoothRowUYVYSse2)           \
  ROW(HALVE, HalveRow1Sse2)                \
  ROW(HALVE, HalveRow3Sse2)                \
  ROW(HALVE, HalveRow4Sse2)                \
  ROW(HALVE_FROM, HalveRowFrom4Sse2)       \
  ROW(PAIR_FRAME, HalvePairFrame4Sse2)     \
  ROW(HALVE, HalveRowYUYVSse2)             \
  ROW(HALVE, HalveRowUYVYSse2)             \
  SIZED(BLEND, BlendSameLayoutSse2, 1)     \
  SIZED(BLEND, BlendSameLayoutSse2, 2)     \
  SIZED(BLEND, BlendSameLayoutSse2, 3)     \
  SIZED(BLEND, BlendSameLayoutSse2, 4)     \
  ROW(BLEND, BlendRows1To3Sse2)            \
  ROW(BLEND, BlendRows1To4Sse2)            \
  ROW(BLEND, BlendRows3To4Sse2)            \
  SIZED(AVERAGE, AverageSameLayoutSse2, 1) \
  SIZED(AVERAGE, AverageSameLayoutSse2, 2) \
  SIZED(AVERAGE, AverageSameLayoutSse2, 3) \
  SIZED(AVERAGE, AverageSameLayoutSse2, 4) \
  ROW(AVERAGE, AverageRows1To3Sse2)        \
  ROW(AVERAGE, AverageRows1To4Sse2)        \
  ROW(AVERAGE, AverageRows3To4Sse2)        \
  SIZED(WIDEN, WidenSameLayoutSse2, 1)     \
  SIZED(WIDEN, WidenSameLayoutSse2, 2)     \
  SIZED(WIDEN, WidenSameLayoutSse2, 3)     \
  SIZED(WIDEN, WidenSameLayoutSse2, 4)     \
  ROW(WIDEN, WidenRow1To3Sse2)             \
  ROW(WIDEN, WidenRow1To4Sse2)             \
  ROW(WIDEN, WidenRow3To4Sse2)             \
  ROW(STREAM, StreamRowSse2)               \
  ROW(STREAM_AVERAGE, StreamAverageSse2)   \
  ROW(STREAM_BLEND, StreamBlendSse2)

// The rows of the AVX2 level, the same way.
#define TRAVEX_AVX2_ROWS(ROW, SIZED)        \
  ROW(RESAMPLE, ResampleLinear3Avx2)        \
  ROW(PLANNED, ResamplePlannedAvx2)         \
  ROW(SHIFT_RUNS, ResampleShiftRuns3Avx2)   \
  ROW(RESAMPLE, ResampleLinear4Avx2)        \
  ROW(RESAMPLE, ResampleLinear4To3Avx2)     \
  ROW(RESAMPLE, ResampleLinearPal4Avx2)     \
  ROW(RESAMPLE, ResampleLinearPal3Avx2)     \
  ROW(SMOOTH, SmoothRow1Avx2)               \
  ROW(SMOOTH, SmoothRow3Avx2)               \
  ROW(SMOOTH, SmoothRow4Avx2)               \
  ROW(HALVE, HalveRow1Avx2)                 \
  ROW(HALVE, HalveRow4Avx2)                 \
  ROW(HALVE, HalveRow3Avx2)                 \
  ROW(HALVE_FROM, HalveRowFrom4Avx2)        \
  ROW(HALVE_PAIR, HalvePairFrom4Avx2)       \
  ROW(PAIR_FRAME, HalvePairFrame4Avx2)      \
  ROW(HALVE_PAIR, HalvePairRows4Avx2)       \
  ROW(HALVE_PAIR, StreamHalvePairRows4Avx2) \
  ROW(HALVE_PAIR, QuarterPairRows4Avx2)     \
  ROW(HALVE_PAIR, HalvePairBuilt3Avx2)      \
  ROW(HALVE_PAIR, HalvePairBuilt3To4Avx2)   \
  SIZED(BLEND, BlendSameLayoutAvx2, 1)      \
  SIZED(BLEND, BlendSameLayoutAvx2, 2)      \
  SIZED(BLEND, BlendSameLayoutAvx2, 3)      \
  SIZED(BLEND, BlendSameLayoutAvx2, 4)      \
  SIZED(AVERAGE, AverageSameLayoutAvx2, 1)  \
  SIZED(AVERAGE, AverageSameLayoutAvx2, 2)  \
  SIZED(AVERAGE, AverageSameLayoutAvx2, 3)  \
  SIZED(AVERAGE, AverageSameLayoutAvx2, 4)  \
  ROW(BLEND, BlendRows3To4Avx2)             \
  ROW(AVERAGE, AverageRows3To4Avx2)         \
  SIZED(WIDEN, WidenSameLayoutAvx2, 1)      \
  SIZED(WIDEN, WidenSameLayoutAvx2, 2)      \
  SIZED(WIDEN, WidenSameLayoutAvx2, 3)      \
  SIZED(WIDEN, WidenSameLayoutAvx2, 4)      \
  ROW(STREAM, StreamRowAvx2)                \
  ROW(STREAM_AVERAGE, StreamAverageAvx2)    \
  ROW(STREAM_BLEND, StreamBlendAvx2)

template <int K>
TRAVEX_DECL_BLEND_FN(BlendSameLayoutSse2);
template <int K>
TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutSse2);
template <int K>
TRAVEX_DECL_WIDEN_FN(WidenSameLayoutSse2);
template <int K>
TRAVEX_DECL_BLEND_FN(BlendSameLayoutAvx2);
template <int K>
TRAVEX_DECL_AVERAGE_FN(AverageSameLayoutAvx2);
template <int K>
TRAVEX_DECL_WIDEN_FN(WidenSameLayoutAvx2);

TRAVEX_SSE2_ROWS(TRAVEX_DECLARE_ROW, TRAVEX_DECLARE_SIZED_ROW)
TRAVEX_AVX2_ROWS(TRAVEX_DECLARE_ROW, TRAVEX_DECLARE_SIZED_ROW)

}  // namespace travex

#endif
