// The tool against hostile files and failures: errors from any thread, sizes
// that headers claim, the output path, signals and bad samples.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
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
    EXPECT_NE(r.err.find("too small to scale"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    if (first.empty()) first = r.err;
    EXPECT_EQ(r.err, first) << threads;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"in.y4m"}) << threads;
  }
}

// A stream cut inside a later frame fails alike on any number of threads,
// whichever thread reads that frame's bytes: the error is the cut frame's,
// one line, and nothing is left.
TEST(ToolHostileThreads, AStreamCutInsideAFrameIsTheErrorOfOneThread) {
  TempDir dir;
  Bytes s = Y4m(16, 8, 6);
  s.resize(s.size() - (6 + 16 * 8 + 2 * 8 * 4) - 10);  // 10 bytes short of frame 5's end
  WriteBytes(dir / "cut.y4m", s);
  for (const char* threads : {"1", "4"}) {
    const Ran r = Tool({"convert", dir / "cut.y4m", dir / "out.y4m", "-s", "8x6", "-j", threads});
    EXPECT_EQ(r.status, 1) << threads;
    EXPECT_EQ(r.err, "travex: " + dir / "cut.y4m" + ": frame 5 is truncated\n") << threads;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"cut.y4m"}) << threads;
  }
}

// Writes in.y4m, a stream of 40 small frames, and *one, the stream scaled to
// 8x6 on one thread; returns the arguments that scale it into many.y4m on
// 256 threads, which should give the same.
std::vector<std::string> ManyThreadsRun(const TempDir& dir, Bytes* one) {
  WriteBytes(dir / "in.y4m", Y4m(16, 8, 40));
  const Ran r = Tool({"convert", dir / "in.y4m", dir / "one.y4m", "-s", "8x6", "-j", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  *one = ReadBytes(dir / "one.y4m");
  return {"convert", dir / "in.y4m", dir / "many.y4m", "-s", "8x6", "-j", "256", "-q"};
}

// Threads that cannot be started leave the work to those that can. Under
// address-space limits from 8 to 64 MiB, 256 KiB apart (so that some let
// exactly one thread more start than the one before), the tool writes the
// whole stream or fails, never less with success.
TEST(ToolHostileThreads, ThreadsTheSystemRefusesAreDoneWithout) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  TempDir dir;
  Bytes one;
  const std::vector<std::string> args = ManyThreadsRun(dir, &one);
  const Ran r = LimitedTool(256L << 20, args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir / "many.y4m"), one);
  for (long limit = 8L << 20; limit <= 64L << 20; limit += 256L << 10) {
    unlink((dir / "many.y4m").c_str());
    const Ran limited = LimitedTool(limit, args);
    if (limited.status == 0) {
      EXPECT_EQ(ReadBytes(dir / "many.y4m"), one) << "under " << (limit >> 10) << " KiB";
    } else {
      // However it fails (the tool's error, the loader's, an allocation
      // that ends the process), nothing is left behind.
      EXPECT_EQ(dir.Entries().size(), 2u)
          << "under " << (limit >> 10) << " KiB: " << limited.status << " " << limited.err;
    }
  }
}

