#include "tests/harness/screen_dump.h"

#include "platform/text/cp437.h"

namespace harness {

namespace {

const console::Cell& cellAt(int column, int row) {
    return console::current().screen.cells[row - 1][column - 1];
}

}  // namespace

std::string rowText(int row) { return textAt(1, row, console::screenColumns); }

std::string textAt(int column, int row, int length) {
    std::string text;
    for (int end = column + length; column < end && column <= console::screenColumns; ++column) {
        const cp437::Utf8Glyph& glyph = cp437::glyphOf(cellAt(column, row).glyph);
        text.append(glyph.bytes, glyph.length);
    }
    return text;
}

std::string screenText(int firstRow, int lastRow) {
    std::string text;
    for (int row = firstRow; row <= lastRow; ++row) text += rowText(row) + "\n";
    return text;
}

std::string colourMap(std::initializer_list<ColourKey> legend, int firstRow, int lastRow) {
    std::string map;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 1; column <= console::screenColumns; ++column) {
            const console::Cell& cell = cellAt(column, row);
            char letter = '?';
            for (const ColourKey& key : legend)
                if (key.attribute == cell.attribute) letter = key.letter;
            if (cell.glyph == ' ' && legend.size() > 0 &&
                console::backgroundOf(cell.attribute) == console::backgroundOf(legend.begin()->attribute))
                letter = ' ';
            map += letter;
        }
        map += '\n';
    }
    return map;
}

std::string dumpScreen() {
    static const char hex[] = "0123456789ABCDEF";
    std::string dump = screenText();
    for (int row = 1; row <= console::screenRows; ++row) {
        for (int column = 1; column <= console::screenColumns; ++column)
            dump += hex[console::textColorOf(cellAt(column, row).attribute)];
        dump += "  ";
        for (int column = 1; column <= console::screenColumns; ++column) {
            uint8_t attribute = cellAt(column, row).attribute;
            dump += console::blinks(attribute) ? '*' : hex[console::backgroundOf(attribute)];
        }
        dump += '\n';
    }
    const console::Screen& s = console::current().screen;
    dump += "cursor (" + std::to_string(s.cursorColumn + 1) + "," + std::to_string(s.cursorRow + 1) + ") " +
            (s.cursorShape == console::CursorShape::hidden ? "hidden" : "normal") + "\n";
    return dump;
}

uint8_t attributeAt(int column, int row) { return cellAt(column, row).attribute; }
uint8_t glyphAt(int column, int row) { return cellAt(column, row).glyph; }

}  // namespace harness
