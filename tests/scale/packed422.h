// Test helpers for packed 4:2:2 rows: building a row of either layout from
// its channels and reading the channels back.
#ifndef TRAVEX_TESTS_SCALE_PACKED422_H
#define TRAVEX_TESTS_SCALE_PACKED422_H

#include <cstdint>
#include <vector>

namespace travex_test {

struct Layout422 {
  const char* name;
  int y;  // luma of pixel j at 2j + y
  int u;  // U of pair k at 4k + u
  int v;  // V of pair k at 4k + v
};

inline constexpr Layout422 kLayoutYUYV{"YUYV", 0, 1, 3};
inline constexpr Layout422 kLayoutUYVY{"UYVY", 1, 0, 2};

// Channels of a row of n pixels: n luma samples, (n + 1) / 2 U samples (the
// last one the half pair's for odd n) and n / 2 V samples.
struct Channels422 {
  std::vector<uint8_t> y, u, v;
  bool operator==(const Channels422& o) const { return y == o.y && u == o.u && v == o.v; }
};

inline std::vector<uint8_t> Pack422(const Layout422& l, const Channels422& c) {
  std::vector<uint8_t> row(2 * c.y.size());
  for (size_t j = 0; j < c.y.size(); ++j) row[2 * j + l.y] = c.y[j];
  for (size_t k = 0; k < c.u.size(); ++k) row[4 * k + l.u] = c.u[k];
  for (size_t k = 0; k < c.v.size(); ++k) row[4 * k + l.v] = c.v[k];
  return row;
}

inline Channels422 Unpack422(const Layout422& l, const uint8_t* row, int n) {
  Channels422 c;
  for (int j = 0; j < n; ++j) c.y.push_back(row[2 * j + l.y]);
  for (int k = 0; k < (n + 1) / 2; ++k) c.u.push_back(row[4 * k + l.u]);
  for (int k = 0; k < n / 2; ++k) c.v.push_back(row[4 * k + l.v]);
  return c;
}

// Deterministic sample values.
inline std::vector<uint8_t> Ramp(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    v[i] = static_cast<uint8_t>(seed >> 16);
  }
  return v;
}

inline Channels422 RandomChannels(int n, uint32_t seed) {
  return {Ramp(n, seed), Ramp((n + 1) / 2, seed + 1), Ramp(n / 2, seed + 2)};
}

}  // namespace travex_test

#endif