// Memory that runs out on any thread (the pipeline's queues, the converters'
// scratch frames, the threads' own records) ends the run with one line and
// status 1, never an abort: under address-space limits 64 KiB apart, which
// meet each of those allocations, the tool writes the whole stream or fails
// so, leaving nothing behind.
TEST(ToolHostileMemory, MemoryRunningOutOnAnyThreadIsOneLine) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  TempDir dir;
  Bytes one;
  const std::vector<std::string> args = ManyThreadsRun(dir, &one);
  int failed = 0;
  for (long limit = 16L << 20; limit <= 72L << 20; limit += 64L << 10) {
    unlink((dir / "many.y4m").c_str());
    const Ran r = LimitedTool(limit, args);
    const std::string under = "under " + std::to_string(limit >> 10) + " KiB: ";
    if (r.status == 0) {
      EXPECT_EQ(ReadBytes(dir / "many.y4m"), one) << under;
      continue;
    }
    ++failed;
    EXPECT_EQ(r.status, 1) << under << r.err;
    // "out of memory", or of the memory for a frame's bytes.
    EXPECT_EQ(r.err.rfind("travex: ", 0), 0u) << under << r.err;
    EXPECT_NE(r.err.find("memory"), std::string::npos) << under << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << under << r.err;
    EXPECT_EQ(dir.Entries().size(), 2u) << under;
  }
  EXPECT_GT(failed, 0) << "no limit met an allocation";
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Runs the tool with standard input from a pipe that `cat path` fills, so
// that the input's size is not known in advance.
Ran PipedTool(const std::string& path, const std::vector<std::string>& args, long limit = 0) {
  std::string command = "cat " + Quoted(path) + " | ";
  if (limit > 0) command += "/usr/bin/prlimit --as=" + std::to_string(limit) + " ";
  command += TRAVEX_TOOL;
  for (const std::string& a : args) command += " " + Quoted(a);
  return RunProgram("/bin/sh", {"-c", command});
}

Bytes PngChunk(const std::string& type, const Bytes& data) {
  Bytes c(12 + data.size());
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) c[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  put32(0, static_cast<uint32_t>(data.size()));
  std::copy(type.begin(), type.end(), c.begin() + 4);
  std::copy(data.begin(), data.end(), c.begin() + 8);
  put32(8 + data.size(),
        static_cast<uint32_t>(crc32(0, c.data() + 4, static_cast<uInt>(4 + data.size()))));
  return c;
}

// A PNG signature and IHDR of w x h 8-bit RGBA, then `rest`.
Bytes PngHeader(uint32_t w, uint32_t h, const Bytes& rest = {}) {
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const Bytes ihdr{static_cast<uint8_t>(w >> 24),
                   static_cast<uint8_t>(w >> 16),
                   static_cast<uint8_t>(w >> 8),
                   static_cast<uint8_t>(w),
                   static_cast<uint8_t>(h >> 24),
                   static_cast<uint8_t>(h >> 16),
                   static_cast<uint8_t>(h >> 8),
                   static_cast<uint8_t>(h),
                   8,
                   6,
                   0,
                   0,
                   0};
  const Bytes chunk = PngChunk("IHDR", ihdr);
  png.insert(png.end(), chunk.begin(), chunk.end());
  png.insert(png.end(), rest.begin(), rest.end());
  return png;
}

