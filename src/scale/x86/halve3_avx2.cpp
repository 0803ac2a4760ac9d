// The 3-byte halving of the AVX2 level: a row halved in place, and a pair
// of built rows (resampled to the working width) halved together and
// averaged into output pixels of 3 or 4 bytes in one pass, the
// composition of the two halvings and the average. Rows too short for the
// blocks go to the SSE2 rows.
#include "cpu/cpu.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scale/halve_channel.h"
#include "scale/kernel_ops.h"
#include "scale/x86/pieces_avx2.h"
#include "scale/x86/rows_x86.h"

namespace travex {
namespace {

// The half-band tap of 32 bytes of each input, clamped to bytes, on byte
// pairs: (m1, p1) weighted 9, 9, (m3, p3) -1, -1 and (c, 1) 16, -1, summed
// and taken through mulhrs by 1024, (x + 16) >> 5.
TRAVEX_TARGET_AVX2 inline __m256i Tap7PairsBytes256(__m256i m3, __m256i m1, __m256i c, __m256i p1,
                                                    __m256i p3) {
  const __m256i one = _mm256_set1_epi8(1), inner = _mm256_set1_epi16(0x0909);
  const __m256i outer = _mm256_set1_epi16(-1);
  const __m256i centre = _mm256_set1_epi16(static_cast<int16_t>(0xFF10));
  const __m256i scale = _mm256_set1_epi16(1024);
  const __m256i lo =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(m1, p1), inner),
                                        _mm256_maddubs_epi16(_mm256_unpacklo_epi8(m3, p3), outer)),
                       _mm256_maddubs_epi16(_mm256_unpacklo_epi8(c, one), centre));
  const __m256i hi =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(m1, p1), inner),
                                        _mm256_maddubs_epi16(_mm256_unpackhi_epi8(m3, p3), outer)),
                       _mm256_maddubs_epi16(_mm256_unpackhi_epi8(c, one), centre));
  return _mm256_packus_epi16(_mm256_mulhrs_epi16(lo, scale), _mm256_mulhrs_epi16(hi, scale));
}

// The 3-byte halving reads its taps from two streams of the row's samples,
// E[k] = sample 2k and O[k] = sample 2k + 1, each closed up to 3 bytes a
// sample. Output j is Tap7(O[j-2], O[j-1], E[j], O[j], O[j+1]), so 32
// consecutive output bytes are the tap of five vectors of the streams (O
// at 0, 1, 2 and 3 samples past output j - 2, E at output j) and every byte
// computed is kept. O is read four times, so a block of outputs copies its
// O samples into a stack stream first (from sample 2a - 3 for the block
// from output a, with sample 2a - 4 beside it); E, read once, is gathered
// from the row as the outputs are made. Output j overwrites sample j, so a
// block reads no sample an earlier output has overwritten once a is 3 or
// more.
constexpr int32_t kHalve3Group = 32;  // samples a split step

// The odd stream of blocks of at most Block outputs (Block + 3 samples, a
// whole number of groups). A row halved in place takes blocks of 125
// outputs, a block ahead of its taps; a pair of built rows, which no output
// overwrites, blocks of 509, so that most rows are one block.
template <int32_t Block>
struct Halve3Streams {
  static constexpr int32_t kBlock = Block;
  static_assert((Block + 3) % kHalve3Group == 0, "a block's samples are whole groups");
  alignas(32) uint8_t odd[3 * (Block + 3)];
};
using InPlaceStreams3 = Halve3Streams<125>;
using PairStreams3 = Halve3Streams<509>;

// A split step gathers 96 bytes of a stream, from the 32 pairs of samples
// at the group's 192 bytes (the E stream from byte 0 on, the O stream from
// byte 3 on), as three vectors. Stream byte b comes from group byte 2b - b %
// 3, so the 16 bytes of a lane come from 31 bytes of the group: a window of
// 16 from the first and one of 16 ending at the last, both lanes' windows
// read into one vector each and shuffled.
struct Split3Table {
  alignas(32) int8_t shuffle[3][2][32];  // [vector][first window, second][byte]
  int32_t window[3][2][2];               // [vector][first, second][lane]: group offsets
};

