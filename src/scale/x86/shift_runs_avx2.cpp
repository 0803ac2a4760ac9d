// The AVX2 row of 3-byte resampling by shift runs, of one row or of the
// two rows of a pair: 32 output bytes a step, then one step of 16, both
// samples of each byte loaded straight from the source and widened to 16
// bits, weighed by a rounding multiply. A run's last step may run past its
// end into the next run's bytes, which that run then writes; the bytes
// where a step would pass the row's end, in the output or the source, are
// made one at a time.
#include "cpu/cpu.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "scale/shift_runs.h"
#include "scale/x86/pieces_avx2.h"
#include "scale/x86/rows_x86.h"

namespace travex {
namespace {

// Sixteen output bytes from their first samples at a (the second ones 3
// bytes on) and their halved weights.
TRAVEX_TARGET_AVX2 inline __m256i ShiftWords(const uint8_t* a, const int16_t* w) {
  const __m256i l = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
  const __m256i h = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 3)));
  const __m256i weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
  return _mm256_add_epi16(l, _mm256_mulhrs_epi16(_mm256_sub_epi16(h, l), weight));
}

// A step of 32 output bytes into out.
TRAVEX_TARGET_AVX2 inline void ShiftStep32(uint8_t* out, const uint8_t* a, const int16_t* w) {
  const __m256i packed = _mm256_packus_epi16(ShiftWords(a, w), ShiftWords(a + 16, w + 16));
  StoreU256(out, _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
}

// A step of 16.
TRAVEX_TARGET_AVX2 inline void ShiftStep16(uint8_t* out, const uint8_t* a, const int16_t* w) {
  const __m256i x = ShiftWords(a, w);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_packus_epi16(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1)));
}

// One row, src0 into out0, or (Rows 2) two through the same runs, src1
// into out1 as well. (Each compiled on its own, as the two inlined into one
// caller crowd each other's registers.) Two rows are the rows of a pair,
// the next pair's rows below them: read side by side, they no longer make
// one stream through memory that the processor fetches ahead on its own,
// so each step asks for the next pair's bytes where it reads.
template <int Rows>
[[gnu::noinline]] TRAVEX_TARGET_AVX2 void ResampleRunRows(const ShiftRuns& runs,
                                                          const uint8_t* src0, const uint8_t* src1,
                                                          uint8_t* out0, uint8_t* out1) {
  // (Held here, as the stores might otherwise be taken to change them.)
  const int16_t* const w = runs.halfWeights;
  const ShiftRun* const list = runs.runs;
  const int32_t count = runs.count;
  const ptrdiff_t pitch = Rows == 2 ? src1 - src0 : 0;
  for (int32_t k = 0; k < count; ++k) {
    const ShiftRun run = list[k];
    int32_t o = run.first;
    for (; o < run.wide; o += 32) {
      ShiftStep32(out0 + o, src0 + (run.shift + o), w + o);
      if (Rows == 2) {
        ShiftStep32(out1 + o, src1 + (run.shift + o), w + o);
        const uint8_t* const next = src1 + (pitch + run.shift + o);
        _mm_prefetch(reinterpret_cast<const char*>(next), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(next + pitch), _MM_HINT_T0);
      }
    }
    if (o < run.narrow) {
      ShiftStep16(out0 + o, src0 + (run.shift + o), w + o);
      if (Rows == 2) ShiftStep16(out1 + o, src1 + (run.shift + o), w + o);
      o += 16;
    }
    for (; o < run.end; ++o) {
      out0[o] = ShiftRunByte(runs, src0, run.shift, o);
      if (Rows == 2) out1[o] = ShiftRunByte(runs, src1, run.shift, o);
    }
  }
}

}  // namespace

TRAVEX_TARGET_AVX2 void ResampleShiftRuns3Avx2(const ShiftRuns& runs, const uint8_t* src,
                                               uint8_t* out, const uint8_t* src2, uint8_t* out2) {
  if (src2 == nullptr) {
    ResampleRunRows<1>(runs, src, nullptr, out, nullptr);
  } else {
    ResampleRunRows<2>(runs, src, src2, out, out2);
  }
}

}  // namespace travex
