// A picture of pixels in the 16 colours of the text screen, drawn by the
// graphs and shown by whatever can show pixels. Pure: no operating system.
#pragma once

#include <cstdint>
#include <vector>

namespace graphics {

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // colour numbers 0 to 15, row by row from the top
};

}  // namespace graphics
