// A contact sheet: labelled pictures of any format in a grid, as one "BGR3"
// frame a person can look at.
#ifndef TRAVEX_TOOLS_CONTACT_SHEET_H
#define TRAVEX_TOOLS_CONTACT_SHEET_H

#include <string>
#include <vector>

#include "frame.h"

namespace travex_tool {

class ContactSheet {
 public:
  ContactSheet(std::string title, int columns, int tileWidth, int tileHeight);
  // The picture is shown centred in its tile, without its alpha.
  void Add(const std::string& label, const Frame& picture);
  Frame Render() const;

 private:
  std::string title_;
  int columns_, tileWidth_, tileHeight_;
  std::vector<std::pair<std::string, Frame>> tiles_;  // pictures as "BGRA"
};

// A frame of any format as "BGRA", for showing it: through the library where
// it converts the format; 16-bit RGB words are unpacked and planar frames
// spread into "VUYA" first, since the library makes neither into RGB.
Frame ForDisplay(const Frame& picture);

}  // namespace travex_tool

#endif
