#include "api/chain.h"

namespace travex {

void ChainSink2(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount) {
  const SinkChain* chain = reinterpret_cast<const SinkChain*>(context);
  chain->fn[0](chain->context[0], chain->scratchRow, srcRow, pixelCount);
  chain->fn[1](chain->context[1], dstRow, chain->scratchRow, pixelCount);
}

void ChainSink3(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount) {
  const SinkChain* chain = reinterpret_cast<const SinkChain*>(context);
  // The kernel's output row is writable and 4 bytes per pixel long; the
  // second stage uses it as the second scratch row.
  void* back = const_cast<void*>(srcRow);
  chain->fn[0](chain->context[0], chain->scratchRow, srcRow, pixelCount);
  chain->fn[1](chain->context[1], back, chain->scratchRow, pixelCount);
  chain->fn[2](chain->context[2], dstRow, back, pixelCount);
}

}  // namespace travex
