// The NEON pieces of the 2:1 halving that more than one file builds its
// rows from: the half-band tap of 16 bytes and the step of eight outputs of
// a 4-byte row.
#ifndef TRAVEX_SCALE_ARM_HALVE4_NEON_H
#define TRAVEX_SCALE_ARM_HALVE4_NEON_H

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

namespace travex {

// The half-band tap over 32 of 8 bytes, clamped to bytes: the sum formed
// by widening adds and shifts in unsigned 16-bit lanes, whose wrap-around
// is the signed value, then shifted and narrowed with saturation.
inline uint16x8_t Tap7Sum(uint16x8_t c16, uint16x8_t inner, uint16x8_t outer) {
  return vaddq_u16(vsubq_u16(vmlaq_n_u16(c16, inner, 9), outer), vdupq_n_u16(15));
}

inline uint8x8_t Tap7Bytes8(uint8x8_t m3, uint8x8_t m1, uint8x8_t c, uint8x8_t p1, uint8x8_t p3) {
  const uint16x8_t v = Tap7Sum(vshll_n_u8(c, 4), vaddl_u8(m1, p1), vaddl_u8(m3, p3));
  return vqshrun_n_s16(vreinterpretq_s16_u16(v), 5);
}

inline uint8x16_t Tap7Bytes(uint8x16_t m3, uint8x16_t m1, uint8x16_t c, uint8x16_t p1,
                            uint8x16_t p3) {
  const uint8x8_t lo = Tap7Bytes8(vget_low_u8(m3), vget_low_u8(m1), vget_low_u8(c), vget_low_u8(p1),
                                  vget_low_u8(p3));
  const uint16x8_t v = Tap7Sum(vshll_high_n_u8(c, 4), vaddl_high_u8(m1, p1), vaddl_high_u8(m3, p3));
  return vqshrun_high_n_s16(lo, vreinterpretq_s16_u16(v), 5);
}

// Outputs j .. j+7 of a 4-byte row, from samples 2j - 3 .. 2j + 17, as the
// even outputs j, j + 2, .. and the odd ones: two loads of sixteen samples
// from 2j - 3 and 2j + 1 spread over four vectors, each holding every
// fourth sample, give every tap but the outer right one of the odd
// outputs, the first vector of the second load moved on by one sample.
inline uint8x16x2_t Halve8Outputs(const uint8_t* row, int32_t j) {
  const uint32_t* p = reinterpret_cast<const uint32_t*>(row) + 2 * static_cast<size_t>(j) - 3;
  const uint32x4x4_t a = vld4q_u32(p), b = vld4q_u32(p + 4);
  const uint32x4_t last = vextq_u32(b.val[0], vld1q_dup_u32(p + 20), 1);
  auto bytes = [](uint32x4_t x) { return vreinterpretq_u8_u32(x); };
  const uint8x16x2_t r = {
      {Tap7Bytes(bytes(a.val[0]), bytes(a.val[2]), bytes(a.val[3]), bytes(b.val[0]),
                 bytes(b.val[2])),
       Tap7Bytes(bytes(a.val[2]), bytes(b.val[0]), bytes(b.val[1]), bytes(b.val[2]), bytes(last))}};
  return r;
}

}  // namespace travex

#endif
