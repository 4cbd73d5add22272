// Turns a font drawn as text into its table of rows at compile time: the
// glyphs eight to a band in code order, '#' lit and '.' dark, a blank
// between glyphs. Only the font files include it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/graphics/fonts.h"

namespace graphics::font_table {

// The printable codes and the hollow box after them.
inline constexpr int glyphCount = lastGlyphCode - firstGlyphCode + 2;
inline constexpr int glyphsPerBand = 8;
inline constexpr int bandCount = (glyphCount + glyphsPerBand - 1) / glyphsPerBand;

template <int Width, int Height>
using Bands = std::string_view[bandCount][Height];

template <int Width, int Height>
constexpr bool wellFormed(const Bands<Width, Height>& bands) {
    for (int band = 0; band < bandCount; ++band) {
        for (const std::string_view row : bands[band]) {
            if (row.size() != static_cast<std::size_t>(glyphsPerBand * (Width + 1) - 1)) return false;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const bool gap = i % (Width + 1) == static_cast<std::size_t>(Width);
                if (gap ? row[i] != ' ' : (row[i] != '.' && row[i] != '#')) return false;
            }
        }
    }
    return true;
}

template <int Width, int Height>
constexpr std::array<uint16_t, static_cast<std::size_t>(glyphCount * Height)> rowsOf(const Bands<Width, Height>& bands) {
    static_assert(Width <= 16, "a glyph row is sixteen bits");
    std::array<uint16_t, static_cast<std::size_t>(glyphCount * Height)> rows{};
    for (int band = 0; band < bandCount; ++band) {
        for (int row = 0; row < Height; ++row) {
            for (int g = 0; g < glyphsPerBand; ++g) {
                uint16_t bits = 0;
                for (int column = 0; column < Width; ++column) {
                    if (bands[band][row][static_cast<std::size_t>(g * (Width + 1) + column)] == '#') {
                        bits = static_cast<uint16_t>(bits | (1u << (Width - 1 - column)));
                    }
                }
                rows[static_cast<std::size_t>((band * glyphsPerBand + g) * Height + row)] = bits;
            }
        }
    }
    return rows;
}

}  // namespace graphics::font_table
