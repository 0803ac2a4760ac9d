// Input and output files for the tool ("-" is standard input or output).
// Every failure is thrown as a ToolError whose text names the file and the
// reason, with the system's message where there is one.
#ifndef TRAVEX_TOOLS_FILES_H
#define TRAVEX_TOOLS_FILES_H

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace travex_tool {

struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "name: what: <strerror(errno)>".
[[noreturn]] void ThrowSystemError(const std::string& name, const std::string& what);

class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& name() const { return name_; }
  // Bytes left to read, or -1 when unknown (a pipe).
  int64_t RemainingBytes() const;
  // Reads up to n bytes; fewer only at the end of the file.
  size_t Read(void* data, size_t n);
  // Looks at the next n bytes (fewer at the end) without consuming them.
  std::vector<uint8_t> Peek(size_t n);
  // The rest of the file.
  std::vector<uint8_t> ReadAll();

 private:
  std::string name_;
  FILE* file_;
  bool owned_;
  std::vector<uint8_t> peeked_;
  int64_t consumed_ = 0;
};

// Output written to a temporary file beside the destination and renamed over
// it by Commit(); dropped without Commit(), the destination is untouched.
// Standard output and files that are not regular files (devices, pipes) are
// written directly.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& name() const { return name_; }
  void Write(const void* data, size_t n);
  void Write(const std::vector<uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
  void Commit();

 private:
  std::string name_;
  std::string temp_;  // empty when writing directly
  FILE* file_ = nullptr;
  bool owned_ = true;
};

// Removes the temporary files of OutputFile objects still open; safe in a
// signal handler.
void RemovePendingOutputs();

}  // namespace travex_tool

#endif
