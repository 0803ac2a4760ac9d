// The floor under the tool's speed on a whole stream: the file mapped as
// the tool maps it and every cache line of it read once, by THREADS threads
// that take frames of FRAME_BYTES bytes in turn, with nothing converted or
// written. Prints the seconds it took. With "mapped", every page of the
// file is mapped before the clock starts (MAP_POPULATE), so that the time is
// that of reading memory alone, without the page faults.
//
//   stream_read_floor FILE THREADS FRAME_BYTES [mapped]
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  const bool premapped = argc == 5 && std::strcmp(argv[4], "mapped") == 0;
  if (argc != 4 && !premapped) {
    std::fprintf(stderr, "usage: stream_read_floor FILE THREADS FRAME_BYTES [mapped]\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0) {
    std::perror(argv[1]);
    return 1;
  }
  const int threads = std::atoi(argv[2]);
  const size_t frame = std::strtoull(argv[3], nullptr, 10);
  const size_t size = static_cast<size_t>(st.st_size);
  if (threads < 1 || frame < 64) return 2;
  auto start = std::chrono::steady_clock::now();
  void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED | (premapped ? MAP_POPULATE : 0), fd, 0);
  if (map == MAP_FAILED) {
    std::perror("mmap");
    return 1;
  }
  if (premapped) start = std::chrono::steady_clock::now();
  const uint8_t* bytes = static_cast<const uint8_t*>(map);
  std::atomic<size_t> next{0};
  std::atomic<uint64_t> sum{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      uint64_t s = 0;
      for (size_t at; (at = next.fetch_add(frame)) < size;) {
        const size_t end = at + frame < size ? at + frame : size;
        for (size_t i = at; i + 8 <= end; i += 64)
          s += *reinterpret_cast<const uint64_t*>(bytes + i);
      }
      sum += s;
    });
  }
  for (std::thread& t : pool) t.join();
  munmap(map, size);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The sum is printed, so that the reads are made.
  std::printf("%.3f\n", seconds);
  std::fprintf(stderr, "sum %llx\n", static_cast<unsigned long long>(sum.load()));
  return 0;
}
