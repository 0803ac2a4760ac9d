// Row operations of the packed 4:2:2 kernels, in a "YUYV" and a "UYVY"
// member each. Pixels 2k and 2k + 1 form pair k and share its U and V. The
// members of a pair compute the same samples; only the byte positions of
// luma and chroma differ.
#ifndef TRAVEX_SCALE_ROWS_422_H
#define TRAVEX_SCALE_ROWS_422_H

#include <cstdint>

#include "scale/sample_table.h"

namespace travex {

// Resamples count pixels: luma j from luma entry j, U and V of pair k from
// chroma entry k. For odd count the last pixel, a half pair, gets its luma
// and its U (from chroma entry count >> 1); chroma must then hold
// (count + 1) >> 1 entries. A chroma entry of weight 0 never reads the pair
// after its offset, so a point chroma table over a single pair is safe
// beside a linear luma table.
void ResampleLinearYUYV(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                        const uint8_t* src, uint8_t* out, const uint8_t* palette);
void ResampleNearestYUYV(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t* palette);
void ResampleLinearUYVY(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                        const uint8_t* src, uint8_t* out, const uint8_t* palette);
void ResampleNearestUYVY(const SampleEntry* luma, const SampleEntry* chroma, int32_t count,
                         const uint8_t* src, uint8_t* out, const uint8_t* palette);

// [1 2 1]/4 smoothing of a row of n pixels, luma and each chroma channel on
// its own; the first and last sample of every channel are copied unchanged.
// Each chroma channel has n >> 1 samples, so the U of an odd row's half pair
// is not written (the chroma table never reaches it). Rows of 2 pixels or
// fewer are not written.
void SmoothRowYUYV(uint8_t* out, const uint8_t* in, int32_t n);
void SmoothRowUYVY(uint8_t* out, const uint8_t* in, int32_t n);

// Halves a row of n pixels in place to n >> 1 pixels: luma by the 2:1
// halving filter with n >> 1 outputs, each chroma channel with H = n >> 2
// outputs from its first 2H samples (the whole pairs of the halved row).
// When n >> 1 is odd the halved row ends in a half pair, whose U is
// HalveHalfPairU of the U samples on entry. Rows of 0 or 1 pixel are
// left unchanged.
void HalveRowYUYV(uint8_t* row, int32_t n);
void HalveRowUYVY(uint8_t* row, int32_t n);

// The U of the half pair that halving a row of n pixels leaves when n >> 1
// is odd: centred on the last U sample, 2H with H = n >> 2, as the last
// output of the halving filter with the missing neighbour read as the
// last sample, (u[2H - 1] + 3 u[2H] + 2) >> 2; u[0] unchanged when H is 0.
// u is the first U byte of the row (pairs 4 bytes apart). It reads samples
// 2H - 1 and 2H, which the H whole-pair outputs never overwrite, so it may
// run after them.
inline void HalveHalfPairU(uint8_t* u, int32_t n) {
  const int32_t h = n >> 2;
  if (((n >> 1) & 1) == 0 || h == 0) return;
  const int32_t a = u[4 * (2 * h - 1)], b = u[4 * (2 * h)];
  u[4 * h] = static_cast<uint8_t>((a + 3 * b + 2) >> 2);
}

}  // namespace travex

#endif
