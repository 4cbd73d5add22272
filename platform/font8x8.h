// The 8 x 8 pixel font of the graphs: code page 437's printable ASCII, drawn
// for this program. Other codes show a hollow box.
#pragma once

#include <cstdint>

namespace graphics {

inline constexpr int glyphPixels = 8;  // width and height of a character cell

// Eight rows from the top, the leftmost pixel in the high bit.
struct Glyph {
    uint8_t rows[glyphPixels];
};

const Glyph& glyphOf(uint8_t code);

}  // namespace graphics
