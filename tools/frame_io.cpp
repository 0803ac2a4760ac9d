/*
 * Holds pictures as byte vectors with a row pitch and moves them to and from disk. RowBytes and
 * FrameBytes fix the layout, and MakeImage builds on both to allocate a zeroed picture. ReadPpm
 * loads the whole file through ReadFile, parses the header in memory and fills such a picture,
 * swapping red and blue; WritePpm swaps them back and hands header and samples to WriteFile as one
 * buffer. The file functions report failure by returning false and filling the error string.
 */
#include "frame_io.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace travex_tool {

int32_t RowBytes(FourCC format, int32_t width) {
  switch (format) {
    case FOURCC_BGRA:
    case FOURCC_VUYA:
      return 4 * width;
    case FOURCC_BGR3:
    case FOURCC_RGB3:
      return 3 * width;
    case FOURCC_G565:
    case FOURCC_G555:
    case FOURCC_YUYV:
    case FOURCC_UYVY:
      return 2 * width;
    case FOURCC_GRAY:
    case FOURCC_LUT8:
    case FOURCC_I420:
    case FOURCC_YV12:
      return width;
    default:
      return 0;
  }
}

// Each chroma plane has half the luma pitch and half the height, both rounded down: pitch 6 and
// height 4 give 24 + 2 * 3 * 2 = 36 bytes. An unknown format has pitch 0 from RowBytes and so
// comes to 0 bytes.
size_t FrameBytes(FourCC format, int32_t pitch, int32_t height) {
  const size_t plane = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  if (format == FOURCC_I420 || format == FOURCC_YV12) {
    return plane + 2 * static_cast<size_t>(pitch >> 1) * static_cast<size_t>(height >> 1);
  }
  return plane;
}

Image MakeImage(FourCC format, int32_t width, int32_t height) {
  Image image;
  image.format = format;
  image.width = width;
  image.height = height;
  image.pitch = RowBytes(format, width);
  image.bytes.assign(FrameBytes(format, image.pitch, height), 0);
  return image;
}

FourCC ParseFourCC(const std::string& text) {
  if (text.size() != 4) return 0;
  return TRAVEX_FOURCC(text[0], text[1], text[2], text[3]);
}

std::string FourCCName(FourCC f) {
  return {static_cast<char>(f), static_cast<char>(f >> 8), static_cast<char>(f >> 16),
          static_cast<char>(f >> 24)};
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ReadPpm(const std::string& path, Image* image, std::string* error) {
  std::vector<uint8_t> file;
  if (!ReadFile(path, &file, error)) return false;
  // Header: "P6", width, height, maxval, each separated by white space
  // (with # comments), then one white-space byte and the samples.
  size_t at = 0;
  // Stops on the byte after the token without consuming it. The loop repeats because white space
  // or another comment may follow a comment.
  auto token = [&](std::string* out) {
    for (;;) {
      while (at < file.size() && std::isspace(file[at])) ++at;
      if (at < file.size() && file[at] == '#') {
        while (at < file.size() && file[at] != '\n') ++at;
        continue;
      }
      break;
    }
    out->clear();
    while (at < file.size() && !std::isspace(file[at]) && out->size() < 16) {
      out->push_back(static_cast<char>(file[at++]));
    }
    return !out->empty();
  };
  std::string magic, w, h, maxval;
  if (!token(&magic) || magic != "P6" || !token(&w) || !token(&h) || !token(&maxval) ||
      maxval != "255" || at >= file.size()) {
    *error = path + " is not a binary PPM with 8-bit samples";
    return false;
  }
  // Skips exactly one byte, as a sample may itself have the value of a white-space character. The
  // test above made sure that at is inside the file, so the subtraction below cannot wrap.
  ++at;
  // strtol gives 0 for text without a leading number, which the lower bound below rejects.
  const long width = std::strtol(w.c_str(), nullptr, 10);
  const long height = std::strtol(h.c_str(), nullptr, 10);
  if (width < 1 || height < 1 || width > 65536 || height > 65536 ||
      file.size() - at < static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    *error = path + ": bad size or truncated samples";
    return false;
  }
  *image = MakeImage(FOURCC_BGR3, static_cast<int32_t>(width), static_cast<int32_t>(height));
  for (size_t i = 0; i < image->bytes.size(); i += 3) {
    image->bytes[i] = file[at + i + 2];  // PPM stores R, G, B
    image->bytes[i + 1] = file[at + i + 1];
    image->bytes[i + 2] = file[at + i];
  }
  return true;
}

bool WritePpm(const std::string& path, const Image& bgr3, std::string* error) {
  std::ostringstream header;
  header << "P6\n" << bgr3.width << ' ' << bgr3.height << "\n255\n";
  const std::string h = header.str();
  std::vector<uint8_t> out(h.begin(), h.end());
  out.reserve(h.size() + static_cast<size_t>(bgr3.width) * bgr3.height * 3);
  // Steps through the rows by pitch, so a gap after a row's samples is left out.
  for (int32_t y = 0; y < bgr3.height; ++y) {
    const uint8_t* row = bgr3.bytes.data() + static_cast<size_t>(y) * bgr3.pitch;
    for (int32_t x = 0; x < bgr3.width; ++x) {
      out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
  }
  return WriteFile(path, out, error);
}

}  // namespace travex_tool