constexpr Split3Table MakeSplit3Table() {
  Split3Table t{};
  for (int v = 0; v < 3; ++v) {
    for (int lane = 0; lane < 2; ++lane) {
      const int b0 = 32 * v + 16 * lane;
      auto from = [](int b) { return 2 * b - b % 3; };
      const int first = from(b0), second = from(b0 + 15) - 15;
      t.window[v][0][lane] = first;
      t.window[v][1][lane] = second;
      for (int i = 0; i < 16; ++i) {
        const int at = from(b0 + i);
        const bool inFirst = at < first + 16;
        t.shuffle[v][0][16 * lane + i] = static_cast<int8_t>(inFirst ? at - first : -1);
        t.shuffle[v][1][16 * lane + i] = static_cast<int8_t>(inFirst ? -1 : at - second);
      }
    }
  }
  return t;
}

constexpr Split3Table kSplit3 = MakeSplit3Table();

// Bytes 0-15 at low and bytes 0-15 at high as the two lanes of one vector.
TRAVEX_TARGET_AVX2 inline __m256i LoadLanes(const uint8_t* low, const uint8_t* high) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// Stream bytes 32V .. 32V + 31 of the group at byte at of base (V a
// constant, so that the windows are fixed offsets; at may lie before base,
// the windows never do).
template <int V>
TRAVEX_TARGET_AVX2 inline __m256i GatherStream3(const uint8_t* base, ptrdiff_t at) {
  constexpr int32_t a0 = kSplit3.window[V][0][0], a1 = kSplit3.window[V][0][1];
  constexpr int32_t b0 = kSplit3.window[V][1][0], b1 = kSplit3.window[V][1][1];
  const __m256i* s = reinterpret_cast<const __m256i*>(kSplit3.shuffle[V]);
  const __m256i first = LoadLanes(base + (at + a0), base + (at + a1));
  const __m256i second = LoadLanes(base + (at + b0), base + (at + b1));
  return _mm256_or_si256(_mm256_shuffle_epi8(first, _mm256_load_si256(s)),
                         _mm256_shuffle_epi8(second, _mm256_load_si256(s + 1)));
}

// Pairs p .. p+31 of samples (bytes 6p .. 6p + 191 of src) into the odd
// stream.
TRAVEX_TARGET_AVX2 inline void SplitGroup3(const uint8_t* src, int32_t p, uint8_t* odd) {
  const ptrdiff_t g = 6 * static_cast<ptrdiff_t>(p) + 3;
  uint8_t* o = odd + 3 * static_cast<size_t>(p);
  StoreU256(o, GatherStream3<0>(src, g));
  StoreU256(o + 32, GatherStream3<1>(src, g));
  StoreU256(o + 64, GatherStream3<2>(src, g));
}

// Output bytes q .. q+31 of a block from its odd stream and the even
// samples gathered from the row at e, the block's first centre: the even
// stream bytes from q on are vector V of the group 32V bytes before them,
// for the V whose 32V agrees with q modulo 3.
template <int V>
TRAVEX_TARGET_AVX2 inline __m256i Halve3Bytes(const uint8_t* odd, const uint8_t* e, size_t q) {
  const __m256i c = GatherStream3<V>(e, 2 * (static_cast<ptrdiff_t>(q) - 32 * V));
  return Tap7PairsBytes256(LoadU256(odd + q), LoadU256(odd + q + 3), c, LoadU256(odd + q + 6),
                           LoadU256(odd + q + 9));
}

// The streams of outputs a .. a + count - 1 of a 3-byte row (a at least 2,
// count at least kHalve3Group - 3, so that the block's samples fill a split
// step): samples 2a - 4 .. 2(a + count) + 1, the last step moved back to
// end there, into odd.
TRAVEX_TARGET_AVX2 inline void SplitBlock3(const uint8_t* row, int32_t a, int32_t count,
                                           uint8_t* odd) {
  const uint8_t* src = row + 6 * static_cast<size_t>(a - 2);
  const int32_t pairs = count + 3;
  int32_t p = 0;
  for (; p + kHalve3Group <= pairs; p += kHalve3Group) SplitGroup3(src, p, odd);
  if (p < pairs) SplitGroup3(src, pairs - kHalve3Group, odd);
}

