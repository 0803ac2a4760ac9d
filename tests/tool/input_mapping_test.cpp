// Inputs read in place from a mapping of their file: the bytes the file
// holds, let go and read again alike, and a file that shrinks while mapped
// read as zeros past its new end and reported, instead of a SIGBUS that ends
// the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "files.h"
#include "tool_runner.h"

namespace tool_test {
namespace {

TEST(ToolInputMapping, AFileThatShrinksWhileMappedReadsAsZerosAndIsAnError) {
  TempDir dir;
  const std::string path = dir / "in.bin";
  const Bytes bytes = Picture(64 * 1024 + 100, 1, 1);
  WriteBytes(path, bytes);
  travex_tool::InputFile in(path);
  ASSERT_TRUE(in.Map());
  const uint8_t* all = in.MappedAt(0, bytes.size());
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(Bytes(all, all + bytes.size()), bytes);
  EXPECT_EQ(in.MappedAt(100, bytes.size() - 100), all + 100);
  EXPECT_EQ(in.MappedAt(100, bytes.size() - 99), nullptr);
  EXPECT_EQ(in.MappedAt(-1, 1), nullptr);
  // Pages let go are read again from the file.
  in.Release(all, bytes.size());
  EXPECT_EQ(Bytes(all, all + bytes.size()), bytes);
  EXPECT_NO_THROW(in.CheckMapping());

  ASSERT_EQ(truncate(path.c_str(), 10000), 0);
  EXPECT_EQ(in.SizeNow(), 10000);
  EXPECT_EQ(Bytes(all, all + 10000), Bytes(bytes.begin(), bytes.begin() + 10000));
  EXPECT_NO_THROW(in.CheckMapping());
  // Whole pages past the new end.
  const Bytes lost(all + 16384, all + bytes.size());
  EXPECT_EQ(lost, Bytes(lost.size(), 0));
  try {
    in.CheckMapping();
    ADD_FAILURE() << "no error";
  } catch (const travex_tool::ToolError& e) {
    EXPECT_EQ(std::string(e.what()), path + ": the file shrank while it was read");
  }
}

}  // namespace
}  // namespace tool_test
