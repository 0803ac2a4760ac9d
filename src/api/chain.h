// Row-sink chains: several row functions run one after another on each
// finished row, so that a kernel always sees a single RowSink.
#ifndef TRAVEX_API_CHAIN_H
#define TRAVEX_API_CHAIN_H

#include <cstdint>

#include "travex.h"

namespace travex {

struct SinkChain {
  RowSinkFn fn[3];
  uintptr_t context[3];
  // Rows for the first stage's output (4 bytes per pixel) and, in a chain
  // of three stages, the second's (in the destination format), each at
  // least as long as the rows the chain is called with and 16-byte aligned.
  // They are part of the call's scratch, taken before the first row is
  // produced.
  uint8_t* scratchRow[2];
};

// context is the address of a SinkChain. First stage into the first scratch
// row, second stage from it into the destination row.
void ChainSink2(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);

// context is the address of a SinkChain. First stage into the first scratch
// row, second stage from it into the second, third stage from the second
// into the destination row. The row handed in is only read.
void ChainSink3(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);

// Builds the record a kernel is handed: the mode-word sink alone, one
// converter, or a chain of up to two converters followed by the mode-word
// sink. c1 and c2 may be null (fewer converters); chain receives the stages.
// (Inline: the entry builds one or two on every call.)
inline RowSink MakeRowSink(RowSinkFn c1, RowSinkFn c2, const RowSink& modeSink, SinkChain* chain) {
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

#endif