// Vector V of a group: a tag for the puts of ForBlockVectors3.
template <int V>
struct Vector3 {};

// Hands put each vector of a block of bytes output bytes (at least 32),
// put(q, Vector3<V>()) for the 32 bytes from q, which agree with vector V
// of a group modulo 3; the last vector moved back to end with the block.
template <class Put>
TRAVEX_TARGET_AVX2 inline void ForBlockVectors3(size_t bytes, const Put put) {
  size_t q = 0;
  for (; q + 96 <= bytes; q += 96) {
    put(q, Vector3<0>());
    put(q + 32, Vector3<1>());
    put(q + 64, Vector3<2>());
  }
  if (q + 32 <= bytes) {
    put(q, Vector3<0>());
    q += 32;
    if (q + 32 <= bytes) {
      put(q, Vector3<1>());
      q += 32;
    }
  }
  // bytes - 32 is 1 modulo 3, as vector 2 of a group starts.
  if (q < bytes) put(bytes - 32, Vector3<2>());
}

// The outputs of a block of a row halved in place, from its odd stream and
// the row's even samples (which no output before them overwrites).
struct InPlaceBlock3 {
  uint8_t* out;
  const uint8_t* e;
  const InPlaceStreams3& s;
  template <int V>
  TRAVEX_TARGET_AVX2 void operator()(size_t q, Vector3<V>) const {
    StoreU256(out + q, Halve3Bytes<V>(s.odd, e, q));
  }
};

TRAVEX_TARGET_AVX2 inline void HalveBlock3(uint8_t* row, int32_t a, int32_t count,
                                           const InPlaceStreams3& s) {
  const InPlaceBlock3 put{row + 3 * static_cast<size_t>(a), row + 6 * static_cast<size_t>(a), s};
  ForBlockVectors3(3 * static_cast<size_t>(count), put);
}

// How many outputs the block from output a takes, of those before last:
// Block, or the rest in one block, or past one block's room in two halves,
// so that every block's samples fill a split step.
template <int32_t Block>
inline int32_t Halve3Count(int32_t a, int32_t last) {
  const int32_t rest = last - a;
  if (rest > Block + kHalve3Group) return Block;
  return rest > Block ? rest / 2 : rest;
}

// Rows of fewer samples than this go to the SSE2 rows whole.
constexpr int32_t kMinAvx2Row3 = 64;

// Outputs 0 and 1 and the last (bytes 0-2, 3-5 and 6-8 of edges) of a row
// of at least kMinAvx2Row3 samples: the [1 2 1] ones, and output 0 leaning
// on sample 0. No tap of a row this long reaches past its end.
inline void HalvedEdges3(const uint8_t* row, int32_t last, uint8_t* edges) {
  for (int c = 0; c < 3; ++c) {
    edges[c] = static_cast<uint8_t>((3 * row[c] + row[3 + c] + 2) >> 2);
    edges[3 + c] = Tap3(row[3 + c], row[6 + c], row[9 + c]);
    const size_t centre = 6 * static_cast<size_t>(last) + c;
    edges[6 + c] = Tap3(row[centre - 3], row[centre], row[centre + 3]);
  }
}

// The taps of the edge outputs of HalvedEdges3 as words, (a + 2b + c + 2)
// >> 2 (output 0 with a = b = sample 0), in the order of K-byte pixels
// (each fourth word 0 where K is 4): outputs 0 and 1 in the low lane, from
// bytes 0-15 of the row, the last in the high lane, from the 16 bytes
// ending with its right neighbour (byte 6 * last + 5).
struct EdgeTaps3 {
  alignas(32) int8_t shuffle[3][32];  // [a, b, c][byte]
};

