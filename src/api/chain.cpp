#include "api/chain.h"

namespace travex {

void ChainSink2(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount) {
  const SinkChain* chain = reinterpret_cast<const SinkChain*>(context);
  chain->fn[0](chain->context[0], chain->scratchRow[0], srcRow, pixelCount);
  chain->fn[1](chain->context[1], dstRow, chain->scratchRow[0], pixelCount);
}

void ChainSink3(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount) {
  const SinkChain* chain = reinterpret_cast<const SinkChain*>(context);
  chain->fn[0](chain->context[0], chain->scratchRow[0], srcRow, pixelCount);
  chain->fn[1](chain->context[1], chain->scratchRow[1], chain->scratchRow[0], pixelCount);
  chain->fn[2](chain->context[2], dstRow, chain->scratchRow[1], pixelCount);
}

}  // namespace travex
