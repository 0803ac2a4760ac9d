/*
 * Spreads work() over a pool of threads while next() and done() stay on the calling thread.
 * RunOrdered() submits frames to the pool's queue and keeps their futures in a second queue in
 * input order. Taking results from the front of that queue restores the order, whichever thread
 * finishes first.
 */
#include "threading.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace travex_tool {
namespace {

// A fixed set of threads taking tasks from one queue.
class Pool {
 public:
  explicit Pool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Serve(); });
  }
  ~Pool() {
    {
      // The flag is set under the lock so that a worker cannot miss it between testing the
      // condition and going to sleep.
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  std::future<Frame> Submit(std::function<Frame()> task) {
    std::packaged_task<Frame()> packaged(std::move(task));
    std::future<Frame> result = packaged.get_future();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(std::move(packaged));
    }
    wake_.notify_one();
    return result;
  }

 private:
  void Serve() {
    for (;;) {
      std::packaged_task<Frame()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // Stopping counts only once the queue is empty, so tasks already submitted still run.
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      // Runs without the lock, so other workers can take tasks meanwhile. An exception from the
      // task is stored in its future and does not end the thread.
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<Frame()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

void RunOrdered(int threads, const std::function<bool(Frame*)>& next,
                const std::function<Frame(const Frame&)>& work,
                const std::function<void(const Frame&)>& done) {
  if (threads <= 1) {
    Frame in;
    while (next(&in)) done(work(in));
    return;
  }
  // Bounds the frames held in memory: 4 threads give at most 8 futures waiting.
  const size_t window = 2 * static_cast<size_t>(threads);
  std::deque<std::future<Frame>> inflight;
  // Declared after inflight, so on return the pool is destroyed, and its threads joined, first.
  Pool pool(threads);
  try {
    bool more = true;
    for (;;) {
      while (more && inflight.size() < window) {
        // Shared ownership keeps the input alive until its task has run, and lets the lambda be
        // copied, as std::function requires.
        auto in = std::make_shared<Frame>();
        more = next(in.get());
        if (more) inflight.push_back(pool.Submit([in, &work] { return work(*in); }));
      }
      if (inflight.empty()) return;
      Frame out = inflight.front().get();
      inflight.pop_front();
      done(out);
    }
  } catch (...) {
    // Let the tasks in flight finish before the pool and the work go away.
    for (std::future<Frame>& f : inflight) f.wait();
    throw;
  }
}

}  // namespace travex_tool
