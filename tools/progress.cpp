/*
 * Counts frames and redraws one line on standard error, starting each time with a carriage return
 * to overwrite the last text, and ends that line on destruction only if one was drawn.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace travex_tool {

Progress::Progress(bool enabled)
    : enabled_(enabled && isatty(STDERR_FILENO)),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

Progress::~Progress() {
  if (shown_) std::fputc('\n', stderr);
}

void Progress::Tick(int64_t left) {
  ++frames_;
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // Redraws are at least 200 ms apart, but the final frame (left of 0) is shown regardless.
  if (now - last_ < std::chrono::milliseconds(200) && left != 0) return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double fps = seconds > 0 ? frames_ / seconds : 0;
  char line[128];
  int n = std::snprintf(line, sizeof(line), "\r%lld frames  %.1f fps",
                        static_cast<long long>(frames_), fps);
  if (left >= 0 && fps > 0) {
    // Adding 0.5 rounds to the nearest second: 300 frames left at 4 fps give 75, printed as 1:15.
    const long long eta = static_cast<long long>(left / fps + 0.5);
    std::snprintf(line + n, sizeof(line) - n, "  %lld:%02lld left   ", eta / 60, eta % 60);
  } else {
    std::snprintf(line + n, sizeof(line) - n, "   ");
  }
  std::fputs(line, stderr);
  std::fflush(stderr);
  shown_ = true;
}

}  // namespace travex_tool
