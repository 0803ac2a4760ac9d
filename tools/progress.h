// A progress line on standard error while a stream is converted, shown only
// when standard error is a terminal.
#ifndef TRAVEX_TOOLS_PROGRESS_H
#define TRAVEX_TOOLS_PROGRESS_H

#include <chrono>
#include <cstdint>

namespace travex_tool {

class Progress {
 public:
  explicit Progress(bool enabled);
  ~Progress();
  // One more frame done; `left` frames still to come, or -1 when unknown.
  void Tick(int64_t left);

 private:
  bool enabled_;
  int64_t frames_ = 0;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace travex_tool

#endif
