#include "floor.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <random>

#if defined(__x86_64__)
#include <immintrin.h>
#define FLOOR_X86 1
#else
#define FLOOR_X86 0
#endif

namespace bench {

Bytes::Bytes(size_t n, uint32_t seed)
    : p_(static_cast<uint8_t*>(std::aligned_alloc(64, (n + 63) / 64 * 64 + 64))), n_(n) {
  if (!p_) throw std::bad_alloc();
  std::mt19937 rng(seed);
  uint8_t* d = p_.get();
  for (size_t i = 0; i < n; i += 4) {
    const uint32_t r = rng();
    std::memcpy(d + i, &r, n - i < 4 ? n - i : 4);
  }
}

FloorWork FloorOf(const Workload& w) {
  const size_t steps = static_cast<size_t>(w.out.height);
  auto chunk = [steps](size_t bytes) { return (bytes + steps * 64 - 1) / (steps * 64) * 64; };
  return {w.in.Size(), w.out.Size(), steps, w.mode != 0, chunk(w.in.Size()), chunk(w.out.Size())};
}

FloorWork FloorOfSeries(int32_t width, int32_t height) {
  return FloorOf({"", Bgra(width, height), Bgra(width / 2, height / 2), 0, 0, false});
}

namespace {

// Step i of a range of `total` bytes in chunks of `chunk`.
void Piece(size_t total, size_t chunk, size_t i, size_t* begin, size_t* end) {
  *begin = std::min(total, chunk * i);
  *end = std::min(total, *begin + chunk);
}

uint64_t ReadTail(const uint8_t* p, size_t from, size_t to) {
  uint64_t x = 0;
  for (size_t i = from; i < to; ++i) x += p[i];
  return x;
}

void WriteTail(uint8_t* p, size_t from, size_t to, uint8_t v) {
  for (size_t i = from; i < to; ++i) p[i] = v;
}

#if FLOOR_X86
__attribute__((target("avx2"), always_inline)) inline void ReadAvx2(const uint8_t* p, size_t b,
                                                                    size_t e, __m256i* a,
                                                                    uint64_t* tail) {
  size_t i = b;
  for (; i + 128 <= e; i += 128) {
    for (int k = 0; k < 4; ++k) {
      a[k] = _mm256_xor_si256(a[k], _mm256_load_si256(reinterpret_cast<const __m256i*>(p + i) + k));
    }
  }
  for (; i + 32 <= e; i += 32) {
    a[0] = _mm256_xor_si256(a[0], _mm256_load_si256(reinterpret_cast<const __m256i*>(p + i)));
  }
  *tail += ReadTail(p, i, e);
}

__attribute__((target("avx2"))) uint64_t RunAvx2(const FloorWork& w, const uint8_t* src,
                                                 uint8_t* dst, bool stream) {
  __m256i a[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                  _mm256_setzero_si256()};
  uint64_t tail = 0;
  for (size_t s = 0; s < w.steps; ++s) {
    size_t b, e, db, de;
    Piece(w.srcBytes, w.srcChunk, s, &b, &e);
    Piece(w.dstBytes, w.dstChunk, s, &db, &de);
    ReadAvx2(src, b, e, a, &tail);
    if (w.readsDst) ReadAvx2(dst, db, de, a, &tail);
    const __m256i v = _mm256_set1_epi8(static_cast<char>(s));
    size_t i = db;
    if (stream) {
      for (; i + 32 <= de; i += 32) _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i), v);
    } else {
      for (; i + 32 <= de; i += 32) _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i), v);
    }
    WriteTail(dst, i, de, static_cast<uint8_t>(s));
  }
  if (stream) _mm_sfence();
  const __m256i x = _mm256_xor_si256(_mm256_xor_si256(a[0], a[1]), _mm256_xor_si256(a[2], a[3]));
  return tail + static_cast<uint64_t>(_mm256_extract_epi64(x, 0) ^ _mm256_extract_epi64(x, 3));
}
#endif

// SSE2 where AVX2 is missing; plain 64-bit words elsewhere.
uint64_t RunBase(const FloorWork& w, const uint8_t* src, uint8_t* dst, bool stream) {
#if FLOOR_X86
  __m128i a0 = _mm_setzero_si128(), a1 = a0, a2 = a0, a3 = a0;
#else
  uint64_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
  (void)stream;
#endif
  uint64_t tail = 0;
  auto read = [&](const uint8_t* p, size_t b, size_t e) {
    size_t i = b;
#if FLOOR_X86
    for (; i + 64 <= e; i += 64) {
      a0 = _mm_xor_si128(a0, _mm_load_si128(reinterpret_cast<const __m128i*>(p + i)));
      a1 = _mm_xor_si128(a1, _mm_load_si128(reinterpret_cast<const __m128i*>(p + i + 16)));
      a2 = _mm_xor_si128(a2, _mm_load_si128(reinterpret_cast<const __m128i*>(p + i + 32)));
      a3 = _mm_xor_si128(a3, _mm_load_si128(reinterpret_cast<const __m128i*>(p + i + 48)));
    }
#else
    for (; i + 32 <= e; i += 32) {
      uint64_t q[4];
      std::memcpy(q, p + i, 32);
      a0 ^= q[0];
      a1 ^= q[1];
      a2 ^= q[2];
      a3 ^= q[3];
    }
#endif
    tail += ReadTail(p, i, e);
  };
  for (size_t s = 0; s < w.steps; ++s) {
    size_t b, e, db, de;
    Piece(w.srcBytes, w.srcChunk, s, &b, &e);
    Piece(w.dstBytes, w.dstChunk, s, &db, &de);
    read(src, b, e);
    if (w.readsDst) read(dst, db, de);
    size_t i = db;
#if FLOOR_X86
    const __m128i v = _mm_set1_epi8(static_cast<char>(s));
    if (stream) {
      for (; i + 16 <= de; i += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), v);
    } else {
      for (; i + 16 <= de; i += 16) _mm_store_si128(reinterpret_cast<__m128i*>(dst + i), v);
    }
#endif
    WriteTail(dst, i, de, static_cast<uint8_t>(s));
  }
#if FLOOR_X86
  if (stream) _mm_sfence();
  const __m128i a = _mm_xor_si128(_mm_xor_si128(a0, a1), _mm_xor_si128(a2, a3));
  return tail + static_cast<uint64_t>(_mm_cvtsi128_si64(a));
#else
  return tail + (a0 ^ a1 ^ a2 ^ a3);
#endif
}

}  // namespace

uint64_t FloorCall(const FloorWork& w, const uint8_t* src, uint8_t* dst, Store store) {
  const bool stream = store == Store::kStreamed;
#if FLOOR_X86
  if (__builtin_cpu_supports("avx2")) return RunAvx2(w, src, dst, stream);
#endif
  return RunBase(w, src, dst, stream);
}

}  // namespace bench