// Headers that claim more than their data holds fail at once, from a file
// and from a pipe, within an address space far smaller than the sizes they
// claim: beyond --max-pixels by the limit, below it by the data.
TEST(ToolHostileMemory, SizesThatHeadersClaimCostNoMemory) {
  TempDir dir;
  struct Case {
    std::string name;
    Bytes bytes;
    std::vector<std::string> extra;
    std::string message;      // after "travex: FILE: "
    std::string fileMessage;  // when a file says otherwise than a pipe
  };
  const std::string beyond =
      "65536x65536 frame (4294967296 pixels), more than --max-pixels "
      "268435456 allows";
  const Case cases[] = {
      {"claim.png", PngHeader(65536, 65536), {}, "its header claims a " + beyond, ""},
      {"claim.pgm", Text("P5\n65536 65536\n255\n"), {}, "picture 1 claims a " + beyond, ""},
      {"claim.y4m",
       Text("YUV4MPEG2 W65536 H65536 C420jpeg\nFRAME\n"),
       {},
       "its header claims a " + beyond,
       ""},
      {"claim.yuv",
       Text("0123"),
       {"--from", "i420", "--in-size", "65536x65536"},
       "--in-size claims a " + beyond,
       ""},
      // Within the limit: refused by the data that is there.
      {"short.png",
       PngHeader(16384, 16384, PngChunk("IDAT", Bytes(64, 0))),
       {},
       "its 64 bytes of image data cannot hold the picture its header claims",
       ""},
      {"short.pgm", Text("P5 16384 16384 255\n"), {}, "picture 1 is truncated", ""},
      {"short.y4m", Text("YUV4MPEG2 W16384 H16384\nFRAME\n"), {}, "frame 1 is truncated", ""},
      {"short.yuv",
       Text("0123"),
       {"--from", "i420", "--in-size", "16384x16384"},
       "frame 1 holds 4 of its 402653184 bytes",
       "4 bytes are not a whole number of 16384x16384 I420 frames"},
  };
  const long limit = kAddressSanitizer ? 0 : 512L << 20;
  for (const Case& c : cases) {
    WriteBytes(dir / c.name, c.bytes);
    std::vector<std::string> args{"convert", "", dir / "out.raw", "--to", "bgra"};
    if (!c.extra.empty()) args.resize(3);
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    args[1] = dir / c.name;
    const Ran fromFile = limit ? LimitedTool(limit, args) : Tool(args);
    args[1] = "-";
    const Ran fromPipe = PipedTool(dir / c.name, args, limit);
    EXPECT_EQ(fromFile.status, 1) << c.name;
    EXPECT_EQ(fromPipe.status, 1) << c.name;
    const std::string& fileMessage = c.fileMessage.empty() ? c.message : c.fileMessage;
    EXPECT_EQ(fromFile.err.rfind("travex: " + dir / c.name + ": " + fileMessage, 0), 0u)
        << fromFile.err;
    EXPECT_EQ(fromPipe.err.rfind("travex: standard input: " + c.message, 0), 0u) << fromPipe.err;
    EXPECT_FALSE(Exists(dir / "out.raw")) << c.name;
  }
  // Endless data after a header is read no further than the header: a PNG
  // chunk that cannot be, a palette longer than a palette.
  WriteBytes(dir / "pic.pgm", Pnm(2, 2, Bytes(4, 9), 1));
  WriteBytes(dir / "small.png", PngHeader(16, 16));
  const Ran zeros =
      RunProgram("/bin/sh", {"-c", "(cat " + Quoted(dir / "small.png") + "; cat /dev/zero) | " +
                                       TRAVEX_TOOL + " convert - " + Quoted(dir / "out.png")});
  EXPECT_EQ(zeros.err,
            "travex: standard input: not a readable PNG: the chunk at byte 33 is damaged (type "
            "'\\x00\\x00\\x00\\x00', length 0)\n");
  const Ran palette = Tool({"convert", "-", dir / "out.raw", "--from", "pal8", "--in-size", "2x2",
                            "--palette", "/dev/zero"});
  EXPECT_EQ(palette.err,
            "travex: /dev/zero: a palette holds 256 entries of B, G, R, A (1024 bytes); this file "
            "holds more\n");
  // The limit is an option: lowered, it refuses what it allowed.
  const Ran lowered = Tool({"convert", dir / "pic.pgm", dir / "out.pgm", "--max-pixels", "3"});
  EXPECT_EQ(lowered.err, "travex: " + dir / "pic.pgm" +
                             ": picture 1 claims a 2x2 frame (4 pixels), more than --max-pixels 3 "
                             "allows\n");
  EXPECT_EQ(Tool({"convert", dir / "pic.pgm", dir / "out.pgm", "--max-pixels", "4"}).status, 0);
  // Raised past what memory holds, a frame the file does hold (a sparse
  // file) fails with the file and the size named.
  if (limit == 0) return;
  WriteBytes(dir / "sparse.y4m", Text("YUV4MPEG2 W65536 H65536 Cmono\nFRAME\n"));
  std::filesystem::resize_file(dir / "sparse.y4m", 40 + (std::uintmax_t{1} << 32));
  const Ran sparse = LimitedTool(
      limit, {"convert", dir / "sparse.y4m", dir / "out.y4m", "--max-pixels", "4294967296"});
  EXPECT_EQ(sparse.err, "travex: " + dir / "sparse.y4m" +
                            ": not enough memory for the 4294967296 bytes to read next\n");
}

