// Sink chains: the record a kernel is handed for each number of converters,
// and what the two adapters pass from stage to stage.
#include "api/chain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace travex {
namespace {

// Each stage appends its tag to the log and writes bytes of (previous + tag)
// over 4 bytes per pixel, so the data path is visible in the rows.
struct Log {
  std::string calls;
  std::vector<uintptr_t> contexts;
};
Log g_log;

template <char Tag>
void Stage(uintptr_t context, void* dstRow, const void* srcRow, int32_t n) {
  g_log.calls += Tag;
  g_log.contexts.push_back(context);
  const uint8_t* in = static_cast<const uint8_t*>(srcRow);
  uint8_t* out = static_cast<uint8_t*>(dstRow);
  for (int32_t i = 0; i < 4 * n; ++i) out[i] = static_cast<uint8_t>(in[i] + Tag);
}

TEST(Chain, RecordForEachNumberOfConverters) {
  const RowSink none{nullptr, 0};
  const RowSink sink{Stage<'S'>, 77};
  SinkChain chain{};
  EXPECT_EQ(MakeRowSink(nullptr, nullptr, none, &chain).fn, nullptr);
  const RowSink direct = MakeRowSink(nullptr, nullptr, sink, &chain);
  EXPECT_TRUE(direct.fn == sink.fn && direct.context == 77);
  const RowSink one = MakeRowSink(Stage<'a'>, nullptr, none, &chain);
  EXPECT_TRUE(one.fn == Stage<'a'> && one.context == 0);
  const uintptr_t chainAddress = reinterpret_cast<uintptr_t>(&chain);
  const RowSink oneAndSink = MakeRowSink(Stage<'a'>, nullptr, sink, &chain);
  EXPECT_TRUE(oneAndSink.fn == ChainSink2 && oneAndSink.context == chainAddress);
  const RowSink two = MakeRowSink(Stage<'a'>, Stage<'b'>, none, &chain);
  EXPECT_TRUE(two.fn == ChainSink2 && two.context == chainAddress);
  const RowSink twoAndSink = MakeRowSink(Stage<'a'>, Stage<'b'>, sink, &chain);
  EXPECT_TRUE(twoAndSink.fn == ChainSink3 && twoAndSink.context == chainAddress);
}

TEST(Chain, AdaptersRunTheStagesInOrderThroughTheirRows) {
  uint8_t scratch[16], second[16];
  const RowSink sink{Stage<'S'>, 77};
  uint8_t src[16], dst[16];
  for (int adapter = 2; adapter <= 3; ++adapter) {
    SinkChain chain{};
    const RowSink r = adapter == 2 ? MakeRowSink(Stage<1>, nullptr, sink, &chain)
                                   : MakeRowSink(Stage<1>, Stage<2>, sink, &chain);
    chain.scratchRow[0] = scratch;
    chain.scratchRow[1] = second;
    std::memset(src, 10, sizeof src);
    std::memset(dst, 0, sizeof dst);
    g_log = {};
    r.fn(r.context, dst, src, 4);
    if (adapter == 2) {
      EXPECT_EQ(g_log.calls, std::string("\1S"));
      EXPECT_EQ(g_log.contexts, (std::vector<uintptr_t>{0, 77}));
      EXPECT_EQ(dst[0], 10 + 1 + 'S');
    } else {
      EXPECT_EQ(g_log.calls, std::string("\1\2S"));
      EXPECT_EQ(g_log.contexts, (std::vector<uintptr_t>{0, 0, 77}));
      // The second stage wrote the chain's second row, which the last
      // stage then read.
      EXPECT_EQ(second[15], 10 + 1 + 2);
      EXPECT_EQ(dst[15], 10 + 1 + 2 + 'S');
    }
    EXPECT_EQ(scratch[0], 10 + 1);
    EXPECT_EQ(src[0], 10);  // the kernel's row is only read
    EXPECT_EQ(src[15], 10);
  }
}

}  // namespace
}  // namespace travex
