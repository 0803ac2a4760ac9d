// The bytes of a frame: memory of its own, or a read-only view of bytes that
// lie elsewhere (a frame of an input file mapped into memory), read in place
// instead of copied. Its own memory is kept while it views, so that a frame
// read in turn by view and by copy reuses it.
#ifndef TRAVEX_TOOLS_FRAME_BYTES_H
#define TRAVEX_TOOLS_FRAME_BYTES_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace travex_tool {

class FrameBytes {
 public:
  // The bytes; a view's may only be read.
  const uint8_t* data() const { return view_ ? view_ : owned_.data(); }
  uint8_t* data() { return view_ ? const_cast<uint8_t*>(view_) : owned_.data(); }
  size_t size() const { return view_ ? viewSize_ : owned_.size(); }
  bool empty() const { return size() == 0; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size(); }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size(); }
  uint8_t operator[](size_t i) const { return data()[i]; }
  uint8_t& operator[](size_t i) { return data()[i]; }

  // Views n bytes at p, which must stay readable while they are viewed.
  void View(const uint8_t* p, size_t n) {
    view_ = p;
    viewSize_ = n;
  }
  bool Viewed() const { return view_ != nullptr; }
  // The frame's own memory, holding its bytes from now on (a view ends,
  // its bytes not copied).
  std::vector<uint8_t>& Owned() {
    view_ = nullptr;
    viewSize_ = 0;
    return owned_;
  }

  // As std::vector's, on the frame's own memory (a view ends).
  void resize(size_t n) { Owned().resize(n); }
  void resize(size_t n, uint8_t v) { Owned().resize(n, v); }
  void assign(size_t n, uint8_t v) { Owned().assign(n, v); }
  void clear() { Owned().clear(); }

 private:
  std::vector<uint8_t> owned_;
  const uint8_t* view_ = nullptr;
  size_t viewSize_ = 0;
};

}  // namespace travex_tool

#endif
