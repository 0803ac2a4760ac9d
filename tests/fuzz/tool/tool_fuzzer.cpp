// The tool's readers and writers over arbitrary bytes. The first byte
// chooses how the rest is read:
//   bits 0-1  0, 3: by its first bytes (PNG, PGM/PPM, YUV4MPEG2)
//             1: raw frames, format and size from the next 5 bytes
//             2: a "LUT8" raw frame: the next 1024 bytes are its palette
//   bit 2     from a regular file (its size known) instead of a stream
//   bits 3-4  which container each frame read is written to, among those
//             that hold its format
//   bit 5     from a regular file, frames' bytes left to Load() as the
//             converting threads read them
// Every frame read is written through the output path into a folder of the
// input's own, each replacing the one before. PNG chunks get their
// CRCs made right first, so that the fuzzer reaches what lies behind them.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "containers.h"
#include "format_names.h"
#include "fuzz/fuzz_entry.h"

namespace {

using travex_tool::Container;

// Frames larger than this are read but not written: encoding them would
// take longer than reading, and the writers meet every layout in small ones.
constexpr int64_t kMostWrittenPixels = 1 << 20;

// A folder of one input's own, removed with everything in it (libFuzzer
// may end the process without running static destructors or atexit).
class Folder {
 public:
  Folder() {
    if (!mkdtemp(name_)) std::abort();
  }
  ~Folder() { std::filesystem::remove_all(name_); }
  std::string operator/(const char* file) const { return std::string(name_) + "/" + file; }

 private:
  char name_[32] = "/tmp/travex-tool-fuzz-XXXXXX";
};

// The CRC of every whole chunk after a PNG signature made right.
void MendPngCrcs(std::vector<uint8_t>* bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes->size() < 8 || std::memcmp(bytes->data(), kSignature, 8) != 0) return;
  for (size_t at = 8; at + 12 <= bytes->size();) {
    uint8_t* c = bytes->data() + at;
    const uint32_t length = static_cast<uint32_t>(c[0]) << 24 | c[1] << 16 | c[2] << 8 | c[3];
    if (length > bytes->size() - at - 12) return;
    const uLong crc = crc32(0, c + 4, 4 + length);
    for (int i = 0; i < 4; ++i) c[8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

Container WriterFor(FourCC format, unsigned choice) {
  std::vector<Container> fit{Container::kRaw};
  for (Container c : {Container::kY4m, Container::kPnm, Container::kPng}) {
    const std::vector<FourCC> held = travex_tool::ContainerFormats(c);
    for (FourCC f : held) {
      if (f == format) fit.push_back(c);
    }
  }
  return fit[choice % fit.size()];
}

void ReadAndWrite(travex_tool::InputFile* in, const travex_tool::RawLayout& layout, unsigned choice,
                  const Folder& folder) {
  const std::unique_ptr<travex_tool::FrameReader> reader = travex_tool::OpenReader(in, layout);
  if (choice & 4) reader->DeferReads();
  travex_tool::Frame frame;
  for (int n = 0; n < 4 && reader->Next(&frame); ++n) {
    reader->Load(&frame);
    if (static_cast<int64_t>(frame.width) * frame.height > kMostWrittenPixels) continue;
    const Container c = WriterFor(frame.format, choice + n);
    travex_tool::OutputFile out(folder / "out");
    const std::unique_ptr<travex_tool::FrameWriter> writer =
        travex_tool::OpenWriter(c, &out, reader->info());
    writer->Write(frame);
    out.Commit();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const unsigned how = data[0];
  std::vector<uint8_t> rest(data + 1, data + size);
  travex_tool::RawLayout layout;
  const Folder folder;
  try {
    if ((how & 3) == 1 || (how & 3) == 2) {
      const std::vector<travex_tool::FormatName>& names = travex_tool::FormatNames();
      if (rest.size() < 5) return 0;
      layout.format = (how & 3) == 2 ? FourCC{FOURCC_LUT8} : names[rest[0] % names.size()].code;
      layout.width = 1 + (rest[1] | rest[2] << 8);
      layout.height = 1 + (rest[3] | rest[4] << 8);
      rest.erase(rest.begin(), rest.begin() + 5);
      if (layout.format == FOURCC_LUT8) {
        const size_t n = std::min<size_t>(rest.size(), 1024);
        FILE* stream = fmemopen(rest.data(), n, "rb");
        if (!stream) return 0;
        travex_tool::InputFile palette(stream, "palette");
        try {
          layout.palette = travex_tool::ReadPalette(&palette);
        } catch (...) {
          std::fclose(stream);
          throw;
        }
        std::fclose(stream);
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
      }
    } else {
      MendPngCrcs(&rest);
    }
    if (how & 4) {
      const std::string path = folder / "in";
      FILE* f = std::fopen(path.c_str(), "wb");
      if (!f) std::abort();
      if (!rest.empty()) std::fwrite(rest.data(), 1, rest.size(), f);
      std::fclose(f);
      travex_tool::InputFile in(path);
      ReadAndWrite(&in, layout, how >> 3, folder);
    } else {
      // fmemopen refuses an empty buffer: an empty stream is one of one
      // byte, read already.
      static uint8_t none;
      FILE* stream =
          rest.empty() ? fmemopen(&none, 1, "rb") : fmemopen(rest.data(), rest.size(), "rb");
      if (!stream) return 0;
      if (rest.empty()) std::fgetc(stream);
      travex_tool::InputFile in(stream, "stream");
      try {
        ReadAndWrite(&in, layout, how >> 3, folder);
      } catch (...) {
        std::fclose(stream);
        throw;
      }
      std::fclose(stream);
    }
  } catch (const travex_tool::ToolError&) {
    // A refusal with its message: what the tool does with bad input.
  }
  return 0;
}
