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

RowSink MakeRowSink(RowSinkFn c1, RowSinkFn c2, const RowSink& modeSink, SinkChain* chain) {
  const bool hasSink = modeSink.fn != nullptr;
  if (!c1) return hasSink ? modeSink : RowSink{nullptr, 0};
  if (!c2) {
    if (!hasSink) return RowSink{c1, 0};
    chain->fn[0] = c1;
    chain->context[0] = 0;
    chain->fn[1] = modeSink.fn;
    chain->context[1] = modeSink.context;
    return RowSink{ChainSink2, reinterpret_cast<uintptr_t>(chain)};
  }
  chain->fn[0] = c1;
  chain->context[0] = 0;
  chain->fn[1] = c2;
  chain->context[1] = 0;
  if (!hasSink) return RowSink{ChainSink2, reinterpret_cast<uintptr_t>(chain)};
  chain->fn[2] = modeSink.fn;
  chain->context[2] = modeSink.context;
  return RowSink{ChainSink3, reinterpret_cast<uintptr_t>(chain)};
}

}  // namespace travex
