// The filter taps of the row pre-filters, and the in-place 2:1 halving
// of one channel in the two pieces a vector bulk fits between. Plain code,
// shared by the plain filters and the vector ones (which do their row edges
// and remainders with it).
#ifndef TRAVEX_SCALE_HALVE_CHANNEL_H
#define TRAVEX_SCALE_HALVE_CHANNEL_H

#include <algorithm>
#include <cstdint>

namespace travex {

// [1 2 1]/4 around b.
inline uint8_t Tap3(int32_t a, int32_t b, int32_t c) {
  return static_cast<uint8_t>((a + 2 * b + c + 2) >> 2);
}

// The -1 0 9 16 9 0 -1 half-band tap over 32, clamped to a byte.
inline uint8_t Tap7(int32_t m3, int32_t m1, int32_t c, int32_t p1, int32_t p3) {
  const int32_t v = (16 * c + 9 * (m1 + p1) - m3 - p3 + 15) >> 5;
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// One channel, samples Stride bytes apart, halved in place: inCount inputs
// give outCount outputs, output j centred on input 2j and written over
// sample j. Inputs at or past inCount read as the last one. Writing output j
// only overwrites inputs that later outputs no longer need, except input 1,
// which output 2 still reads: outputs 0, 1 and 2 are stored together.
//
// HalveChannelStart stores outputs 0, 1 and 2 (as many as there are)
// and returns how many; HalveChannelFrom stores outputs j .. outCount - 1
// once outputs 0 .. j - 1 are stored, j at least Start's result.
template <int Stride>
int32_t HalveChannelStart(uint8_t* row, int32_t inCount, int32_t outCount) {
  if (outCount < 1 || inCount < 1) return 0;
  const int32_t last = inCount - 1;
  auto at = [row, last](int32_t i) {
    return static_cast<int32_t>(row[std::min(i, last) * Stride]);
  };
  const int32_t s1 = at(1);
  const uint8_t out0 = static_cast<uint8_t>((3 * at(0) + s1 + 2) >> 2);
  if (outCount == 1) {
    row[0] = out0;
    return 1;
  }
  const uint8_t out1 = Tap3(s1, at(2), at(3));
  if (outCount > 3) {
    const uint8_t out2 = Tap7(s1, at(3), at(4), at(5), at(7));
    row[0] = out0;
    row[Stride] = out1;
    row[2 * Stride] = out2;
    return 3;
  }
  row[0] = out0;
  row[Stride] = out1;
  return 2;
}

// The end of the middle outputs whose inputs all lie within inCount
// samples: below it no input is clamped (vector steps stay below it).
inline int32_t UnclampedEnd(int32_t inCount, int32_t outCount) {
  return std::min(outCount - 1, (inCount - 4) / 2 + 1);
}

template <int Stride>
void HalveChannelFrom(uint8_t* row, int32_t inCount, int32_t outCount, int32_t j) {
  if (outCount < 1 || inCount < 1) return;
  const int32_t last = inCount - 1;
  auto at = [row](int32_t i) { return static_cast<int32_t>(row[i * Stride]); };
  auto atClamped = [row, last](int32_t i) {
    return static_cast<int32_t>(row[std::min(i, last) * Stride]);
  };
  const int32_t middleEnd = outCount - 1;  // outputs before it use seven taps
  for (const int32_t end = UnclampedEnd(inCount, outCount); j < end; ++j) {
    row[j * Stride] = Tap7(at(2 * j - 3), at(2 * j - 1), at(2 * j), at(2 * j + 1), at(2 * j + 3));
  }
  for (; j < middleEnd; ++j) {
    row[j * Stride] = Tap7(atClamped(2 * j - 3), atClamped(2 * j - 1), atClamped(2 * j),
                           atClamped(2 * j + 1), atClamped(2 * j + 3));
  }
  if (middleEnd >= 2 && j == middleEnd) {
    const int32_t c = 2 * middleEnd;
    row[middleEnd * Stride] = Tap3(atClamped(c - 1), atClamped(c), atClamped(c + 1));
  }
}

// Output j of the halving of a row left as it is, the value HalveChannel
// writes over sample j (outCount >= 1).
template <int Stride>
uint8_t HalvedAt(const uint8_t* row, int32_t inCount, int32_t outCount, int32_t j) {
  const int32_t last = inCount - 1;
  auto at = [row, last](int32_t i) {
    return static_cast<int32_t>(row[std::min(i, last) * Stride]);
  };
  if (j == 0) return static_cast<uint8_t>((3 * at(0) + at(1) + 2) >> 2);
  if (j == 1) return Tap3(at(1), at(2), at(3));
  const int32_t c = 2 * j;
  if (j == outCount - 1) return Tap3(at(c - 1), at(c), at(c + 1));
  return Tap7(at(c - 3), at(c - 1), at(c), at(c + 1), at(c + 3));
}

template <int Stride>
void HalveChannel(uint8_t* row, int32_t inCount, int32_t outCount) {
  HalveChannelFrom<Stride>(row, inCount, outCount,
                           HalveChannelStart<Stride>(row, inCount, outCount));
}

}  // namespace travex

#endif
