#include "threading.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace travex_tool {
namespace {

// A set of threads taking tasks from one queue. It starts as many of the
// threads asked for as the system lets it, possibly none.
class Pool {
 public:
  explicit Pool(int threads) {
    threads_.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i) {
      try {
        threads_.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  int size() const { return static_cast<int>(threads_.size()); }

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

  // Drops the tasks not started yet; their futures report a broken promise.
  void DropWaiting() {
    std::deque<std::packaged_task<Frame()>> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(tasks_);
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

void RunOnCallingThread(const std::function<bool(Frame*)>& next,
                        const std::function<Frame(const Frame&)>& work,
                        const std::function<void(const Frame&)>& done) {
  Frame in;
  while (next(&in)) done(work(in));
}

}  // namespace

void RunOrdered(int threads, const std::function<bool(Frame*)>& next,
                const std::function<Frame(const Frame&)>& work,
                const std::function<void(const Frame&)>& done) {
  if (threads <= 1) return RunOnCallingThread(next, work, done);
  Pool pool(threads);
  if (pool.size() == 0) return RunOnCallingThread(next, work, done);
  const size_t window = 2 * static_cast<size_t>(pool.size());
  // Every future here is valid and is waited for once, by get() or below.
  std::deque<std::future<Frame>> inflight;
  try {
    // A failure to read ends the reading; the frames read before it are
    // still converted and handed on in order, so that the error reported is
    // the one a single thread meets first.
    std::exception_ptr readError;
    bool more = true;
    for (;;) {
      while (more && !readError && inflight.size() < window) {
        auto in = std::make_shared<Frame>();
        try {
          more = next(in.get());
        } catch (...) {
          readError = std::current_exception();
          break;
        }
        if (more) inflight.push_back(pool.Submit([in, &work] { return work(*in); }));
      }
      if (inflight.empty()) break;
      std::future<Frame> front = std::move(inflight.front());
      inflight.pop_front();
      done(front.get());
    }
    if (readError) std::rethrow_exception(readError);
  } catch (...) {
    // Tasks not started are dropped; those running finish before the work
    // and the pool go away.
    pool.DropWaiting();
    for (std::future<Frame>& f : inflight) f.wait();
    throw;
  }
}

}  // namespace travex_tool
