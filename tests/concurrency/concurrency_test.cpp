// Many different calls on 16 threads at once, released together so that
// they also race on the library's first use of its tables; every result
// must equal the same call run alone. This program makes no library call
// before the threads start. CI also runs it under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/call_set.h"
#include "travex.h"

namespace {

using travex_test::CallOutput;
using travex_test::RepresentativeCalls;
using travex_test::RunSpec;

constexpr int kThreads = 16;
constexpr int kRounds = 3;

TEST(Concurrency, SixteenThreadsGiveTheBytesOfCallsRunAlone) {
  const auto& calls = RepresentativeCalls();
  const travex_test::CallRunner entry = Travex;
  // outputs[t][i]: thread t's outputs of every call, in the order it ran them.
  std::vector<std::vector<CallOutput>> outputs(kThreads);
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (!go.load()) std::this_thread::yield();
      // Each thread starts at a different call, so different routes run at once.
      for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < calls.size(); ++k) {
          const size_t i = (t * 5 + k) % calls.size();
          outputs[t].push_back(RunSpec(calls[i], entry, i));
        }
      }
    });
  }
  while (ready.load() < kThreads) std::this_thread::yield();
  go.store(true);
  for (auto& th : threads) th.join();

  std::vector<CallOutput> alone;
  for (size_t i = 0; i < calls.size(); ++i) {
    alone.push_back(RunSpec(calls[i], entry, i));
    EXPECT_EQ(alone[i].result, 1) << calls[i].name;
  }
  for (int t = 0; t < kThreads; ++t) {
    for (size_t n = 0; n < outputs[t].size(); ++n) {
      const size_t i = (t * 5 + n % calls.size()) % calls.size();
      EXPECT_TRUE(outputs[t][n] == alone[i]) << calls[i].name << " on thread " << t;
    }
  }
}

}  // namespace
