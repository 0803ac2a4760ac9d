// Row buffers for the row-function tests: rows at any byte offset, sources
// that end exactly where their allocation ends (so the address sanitizer
// reports any read past them) and destinations with guard bytes around them.
#ifndef TRAVEX_TESTS_CONVERT_ROW_BUFFERS_H
#define TRAVEX_TESTS_CONVERT_ROW_BUFFERS_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace travex_test {

inline constexpr uint8_t kGuardByte = 0xA5;
inline constexpr size_t kGuardBytes = 16;

// Deterministic pseudo-random bytes.
inline std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 engine(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(engine() >> 24);
  return bytes;
}

// A read-only copy of a row starting `offset` bytes into its allocation,
// with nothing after it.
class SourceRow {
 public:
  SourceRow(const std::vector<uint8_t>& bytes, size_t offset)
      : offset_(offset), storage_(offset + bytes.size(), kGuardByte) {
    for (size_t i = 0; i < bytes.size(); ++i) storage_[offset + i] = bytes[i];
  }
  const uint8_t* data() const { return storage_.data() + offset_; }

 private:
  size_t offset_;
  std::vector<uint8_t> storage_;
};

// A writable row starting `offset` bytes into its allocation, with guard
// bytes before and after it.
class DestRow {
 public:
  DestRow(const std::vector<uint8_t>& initial, size_t offset)
      : offset_(offset),
        size_(initial.size()),
        storage_(offset + initial.size() + kGuardBytes, kGuardByte) {
    for (size_t i = 0; i < size_; ++i) storage_[offset + i] = initial[i];
  }
  DestRow(size_t bytes, size_t offset, uint8_t fill)
      : DestRow(std::vector<uint8_t>(bytes, fill), offset) {}

  uint8_t* data() { return storage_.data() + offset_; }
  std::vector<uint8_t> Row() const {
    return std::vector<uint8_t>(storage_.begin() + static_cast<std::ptrdiff_t>(offset_),
                                storage_.begin() + static_cast<std::ptrdiff_t>(offset_ + size_));
  }
  bool GuardsIntact() const {
    for (size_t i = 0; i < storage_.size(); ++i) {
      const bool in_row = i >= offset_ && i < offset_ + size_;
      if (!in_row && storage_[i] != kGuardByte) return false;
    }
    return true;
  }

 private:
  size_t offset_;
  size_t size_;
  std::vector<uint8_t> storage_;
};

// Row lengths worth running every row function at: single pixels, both
// parities around the group sizes of vector variants, and a long odd row.
inline std::vector<int32_t> RowLengths() {
  std::vector<int32_t> lengths;
  for (int32_t n = 1; n <= 17; ++n) lengths.push_back(n);
  lengths.push_back(33);
  return lengths;
}

// (source offset, destination offset) pairs: aligned and odd starts.
struct Offsets {
  size_t src;
  size_t dst;
};
inline constexpr Offsets kOffsets[] = {{0, 0}, {1, 3}, {3, 1}};

}  // namespace travex_test

#endif
