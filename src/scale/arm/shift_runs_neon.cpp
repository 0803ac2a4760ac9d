// The NEON row of 3-byte resampling by shift runs, of one row or of the
// two rows of a pair: 16 output bytes a step, both samples of each byte
// loaded straight from the source, their difference widened to 16 bits and
// weighed by a rounding doubling multiply, (2 d w + 32768) >> 16, which
// never saturates at the runs' halved weights. A run's last step may run
// past its end into the next run's bytes, which that run then writes; the
// bytes where a step would pass the row's end, in the output or the
// source, are made one at a time.
#include "scale/arm/rows_neon.h"

#include <arm_neon.h>

#include <cstdint>

#include "scale/shift_runs.h"

namespace travex {
namespace {

// Eight output bytes from the low or high halves of their samples.
inline uint8x8_t ShiftHalf(uint16x8_t difference, uint8x8_t first, const int16_t* w) {
  const int16x8_t scaled = vqrdmulhq_s16(vreinterpretq_s16_u16(difference), vld1q_s16(w));
  return vqmovun_s16(vreinterpretq_s16_u16(vaddw_u8(vreinterpretq_u16_s16(scaled), first)));
}

inline uint8x16_t ShiftBytes(const uint8_t* a, const int16_t* w) {
  const uint8x16_t l = vld1q_u8(a), h = vld1q_u8(a + 3);
  return vcombine_u8(ShiftHalf(vsubl_u8(vget_low_u8(h), vget_low_u8(l)), vget_low_u8(l), w),
                     ShiftHalf(vsubl_high_u8(h, l), vget_high_u8(l), w + 8));
}

// One row, src0 into out0, or (Rows 2) two through the same runs, src1
// into out1 as well. (Each compiled on its own, as the two inlined into one
// caller crowd each other's registers.)
template <int Rows>
[[gnu::noinline]] void ResampleRunRows(const ShiftRuns& runs, const uint8_t* src0,
                                       const uint8_t* src1, uint8_t* out0, uint8_t* out1) {
  // (Held here, as the stores might otherwise be taken to change them.)
  const int16_t* const w = runs.halfWeights;
  const ShiftRun* const list = runs.runs;
  const int32_t count = runs.count;
  for (int32_t k = 0; k < count; ++k) {
    const ShiftRun run = list[k];
    int32_t o = run.first;
    for (; o < run.narrow; o += 16) {
      vst1q_u8(out0 + o, ShiftBytes(src0 + (run.shift + o), w + o));
      if (Rows == 2) vst1q_u8(out1 + o, ShiftBytes(src1 + (run.shift + o), w + o));
    }
    for (; o < run.end; ++o) {
      out0[o] = ShiftRunByte(runs, src0, run.shift, o);
      if (Rows == 2) out1[o] = ShiftRunByte(runs, src1, run.shift, o);
    }
  }
}

}  // namespace

void ResampleShiftRuns3Neon(const ShiftRuns& runs, const uint8_t* src, uint8_t* out,
                            const uint8_t* src2, uint8_t* out2) {
  if (src2 == nullptr) {
    ResampleRunRows<1>(runs, src, nullptr, out, nullptr);
  } else {
    ResampleRunRows<2>(runs, src, src2, out, out2);
  }
}

}  // namespace travex
