// The fuzz target's entry, as libFuzzer calls it; the replay main calls it
// the same way.
#ifndef TRAVEX_TESTS_FUZZ_FUZZ_ENTRY_H
#define TRAVEX_TESTS_FUZZ_FUZZ_ENTRY_H

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#endif
