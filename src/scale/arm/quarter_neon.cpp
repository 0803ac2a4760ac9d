// The NEON row that halves a pair of 4-byte rows twice and averages them in
// one pass over both: each step halves 16 samples of each row into eight
// in registers, as the even and the odd samples of the halved row, which
// are the centres and the neighbours of four outputs, so the halved row is
// never stored. The first outputs and the last ones come from short pieces
// of the rows, halved twice through a small buffer.
#include "scale/arm/rows_neon.h"

#include "cpu/cpu.h"

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

#include "scale/arm/halve4_neon.h"
#include "scale/quarter_pieces.h"

namespace travex {
namespace {

// One row's halved samples around a step of outputs k .. k+3: the odd
// samples 2k - 7 .. 2k - 1 (before), and the even and odd samples 2k ..
// 2k + 7 (now), which the first halving's step from sample 2k makes.
struct QuarterRow {
  const uint8_t* in;
  uint8x16_t before;
  uint8x16x2_t now;

  QuarterRow(const uint8_t* row, int32_t k) : in(row) {
    before = vreinterpretq_u8_u32(
        vextq_u32(vdupq_n_u32(0), vreinterpretq_u32_u8(Halve8Outputs(in, 2).val[1]), 2));
    now = Halve8Outputs(in, 2 * k);
  }

  // Outputs k .. k+3, moving on to k + 4: the centres are the even samples,
  // the neighbours the odd ones from 2k - 3 to 2k + 9 (the next step's
  // first).
  uint8x16_t Next(int32_t k) {
    const uint8x16x2_t next = Halve8Outputs(in, 2 * k + 8);
    const uint32x4_t b = vreinterpretq_u32_u8(before), o = vreinterpretq_u32_u8(now.val[1]);
    const uint32x4_t after = vextq_u32(o, vreinterpretq_u32_u8(next.val[1]), 1);
    auto bytes = [](uint32x4_t x) { return vreinterpretq_u8_u32(x); };
    const uint8x16_t v = Tap7Bytes(bytes(vextq_u32(b, o, 2)), bytes(vextq_u32(b, o, 3)), now.val[0],
                                   now.val[1], bytes(after));
    before = now.val[1];
    now = next;
    return v;
  }
};

// Outputs from 3 on in steps of four while a step's samples lie within the
// row and below the ones its ends change: the step of output k reads
// samples up to 4k + 33, halved samples up to 2k + 15 and outputs up to k
// + 3, all clear of the ends while 4k + 34 <= length. Returns the next
// output.
[[gnu::noinline]] int32_t QuarterSteps(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                       int32_t length) {
  int32_t k = 3;
  QuarterRow t(top, k), b(bottom, k);
  for (; 4 * k + 34 <= length; k += 4) {
    vst1q_u8(out + 4 * static_cast<size_t>(k), vrhaddq_u8(t.Next(k), b.Next(k)));
  }
  return k;
}

}  // namespace

void QuarterPairRows4Neon(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length) {
  QuarterPairVia<HalveRowFrom4Neon, HalveRow4Neon, AverageSameLayoutNeon<4>, QuarterSteps>(
      out, top, bottom, length);
}

}  // namespace travex