std::string Mode(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? std::to_string(st.st_mode & 07777) : "none";
}

// The output path stays what it was: links followed or kept, the mode kept,
// the input never written over.
TEST(ToolHostileOutput, AnExistingOutputKeepsWhatItIs) {
  TempDir dir;
  const Bytes pic = Pnm(4, 2, Picture(4, 2, 1), 1), old = Text("old");
  WriteBytes(dir / "pic.pgm", pic);
  auto convert = [&](const std::string& out) {
    return Tool({"convert", dir / "pic.pgm", out, "--container", "pnm"});
  };

  // A symbolic link: the file it leads to is replaced, the link stays; one
  // that leads nowhere yet makes its file.
  std::filesystem::create_directory(dir / "real");
  WriteBytes(dir / "real/target", old);
  std::filesystem::create_symlink("real/target", dir / "link");
  std::filesystem::create_symlink("real/new", dir / "dangling");
  ASSERT_EQ(convert(dir / "link").status, 0);
  ASSERT_EQ(convert(dir / "dangling").status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling"));
  EXPECT_EQ(ReadBytes(dir / "real/target"), pic);
  EXPECT_EQ(ReadBytes(dir / "real/new"), pic);

  // The mode of a file replaced is kept.
  WriteBytes(dir / "private", old);
  chmod((dir / "private").c_str(), 0600);
  ASSERT_EQ(convert(dir / "private").status, 0);
  EXPECT_EQ(Mode(dir / "private"), std::to_string(0600));
  EXPECT_EQ(ReadBytes(dir / "private"), pic);

  // Hard links all show the new content: the file is written in place.
  WriteBytes(dir / "linked", old);
  std::filesystem::create_hard_link(dir / "linked", dir / "other");
  ASSERT_EQ(convert(dir / "linked").status, 0);
  EXPECT_EQ(ReadBytes(dir / "other"), pic);
  EXPECT_EQ(std::filesystem::hard_link_count(dir / "other"), 2u);

  // The input as the output, by name, link or standard input, is refused
  // before it is read (the input is no picture, yet that is not the error).
  WriteBytes(dir / "in.bin", old);
  std::filesystem::create_symlink("in.bin", dir / "in-link");
  std::filesystem::create_hard_link(dir / "in.bin", dir / "in-hard");
  for (const std::string& out : {dir / "in.bin", dir / "in-link", dir / "in-hard"}) {
    const Ran r = Tool({"convert", dir / "in.bin", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "travex: " + out + ": is the input (" + dir / "in.bin" +
                         "); write the output to another file\n");
  }
  RunOptions fromIt;
  fromIt.stdinPath = dir / "in.bin";
  EXPECT_EQ(Tool({"convert", "-", dir / "in.bin"}, fromIt).err,
            "travex: " + dir / "in.bin" +
                ": is the input (standard input); write the output to another file\n");
  EXPECT_EQ(ReadBytes(dir / "in.bin"), old);
  std::vector<std::string> left = dir.Entries();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"dangling", "in-hard", "in-link", "in.bin", "link",
                                            "linked", "other", "pic.pgm", "private", "real"}));
}

// A file the user may not open for writing is not replaced, even in a folder
// the user may write to. Root may open any file, so as root the tool runs as
// "nobody" (through setpriv) on a root-owned 0444 file in a 0777 folder;
// other users meet their own 0444 file.
// A write that fails ends the run at once, also while the reading thread
// waits for more of standard input, which its writer keeps open (a hung run
// is ended by `timeout`, status 124).
TEST(ToolHostileOutput, AFailedWriteDoesNotWaitForTheInput) {
  TempDir dir;
  const Bytes two = Y4m(64, 64, 2);
  for (const char* threads : {"1", "4"}) {
    const std::string fifo = dir / ("in" + std::string(threads));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Open for both, so that opening does not wait for a reader.
    const int fd = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, two.data(), two.size()), static_cast<ssize_t>(two.size()));
    RunOptions options;
    options.stdinPath = fifo;
    const Ran r = RunProgram(
        "/usr/bin/timeout",
        {"60", TRAVEX_TOOL, "convert", "-", "/dev/full", "--container", "y4m", "-q", "-j", threads},
        options);
    close(fd);
    EXPECT_EQ(r.status, 1) << threads;
    EXPECT_EQ(r.err, "travex: /dev/full: cannot write: No space left on device\n") << threads;
  }
}

