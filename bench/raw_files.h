// Whole frames from and to raw files, for the programs the quality check
// runs (peer_runs, travex_workload_runs).
#ifndef TRAVEX_BENCH_RAW_FILES_H
#define TRAVEX_BENCH_RAW_FILES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace bench {

// True when the file holds exactly n bytes, now in p.
inline bool ReadExactly(const char* path, uint8_t* p, size_t n) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  const size_t got = std::fread(p, 1, n, f);
  const bool more = std::fgetc(f) != EOF;
  std::fclose(f);
  return got == n && !more;
}

// Writes n bytes; on failure removes what it wrote.
inline bool WriteWhole(const char* path, const uint8_t* p, size_t n) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(p, 1, n, f) == n;
  if (std::fclose(f) == 0 && ok) return true;
  std::remove(path);
  return false;
}

}  // namespace bench

#endif
