// Vector copies for the vertical stage of kernels whose output keeps the
// cached layout. A plain memcpy of a row is not used there: on some
// processors the string-copy instruction the C library picks for rows of a
// few kilobytes runs several times slower for some source/destination
// offsets, and frames copied row by row meet those offsets all the time.
#include "scale/kernel_table.h"

#if TRAVEX_X86
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace travex {
namespace {

void CopyBytesSse2(uint8_t* out, const uint8_t* in, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  }
  for (; i < n; ++i) out[i] = in[i];
}

TRAVEX_TARGET_AVX2 void CopyBytesAvx2(uint8_t* out, const uint8_t* in, size_t n) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)));
  }
  if (i < n) CopyBytesSse2(out + i, in + i, n - i);
}

template <int K>
void WidenSameSse2(uint8_t* out, const uint8_t* row, int32_t count) {
  if (count > 0) CopyBytesSse2(out, row, static_cast<size_t>(count) * K);
}

template <int K>
TRAVEX_TARGET_AVX2 void WidenSameAvx2(uint8_t* out, const uint8_t* row, int32_t count) {
  if (count > 0) CopyBytesAvx2(out, row, static_cast<size_t>(count) * K);
}

template <template <int> class Pick>
void InstallSameLayoutCopies(KernelTable* t) {
  for (KernelOps& ops : t->ops) {
    if (ops.midBytes != ops.outBytes) continue;
    switch (ops.midBytes) {
      case 1:
        ops.widen = Pick<1>::fn;
        break;
      case 2:
        ops.widen = Pick<2>::fn;
        break;
      case 3:
        ops.widen = Pick<3>::fn;
        break;
      case 4:
        ops.widen = Pick<4>::fn;
        break;
      default:
        break;
    }
  }
}

template <int K>
struct PickSse2 {
  static constexpr WidenRowFn fn = WidenSameSse2<K>;
};
template <int K>
struct PickAvx2 {
  static constexpr WidenRowFn fn = WidenSameAvx2<K>;
};

}  // namespace

void AddCopyRows(KernelTable* table, CpuLevel level) {
  if (level == kCpuAvx2) {
    InstallSameLayoutCopies<PickAvx2>(table);
  } else if (level == kCpuSse2) {
    InstallSameLayoutCopies<PickSse2>(table);
  }
}

}  // namespace travex
#endif