TEST(ToolHostileOutput, AFileTheUserCannotWriteIsNotReplaced) {
  TempDir dir;
  chmod(dir.path().c_str(), 0777);
  WriteBytes(dir / "pic.pgm", Pnm(4, 2, Picture(4, 2, 1), 1));
  WriteBytes(dir / "locked.pgm", Text("old"));
  chmod((dir / "pic.pgm").c_str(), 0644);
  chmod((dir / "locked.pgm").c_str(), 0444);
  const std::vector<std::string> args{"convert", dir / "pic.pgm", dir / "locked.pgm"};
  Ran r;
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed";
    std::vector<std::string> all{"--reuid=65534", "--regid=65534", "--clear-groups", TRAVEX_TOOL};
    all.insert(all.end(), args.begin(), args.end());
    r = RunProgram("/usr/bin/setpriv", all);
    if (r.status == 127) GTEST_SKIP() << "nobody may not run the tool here: " << r.err;
  } else {
    r = Tool(args);
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "travex: " + dir / "locked.pgm" + ": cannot write: Permission denied\n");
  EXPECT_EQ(ReadBytes(dir / "locked.pgm"), Text("old"));
  EXPECT_EQ(dir.Entries().size(), 2u);
}

// A running conversion ended by a signal leaves no temporary file. The tool
// reads a stream from a pipe that the test keeps open, so it is surely in
// the middle of it, with its temporary output made, when the signal comes.
TEST(ToolHostileSignals, ASignalMidStreamLeavesNothing) {
  for (const int sig : {SIGQUIT, SIGTERM, SIGINT, SIGHUP, SIGUSR1}) {
    TempDir dir;
    int feed[2];
    ASSERT_EQ(pipe(feed), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      dup2(feed[0], 0);
      close(feed[0]);
      close(feed[1]);
      const std::string out = dir / "out.y4m";
      execl(TRAVEX_TOOL, TRAVEX_TOOL, "convert", "-", out.c_str(), "-q", "-j", "2",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(feed[0]);
    const Bytes stream = Y4m(64, 32, 3);
    // Two frames and a half: the tool has begun its output and waits for
    // the rest.
    const size_t frame = 6 + 64 * 32 * 3 / 2,
                 part = static_cast<size_t>(std::find(stream.begin(), stream.end(), '\n') -
                                            stream.begin()) +
                        1 + 2 * frame + frame / 2;
    ASSERT_EQ(write(feed[1], stream.data(), part), static_cast<ssize_t>(part));
    // Waits for the temporary file (or for the tool to end, which fails).
    int status = 0;
    bool pending = false, ended = false;
    while (!pending && !ended) {
      pending = dir.Entries().size() == 1;
      ended = !pending && waitpid(pid, &status, WNOHANG) == pid;
      if (!pending && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The pipe stays open until the tool is gone: at its end the tool would
    // read a stream cut inside a frame, and could end with that error
    // before the signal came.
    if (!pending) close(feed[1]);
    ASSERT_TRUE(pending) << "the tool ended before its output began: " << status;
    kill(pid, sig);
    waitpid(pid, &status, 0);
    close(feed[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " " << status;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{}) << sig;
  }
}

// Samples above the maximum are read as the maximum (as ImageMagick reads
// them; wrapping them round, as ffmpeg does, makes 200 dark), and a comment
// may follow a number at once.
TEST(ToolHostilePnm, SamplesAboveTheMaximumAreTheMaximum) {
  TempDir dir;
  struct Case {
    std::string file;
    Bytes want;
  };
  const Case cases[] = {
      {"P5\n6 1\n1\n" + std::string("\x00\x01\x02\xc8\xff\x01", 6),
       {0x00, 0xff, 0xff, 0xff, 0xff, 0xff}},
      {"P5\n3 1\n1000\n" + std::string("\x00\x05\x01\xf4\xff\xff", 6), {1, 128, 255}},
      {"P6 1 1 100\n" + std::string("\x32\x64\xfa", 3), {128, 255, 255}},
      {"P5\n3#width\n1#height\n255#maximum\n" + std::string("abc"), {'a', 'b', 'c'}},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "in.pnm", Text(c.file));
    const Ran r = Tool({"convert", dir / "in.pnm", dir / "out.raw"});
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes got = ReadBytes(dir / "out.raw");
    if (got.size() == 3 && c.file[1] == '6') std::swap(got[0], got[2]);  // stored B, G, R
    EXPECT_EQ(got, c.want) << c.file;
  }
}

// YUV4MPEG2 headers: what is not valid is not copied, what the frames no
// longer are is not claimed, and what cannot be read is named.
TEST(ToolHostileY4m, HeadersSayWhatTheFramesAre) {
  TempDir dir;
  struct Case {
    std::string tags;
    std::vector<std::string> options;
    std::string header;  // the output's, or the error after "travex: FILE: "
  };
  const Case cases[] = {
      {"F30:x A1:1 Iq C420mpeg2", {}, "YUV4MPEG2 W8 H6 F25:1 Ip A1:1 C420mpeg2"},
      {"F30000:1001 A0:1 It C420paldv", {}, "YUV4MPEG2 W8 H6 F30000:1001 It A0:0 C420paldv"},
      {"It C420mpeg2", {"-s", "8x4"}, "YUV4MPEG2 W8 H4 F25:1 It A0:0 C420mpeg2"},
      {"It C420mpeg2", {"-s", "8x4", "--progressive"}, "YUV4MPEG2 W8 H4 F25:1 Ip A0:0 C420mpeg2"},
      {"It", {"-s", "8x4", "--interlaced"}, "YUV4MPEG2 W8 H4 F25:1 It A0:0 C420jpeg"},
      {"F25:1\tC420", {}, "its YUV4MPEG2 header holds \\x09; the format separates fields"},
      {"F25:1 C420\r", {}, "its YUV4MPEG2 header holds \\x0d"},
      {std::string("W8\0", 3), {}, "the YUV4MPEG2 width 'W8\\x00' is not W and a number"},
  };
  for (const Case& c : cases) {
    const std::string tags = "YUV4MPEG2 W8 H6 " + c.tags + "\n";
    Bytes in = Text(tags);
    const Bytes frames = Y4m(8, 6, 2);
    in.insert(in.end(), std::find(frames.begin(), frames.end(), '\n') + 1, frames.end());
    WriteBytes(dir / "in.y4m", in);
    std::vector<std::string> args{"convert", dir / "in.y4m", dir / "out.y4m"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Ran r = Tool(args);
    if (c.header.rfind("YUV4MPEG2", 0) == 0) {
      ASSERT_EQ(r.status, 0) << r.err;
      const Bytes out = ReadBytes(dir / "out.y4m");
      EXPECT_EQ(std::string(out.begin(), std::find(out.begin(), out.end(), '\n')), c.header);
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err.rfind("travex: " + dir / "in.y4m" + ": " + c.header, 0), 0u) << r.err;
    }
  }
}

// A stream of mixed frames (Im): each frame scaled as its I parameter says,
// as the same frame alone in a stream tagged so, at any number of threads;
// the header and every frame's parameters kept. A frame without a valid I
// parameter is named, and nothing is written.
TEST(ToolHostileY4m, MixedFramesAreScaledAsEachFrameSays) {
  TempDir dir;
  const int w = 8, h = 12;
  const size_t n = w * h + 2 * (w / 2) * (h / 2);
  const Bytes a = Picture(static_cast<int>(n), 1, 1, 3), b = Picture(static_cast<int>(n), 1, 1, 4);
  auto stream = [&](const std::string& interlace, const std::vector<std::string>& params) {
    Bytes s = Text("YUV4MPEG2 W8 H12 F25:1 " + interlace + " C420mpeg2\n");
    for (size_t i = 0; i < params.size(); ++i) {
      const Bytes tag = Text("FRAME" + params[i] + "\n");
      s.insert(s.end(), tag.begin(), tag.end());
      s.insert(s.end(), (i % 2 ? b : a).begin(), (i % 2 ? b : a).end());
    }
    return s;
  };
  // The frame of a stream tagged It or Ip, scaled.
  auto alone = [&](const std::string& interlace, const Bytes& frame) {
    Bytes s = Text("YUV4MPEG2 W8 H12 F25:1 " + interlace + " C420mpeg2\nFRAME\n");
    s.insert(s.end(), frame.begin(), frame.end());
    WriteBytes(dir / "alone.y4m", s);
    EXPECT_EQ(Tool({"convert", dir / "alone.y4m", dir / "alone.out.y4m", "-s", "6x8"}).status, 0);
    const Bytes out = ReadBytes(dir / "alone.out.y4m");
    return Bytes(out.end() - (6 * 8 + 2 * 3 * 4), out.end());
  };
  const Bytes fields = alone("It", a), whole = alone("Ip", b);
  // Scaled by fields, the progressive frame would differ.
  ASSERT_NE(whole, alone("It", b));
  WriteBytes(dir / "mixed.y4m", stream("Im", {" Itip", " I1pp Xa=b", " Ibpi", " Ibpp"}));
  for (const char* threads : {"1", "4"}) {
    ASSERT_EQ(
        Tool({"convert", dir / "mixed.y4m", dir / "out.y4m", "-s", "6x8", "-j", threads}).status,
        0);
    const std::string out = [&] {
      const Bytes o = ReadBytes(dir / "out.y4m");
      return std::string(o.begin(), o.end());
    }();
    const std::string f = std::string(fields.begin(), fields.end()),
                      p = std::string(whole.begin(), whole.end());
    EXPECT_EQ(out, "YUV4MPEG2 W6 H8 F25:1 Im A0:0 C420mpeg2\nFRAME Itip\n" + f +
                       "FRAME I1pp Xa=b\n" + p + "FRAME Ibpi\n" + f + "FRAME Ibpp\n" + p)
        << threads;
  }
  // Made alike by an option, the frames say so in the header alone.
  ASSERT_EQ(
      Tool({"convert", dir / "mixed.y4m", dir / "out.y4m", "-s", "6x8", "--progressive"}).status,
      0);
  const Bytes out = ReadBytes(dir / "out.y4m");
  const std::string p = std::string(whole.begin(), whole.end());
  const Bytes want = Text("YUV4MPEG2 W6 H8 F25:1 Ip A0:0 C420mpeg2\nFRAME\n");
  EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(want.size())),
            std::string(want.begin(), want.end()));
  EXPECT_NE(std::string(out.begin(), out.end()).find("FRAME Xa=b\n" + p), std::string::npos);

  for (const char* bad : {"", " Ixyz", " It", " Itipx", " Xa=b"}) {
    WriteBytes(dir / "bad.y4m", stream("Im", {" Itip", bad}));
    const Ran r = Tool({"convert", dir / "bad.y4m", dir / "bad.out.y4m", "-s", "6x8"});
    EXPECT_EQ(r.status, 1) << bad;
    EXPECT_EQ(r.err, "travex: " + dir / "bad.y4m" +
                         ": frame 2 of a stream of mixed frames (Im) lacks a valid I parameter "
                         "(Ixyz, e.g. Itip)\n")
        << bad;
    EXPECT_FALSE(Exists(dir / "bad.out.y4m")) << bad;
  }
}

}  // namespace
}  // namespace tool_test
