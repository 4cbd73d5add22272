// A picture of pixels in the 16 colours of the text screen, drawn by the
// graphs and shown by whatever can show pixels. Pure: no operating system.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text/palette.h"

namespace graphics {

// A picture's colours are the text screen's, as a terminal shows them.
using colors::Palette;
using colors::paletteSize;
using colors::vgaPalette;

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // colour numbers 0 to 15, row by row from the top
    Palette palette = vgaPalette;
    uint8_t background = 0;  // the colour of what lies around the picture
};

}  // namespace graphics
