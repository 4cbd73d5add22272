// Readable views of the virtual screen: its text as 25 lines, its colours as
// 25 lines of one letter a cell, so a failing screen test shows a plain diff.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/console/console.h"

namespace harness {

// The text of rows first to last (1-based), each 80 characters and a line end;
// code page 437 glyphs appear as their Unicode characters.
std::string screenText(int firstRow = 1, int lastRow = console::screenRows);
std::string rowText(int row);
// The text of length cells from (column, row).
std::string textAt(int column, int row, int length);

struct ColourKey {
    char letter;
    uint8_t attribute;
};

// One letter a cell from the legend, '?' for an attribute not in it. A blank
// cell on the first entry's background is ' ': its text colour cannot be seen.
std::string colourMap(std::initializer_list<ColourKey> legend, int firstRow = 1,
                      int lastRow = console::screenRows);

// Text, then text colour (hex digit) and background (digit, or '*' where the
// cell blinks) maps and the cursor: the whole state for a failure message.
std::string dumpScreen();

uint8_t attributeAt(int column, int row);  // 1-based
uint8_t glyphAt(int column, int row);

}  // namespace harness
