// The sixteen colours of the text screen, numbered as its attribute bytes
// number them (black, blue, green, cyan, red, magenta, brown, light grey,
// then the bright eight), with the standard values a picture and a 24-bit
// terminal show them in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace colors {

inline constexpr int paletteSize = 16;

// 0xRRGGBB for each colour number.
using Palette = std::array<uint32_t, paletteSize>;

// The standard sixteen, where the terminal does not say its own.
inline constexpr Palette vgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The standard value of a colour number's low four bits.
constexpr uint32_t vgaRgb(int color) { return vgaPalette[static_cast<std::size_t>(color & (paletteSize - 1))]; }

}  // namespace colors
