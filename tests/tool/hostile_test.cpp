// The tool against hostile files and failures: errors from any thread, sizes
// that headers claim, the output path, signals and bad samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_runner.h"

namespace tool_test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A 4:2:0 stream of n frames.
Bytes Y4m(int w, int h, int n, const std::string& tags = "F25:1 C420jpeg") {
  Bytes s = Text("YUV4MPEG2 W" + std::to_string(w) + " H" + std::to_string(h) + " " + tags + "\n");
  const size_t frame = static_cast<size_t>(w) * h + 2 * ((w + 1) / 2) * ((h + 1) / 2);
  for (int i = 0; i < n; ++i) {
    const Bytes tag = Text("FRAME\n"), f = Picture(static_cast<int>(frame), 1, 1, i);
    s.insert(s.end(), tag.begin(), tag.end());
    s.insert(s.end(), f.begin(), f.end());
  }
  return s;
}

// Runs the tool under an address-space limit of `bytes`.
Ran LimitedTool(long bytes, const std::vector<std::string>& args, const RunOptions& options = {}) {
  std::vector<std::string> all{"--as=" + std::to_string(bytes), TRAVEX_TOOL};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram("/usr/bin/prlimit", all, options);
}

// A frame the library refuses (one-row chroma fields) fails alike on any
// number of threads: one line, status 1, nothing left in the folder.
TEST(ToolHostileThreads, AFrameFailingInAWorkerIsTheErrorOfOneThread) {
  TempDir dir;
  WriteBytes(dir / "in.y4m", Y4m(2, 2, 12));
  std::string first;
  for (const char* threads : {"1", "2", "8"}) {
    const Ran r = Tool(
        {"convert", dir / "in.y4m", dir / "out.y4m", "-s", "2x3", "--interlaced", "-j", threads});
    EXPECT_EQ(r.status, 1) << threads << ": " << r.err;
    EXPECT_EQ(r.err.find("travex: " + dir / "in.y4m" + ": "), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    if (first.empty()) first = r.err;
    EXPECT_EQ(r.err, first) << threads;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"in.y4m"}) << threads;
  }
}

// Threads that cannot be started leave the work to those that can.
TEST(ToolHostileThreads, ThreadsTheSystemRefusesAreDoneWithout) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  TempDir dir;
  WriteBytes(dir / "in.y4m", Y4m(16, 8, 40));
  ASSERT_EQ(Tool({"convert", dir / "in.y4m", dir / "one.y4m", "-s", "8x6", "-j", "1"}).status, 0);
  const Ran r = LimitedTool(
      256L << 20, {"convert", dir / "in.y4m", dir / "many.y4m", "-s", "8x6", "-j", "256", "-q"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir / "many.y4m"), ReadBytes(dir / "one.y4m"));
}

}  // namespace
}  // namespace tool_test
