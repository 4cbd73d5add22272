#include "platform/graphics/fonts.h"

namespace graphics {

bool glyphPixel(const Font& font, uint8_t code, int column, int row) {
    if (column < 0 || row < 0 || column >= font.width || row >= font.height) return false;
    return (glyphRow(font, code, row) >> (font.width - 1 - column) & 1u) != 0;
}

}  // namespace graphics
