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
  // A stream opened elsewhere, read but not closed; its size is not known.
  InputFile(FILE* file, std::string name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& name() const { return name_; }
  // Bytes left to read, or -1 when unknown (a pipe).
  int64_t RemainingBytes() const;
  // Reads up to n bytes; fewer only at the end of the file.
  size_t Read(void* data, size_t n);
  // Appends up to n bytes (fewer only at the end) to *bytes. Its memory
  // grows as the bytes arrive, unless its spare capacity or the bytes left
  // in the file hold them: a size that a header merely claims costs memory
  // only once the data is there.
  size_t ReadAppend(std::vector<uint8_t>* bytes, size_t n);
  // Looks at the next n bytes (fewer at the end) without consuming them.
  std::vector<uint8_t> Peek(size_t n);
  // True when this is a regular file and path names it (the same device and
  // inode).
  bool Is(const std::string& path) const;

  // Whether the file can also be read by offset: a regular file opened by
  // its path (not standard input).
  bool ReadsAt() const;
  // The offset of the next byte to read, from the start of the file.
  int64_t Position() const { return consumed_; }
  // Consumes the next n bytes without reading them (a regular file only).
  void Skip(int64_t n);
  // Makes *bytes n bytes long for n bytes the file holds, to be read with
  // ReadAt(); memory it has already is reused, not cleared.
  void SizeFor(std::vector<uint8_t>* bytes, size_t n) const;
  // Reads up to n bytes at an offset, fewer only at the end of the file,
  // leaving the sequential reading where it is; safe on several threads at
  // once (a file that ReadsAt() only).
  size_t ReadAt(int64_t offset, void* data, size_t n) const;

  // Maps a file that ReadsAt() into memory, as long as it is now, so that
  // its bytes can be read in place; false (nothing mapped) when it cannot
  // be. Should the file shrink while mapped, the pages past its new end
  // read as zeros instead of ending the process, and CheckMapping() says so.
  bool Map();
  // The size of a file that ReadsAt() as it is now (-1 if unknown); safe on
  // several threads at once.
  int64_t SizeNow() const;
  // The n bytes at an offset where they are mapped, else null.
  const uint8_t* MappedAt(int64_t offset, size_t n) const;
  // Of mapped bytes read for the last time, as every mapped byte before
  // them: lets them go from this process's memory (the system's cache of
  // the file keeps them).
  void Release(const uint8_t* data, size_t n);
  // Throws when bytes read from the mapping were zeros put in for a part
  // that the file lost while mapped.
  void CheckMapping() const;

  // Makes a read of standard input from a pipe or terminal that waits for
  // data, now or later, fail at once (ToolError); safe on any thread. For
  // ending a run while another thread reads.
  void Interrupt();

 private:
  [[noreturn]] void ThrowNoMemory(size_t n) const;
  void OpenInterruptible();

  std::string name_;
  FILE* file_;
  bool owned_;
  int fd_;  // of a file opened by its path (else -1), for reads by offset
  std::vector<uint8_t> peeked_;
  int64_t consumed_ = 0;
  const uint8_t* map_ = nullptr;
  size_t mapSize_ = 0;
  uintptr_t releasedTo_ = 0;     // the mapping's pages before this offset are let go
  int mapSlot_ = -1;             // its entry in the table the SIGBUS handler reads
  int interrupt_[2] = {-1, -1};  // a pipe whose byte ends waiting reads
};

// Output written to a temporary file beside the destination and moved into
// place by Commit(); dropped without Commit(), the destination is untouched.
// The destination is the file a symbolic link leads to (the link stays). An
// existing file must be one the user may open for writing; the new file
// keeps its mode (and its owner where the system allows), and a file with
// several hard links is rewritten in place from the finished temporary file,
// so that every link shows the new content. Standard output and files that
// are not regular files (devices, pipes) are written directly.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& name() const { return name_; }
  void Write(const void* data, size_t n);
  void Write(const std::vector<uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
  // The stream Write() writes to, for writers that write through stdio
  // themselves (and check its error state).
  FILE* Stream() const { return file_; }
  void Commit();

 private:
  std::string name_;
  std::string target_;  // the path with its symbolic links followed
  std::string temp_;    // empty when writing directly
  FILE* file_ = nullptr;
  bool owned_ = true;
  int inPlace_ = -1;  // the destination open for writing, when it has other links
};

// Refuses (throws) an output path that names the input file itself; devices
// and pipes may be both.
void RefuseInputAsOutput(const InputFile& in, const std::string& outPath);

// Removes the temporary files of OutputFile objects still open; safe in a
// signal handler.
void RemovePendingOutputs();

// Makes every signal that would end the process, and can be caught, remove
// the temporary files first; signals ignored or handled already are left so.
void RemovePendingOutputsOnSignals();

}  // namespace travex_tool

#endif