constexpr EdgeTaps3 MakeEdgeTaps3(int k) {
  EdgeTaps3 t{};
  for (int tap = 0; tap < 3; ++tap) {
    for (int i = 0; i < 32; ++i) t.shuffle[tap][i] = -1;
    for (int out = 0; out < 3; ++out) {
      for (int c = 0; c < 3; ++c) {
        // Bytes of a, b and c: output 0 at 0, 0, 3; output 1 at 3, 6, 9;
        // the last at 7, 10, 13 of its window.
        const int from[3][3] = {{0, 0, 3}, {3, 6, 9}, {7, 10, 13}};
        const int word = out == 2 ? 8 + c : k * out + c;
        t.shuffle[tap][2 * word] = static_cast<int8_t>(from[out][tap] + c);
      }
    }
  }
  return t;
}

template <int K>
constexpr EdgeTaps3 kEdgeTaps3 = MakeEdgeTaps3(K);

template <int K>
TRAVEX_TARGET_AVX2 inline __m256i EdgeWords3(const uint8_t* row, int32_t last) {
  const __m256i x = LoadLanes(row, row + (6 * static_cast<size_t>(last) - 10));
  const __m256i* s = reinterpret_cast<const __m256i*>(kEdgeTaps3<K>.shuffle);
  const __m256i a = _mm256_shuffle_epi8(x, _mm256_load_si256(s));
  const __m256i b = _mm256_shuffle_epi8(x, _mm256_load_si256(s + 1));
  const __m256i c = _mm256_shuffle_epi8(x, _mm256_load_si256(s + 2));
  const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(a, c), _mm256_add_epi16(b, b));
  return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(2)), 2);
}

// The edge outputs of EdgeWords3 stored as K-byte pixels (the fourth byte
// 255).
template <int K>
TRAVEX_TARGET_AVX2 inline void StoreEdgePair3(uint8_t* out, int32_t last, __m256i words) {
  __m256i bytes = _mm256_packus_epi16(words, words);
  if (K == 4) bytes = _mm256_or_si256(bytes, _mm256_set1_epi32(static_cast<int32_t>(0xFF000000)));
  alignas(32) uint8_t e[32];
  _mm256_store_si256(reinterpret_cast<__m256i*>(e), bytes);
  std::memcpy(out, e, 2 * K);
  std::memcpy(out + K * static_cast<size_t>(last), e + 16, K);
}

// The outputs of a block of a pair of built rows, each row's from its odd
// stream and its even samples from the block's first centre on, averaged.
struct PairBlock3 {
  uint8_t* out;
  const uint8_t* top;
  const uint8_t* bottom;
  const PairStreams3& topStreams;
  const PairStreams3& bottomStreams;
  template <int V>
  TRAVEX_TARGET_AVX2 void operator()(size_t q, Vector3<V>) const {
    StoreU256(out + q, _mm256_avg_epu8(Halve3Bytes<V>(topStreams.odd, top, q),
                                       Halve3Bytes<V>(bottomStreams.odd, bottom, q)));
  }
};

// Eight 3-byte pixels of block from pixel i widened into out.
TRAVEX_TARGET_AVX2 inline void Widen8Pixels3(uint8_t* out, const uint8_t* block, size_t i) {
  StoreU256(out + 4 * i, Expand8Pixels3(LoadU256(block + 3 * i)));
}

// Pixels 0 .. count - 1 (8 or more) of a block of 3-byte pixels, with
// 8 bytes of room past them, widened into out: 32 a step, then 8 a step,
// the last step moved back to end with them.
TRAVEX_TARGET_AVX2 inline void WidenBlock3(uint8_t* out, const uint8_t* block, int32_t count) {
  const auto n = static_cast<size_t>(count);
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    Widen8Pixels3(out, block, i);
    Widen8Pixels3(out, block, i + 8);
    Widen8Pixels3(out, block, i + 16);
    Widen8Pixels3(out, block, i + 24);
  }
  for (; i + 8 < n; i += 8) Widen8Pixels3(out, block, i);
  if (i < n) Widen8Pixels3(out, block, n - 8);
}

// Pairs too short for the blocks: both rows copied, halved by the SSE2 row
// and averaged.
template <int K>
TRAVEX_TARGET_AVX2 void HalvePairShort3(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                        int32_t length) {
  alignas(16) uint8_t t[3 * kMinAvx2Row3];
  alignas(16) uint8_t b[3 * kMinAvx2Row3];
  std::memcpy(t, top, 3 * static_cast<size_t>(length));
  std::memcpy(b, bottom, 3 * static_cast<size_t>(length));
  HalveRow3Sse2(t, length);
  HalveRow3Sse2(b, length);
  if (K == 3) {
    AverageSameLayoutSse2<3>(out, t, b, length >> 1);
  } else {
    AverageRows3To4Sse2(out, t, b, length >> 1);
  }
}

