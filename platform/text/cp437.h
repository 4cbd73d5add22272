// Code page 437 as Unicode: the glyph each screen byte shows in a UTF-8
// terminal, and the way back for characters typed in UTF-8.
#pragma once

#include <cstdint>

#include "platform/text/utf8.h"

namespace cp437 {

using Utf8Glyph = utf8::Encoded;

// Byte 0 shows as a plain blank, like byte 32; byte 255 is the code page's
// no-break space, so it is a blank on screen but keeps its own character.
const Utf8Glyph& glyphOf(uint8_t byte);

char32_t codePointOf(uint8_t byte);

// The glyph each screen byte shows in a terminal that takes only ASCII: a
// character of the DEC special graphics set (the line-drawing set) where
// lineDrawing is set, else the nearest ASCII character.
struct NarrowGlyph {
    char byte;
    bool lineDrawing;
};
NarrowGlyph narrowGlyphOf(uint8_t byte);

// The code page byte that shows this character, or noByte when the code page
// has none. ASCII maps to itself; U+0020 gives 32, never 0.
inline constexpr int noByte = -1;
int byteForCodePoint(char32_t codePoint);

}  // namespace cp437
