// A picture of pixels in the 16 colours of the text screen, drawn by the
// graphs and shown by whatever can show pixels. Pure: no operating system.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace graphics {

inline constexpr int paletteSize = 16;

// 0xRRGGBB for each colour number, as a terminal shows it.
using Palette = std::array<uint32_t, paletteSize>;

// The standard sixteen, where the terminal does not say its own.
inline constexpr Palette vgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // colour numbers 0 to 15, row by row from the top
    Palette palette = vgaPalette;
    uint8_t background = 0;  // the colour of what lies around the picture
};

}  // namespace graphics
