#include "stream_pipeline.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace travex_tool {
namespace {

struct Slot {
  Frame in, out;
  int64_t index = 0;
  bool endMark = false;  // the input ended here, nothing read into it
  std::exception_ptr error;
};

class Pipeline {
 public:
  Pipeline(int slots, const std::function<bool(Frame*)>& next,
           const std::function<void(Frame*)>& load,
           const std::function<void(const Frame&, Frame*, int)>& work)
      : slots_(static_cast<size_t>(slots)), next_(next), load_(load), work_(work) {
    // Every queue holds at most every slot: made that large now, so that no
    // thread allocates once they run.
    free_.reserve(slots_.size());
    toConvert_.reserve(slots_.size());
    converted_.reserve(slots_.size());
    threads_.reserve(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) free_.push_back(&slots_[i]);
  }

  // Starts one converter, the reader, then up to threads - 1 more
  // converters; false, with nothing read, when not even the reader and one
  // converter could start. (The reader starts only once a converter runs:
  // frames it read before the run fell back to the calling thread would be
  // lost.)
  bool Start(int threads) {
    if (!StartThread([this] { Convert(0); })) return false;
    if (!StartThread([this] { Read(); })) {
      Stop();
      return false;
    }
    for (int i = 1; i < threads; ++i) {
      if (!StartThread([this, i] { Convert(i); })) break;
    }
    return true;
  }

  // The slot of frame `index` once converted; where the input ended or
  // failed, the slot that marks it (endMark, or its error).
  Slot* Take(int64_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      for (Slot* s : converted_) {
        if (s->index == index) return s;
      }
      converted_cv_.wait(lock);
    }
  }

  void Give(Slot* slot) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = converted_.begin(); it != converted_.end(); ++it) {
        if (*it == slot) {
          converted_.erase(it);
          break;
        }
      }
      slot->error = nullptr;
      free_.push_back(slot);
    }
    free_cv_.notify_one();
  }

  // Ends every thread; interrupt, when given, ends a read that waits.
  void Stop(const std::function<void()>* interrupt = nullptr) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    free_cv_.notify_all();
    toConvert_cv_.notify_all();
    if (interrupt && *interrupt) (*interrupt)();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

 private:
  static Slot* PopFront(std::vector<Slot*>* queue) {
    Slot* first = queue->front();
    queue->erase(queue->begin());
    return first;
  }

  // False when the system refuses the thread.
  template <class F>
  bool StartThread(F body) {
    try {
      threads_.emplace_back(body);
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  void Read() {
    for (int64_t index = 0;; ++index) {
      Slot* slot;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        free_cv_.wait(lock, [this] { return stopping_ || !free_.empty(); });
        if (stopping_) return;
        slot = PopFront(&free_);
      }
      slot->index = index;
      bool more = false;
      try {
        more = next_(&slot->in);
      } catch (...) {
        slot->error = std::current_exception();
      }
      if (more && HandOff(slot)) continue;
      if (more) {
        // Every converter is busy: this thread completes the frame meanwhile.
        try {
          load_(&slot->in);
        } catch (...) {
          slot->error = std::current_exception();
          more = false;
        }
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (more) {
          toConvert_.push_back(slot);
        } else {
          // The end, or a failure to read: no frame to convert.
          slot->endMark = !slot->error;
          converted_.push_back(slot);
        }
      }
      if (more) {
        toConvert_cv_.notify_one();
      } else {
        converted_cv_.notify_one();
        return;
      }
    }
  }

  // Queues a frame read but not completed when a converter is waiting to
  // take it; false when every converter is busy.
  bool HandOff(Slot* slot) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (idle_ <= toConvert_.size()) return false;
      toConvert_.push_back(slot);
    }
    toConvert_cv_.notify_one();
    return true;
  }

  void Convert(int worker) {
    for (;;) {
      Slot* slot;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++idle_;
        toConvert_cv_.wait(lock, [this] { return stopping_ || !toConvert_.empty(); });
        --idle_;
        if (stopping_) return;
        slot = PopFront(&toConvert_);
      }
      try {
        load_(&slot->in);
        work_(slot->in, &slot->out, worker);
      } catch (...) {
        slot->error = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        converted_.push_back(slot);
      }
      converted_cv_.notify_one();
    }
  }

  std::vector<Slot> slots_;
  const std::function<bool(Frame*)>& next_;
  const std::function<void(Frame*)>& load_;
  const std::function<void(const Frame&, Frame*, int)>& work_;
  std::mutex mutex_;
  // Signalled for the reader, the converters and the writer in turn.
  std::condition_variable free_cv_, toConvert_cv_, converted_cv_;
  std::vector<Slot*> free_, toConvert_;  // first in, first out
  std::vector<Slot*> converted_;
  size_t idle_ = 0;  // converters waiting for a frame
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

void RunInTurn(const std::function<bool(Frame*)>& next, const std::function<void(Frame*)>& load,
               const std::function<void(const Frame&, Frame*, int)>& work,
               const std::function<void(const Frame&)>& done) {
  Frame in, out;
  while (next(&in)) {
    load(&in);
    work(in, &out, 0);
    done(out);
  }
}

}  // namespace

void RunPipeline(int threads, const std::function<bool(Frame*)>& next,
                 const std::function<void(Frame*)>& load,
                 const std::function<void(const Frame&, Frame*, int)>& work,
                 const std::function<void(const Frame&)>& done,
                 const std::function<void()>& interrupt) {
  if (threads < 1) threads = 1;
  Pipeline pipeline(threads + 2, next, load, work);
  if (!pipeline.Start(threads)) return RunInTurn(next, load, work, done);
  try {
    for (int64_t index = 0;; ++index) {
      Slot* slot = pipeline.Take(index);
      if (slot->error) std::rethrow_exception(slot->error);
      if (slot->endMark) break;
      done(slot->out);
      pipeline.Give(slot);
    }
  } catch (...) {
    pipeline.Stop(&interrupt);
    throw;
  }
  pipeline.Stop();
}

}  // namespace travex_tool