// A pair of built rows of length samples (2 or more) halved and averaged
// into K-byte pixels (the fourth byte 255): the middle outputs block by
// block, averaged straight into out (K = 3) or through a block of 3-byte
// pixels widened into it, then the edges.
template <int K>
TRAVEX_TARGET_AVX2 void HalvePairBuilt3(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                        int32_t length) {
  if (length < kMinAvx2Row3) {
    HalvePairShort3<K>(out, top, bottom, length);
    return;
  }
  const int32_t last = (length >> 1) - 1;
  constexpr int32_t kBlock = PairStreams3::kBlock;
  alignas(32) uint8_t block[K == 4 ? 3 * kBlock + 8 : 1];
  PairStreams3 topStreams, bottomStreams;
  for (int32_t a = 2; a < last;) {
    const int32_t count = Halve3Count<kBlock>(a, last);
    SplitBlock3(top, a, count, topStreams.odd);
    SplitBlock3(bottom, a, count, bottomStreams.odd);
    const size_t e = 6 * static_cast<size_t>(a);
    const PairBlock3 put{K == 3 ? out + 3 * static_cast<size_t>(a) : block, top + e, bottom + e,
                         topStreams, bottomStreams};
    ForBlockVectors3(3 * static_cast<size_t>(count), put);
    if (K == 4) {
      // (The room past the pixels, read and dropped by the last step, is
      // cleared so that no byte of it is left undefined.)
      std::memset(block + 3 * static_cast<size_t>(count), 0, 8);
      WidenBlock3(out + 4 * static_cast<size_t>(a), block, count);
    }
    a += count;
  }
  StoreEdgePair3<K>(out, last,
                    _mm256_avg_epu16(EdgeWords3<K>(top, last), EdgeWords3<K>(bottom, last)));
}

}  // namespace

TRAVEX_TARGET_AVX2 void HalveRow3Avx2(uint8_t* row, int32_t length) {
  if (length < kMinAvx2Row3) {
    HalveRow3Sse2(row, length);
    return;
  }
  // Outputs 0 and 1 and the last, the [1 2 1] ones (and output 0 leaning on
  // sample 0), are made before the blocks overwrite their samples and
  // stored after them; no tap of a row this long reaches past its end.
  const int32_t last = (length >> 1) - 1;
  uint8_t edges[9];
  HalvedEdges3(row, last, edges);
  // Each block's streams are split out a block ahead of its taps, into the
  // other pair of streams: the taps' loads then read stores long since
  // done, where loads just behind the stores they span would wait for them.
  InPlaceStreams3 s[2];
  constexpr int32_t kBlock = InPlaceStreams3::kBlock;
  int32_t a = 2, count = Halve3Count<kBlock>(a, last);
  SplitBlock3(row, a, count, s[0].odd);
  for (int k = 0;; k ^= 1) {
    const int32_t next = a + count;
    const int32_t nextCount = next < last ? Halve3Count<kBlock>(next, last) : 0;
    if (nextCount > 0) SplitBlock3(row, next, nextCount, s[k ^ 1].odd);
    HalveBlock3(row, a, count, s[k]);
    if (nextCount == 0) break;
    a = next;
    count = nextCount;
  }
  std::memcpy(row, edges, 6);
  std::memcpy(row + 3 * static_cast<size_t>(last), edges + 6, 3);
}

TRAVEX_TARGET_AVX2 void HalvePairBuilt3Avx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                            int32_t length) {
  HalvePairBuilt3<3>(out, top, bottom, length);
}

TRAVEX_TARGET_AVX2 void HalvePairBuilt3To4Avx2(uint8_t* out, const uint8_t* top,
                                               const uint8_t* bottom, int32_t length) {
  HalvePairBuilt3<4>(out, top, bottom, length);
}

}  // namespace travex
