// A 5 x 7 pixel font for the contact sheet's labels: capitals, digits and
// a little punctuation (lower case is drawn as capitals).
#ifndef TRAVEX_TOOLS_FONT_H
#define TRAVEX_TOOLS_FONT_H

#include <string>

#include "frame.h"

namespace travex_tool {

constexpr int kGlyphWidth = 6;  // 5 pixels and a gap
constexpr int kGlyphHeight = 7;

// Draws text into a "BGR3" frame with its top-left corner at (x, y), each
// font pixel scale x scale pixels; what falls outside the frame is dropped.
void DrawText(Frame* bgr3, int x, int y, const std::string& text, int scale, uint8_t grey);

}  // namespace travex_tool

#endif
