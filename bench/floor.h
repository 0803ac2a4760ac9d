// The floor contender: what a call costs that reads every source byte once
// with vector loads and writes every destination byte once, and does
// nothing else. No scaler or converter can do its work for less memory
// traffic, so travex's time over the floor's is what arithmetic and extra
// passes add. Both kinds of store are offered: cached stores, and streaming
// stores past the caches; compare.py counts the faster one.
#ifndef TRAVEX_BENCH_FLOOR_H
#define TRAVEX_BENCH_FLOOR_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "workload_calls.h"

namespace bench {

// A 64-byte aligned block of bytes, filled at once so that its pages exist
// before anything is timed.
class Bytes {
 public:
  explicit Bytes(size_t n, uint32_t seed = 1);
  uint8_t* data() { return p_.get(); }
  const uint8_t* data() const { return p_.get(); }
  size_t size() const { return n_; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> p_;
  size_t n_;
};

enum class Store { kCached, kStreamed };

// One workload's traffic: the bytes read (the source frame, and the
// destination frame too where the call reads it: compositing), the bytes
// written, and the number of steps the two are interleaved in (the
// destination rows), as a scaler reads its source while it writes. Each
// step takes a chunk of whole cache lines of each, the last what is left.
struct FloorWork {
  size_t srcBytes, dstBytes, steps;
  bool readsDst;
  size_t srcChunk, dstChunk;
};

FloorWork FloorOf(const Workload& w);
FloorWork FloorOfSeries(int32_t width, int32_t height);  // BGRA halved on both axes

// Reads src and writes dst as w describes; returns a value made of every
// byte read, for the caller to keep.
uint64_t FloorCall(const FloorWork& w, const uint8_t* src, uint8_t* dst, Store store);

}  // namespace bench

#endif
