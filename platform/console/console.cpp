#include "platform/console/console.h"

#include <cstring>

namespace console {

namespace {

Console theConsole;
Presenter thePresenter = nullptr;

Cell blankCell() { return Cell{' ', theConsole.attribute}; }

// Cursor as a 1-based position on the whole screen.
int absoluteColumn() { return theConsole.screen.cursorColumn + 1; }
int absoluteRow() { return theConsole.screen.cursorRow + 1; }
void placeCursor(int column, int row) {
    theConsole.screen.cursorColumn = column - 1;
    theConsole.screen.cursorRow = row - 1;
}

void scrollRegionUp() {
    const Region& r = theConsole.region;
    Screen& s = theConsole.screen;
    for (int row = r.top; row < r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column)
            s.cells[row - 1][column - 1] = s.cells[row][column - 1];
    for (int column = r.left; column <= r.right; ++column) s.cells[r.bottom - 1][column - 1] = blankCell();
}

void lineFeed() {
    if (absoluteRow() < theConsole.region.bottom) placeCursor(absoluteColumn(), absoluteRow() + 1);
    else scrollRegionUp();
}

void putGlyph(uint8_t glyph) {
    Screen& s = theConsole.screen;
    s.cells[s.cursorRow][s.cursorColumn] = Cell{glyph, theConsole.attribute};
    if (absoluteColumn() < theConsole.region.right) {
        placeCursor(absoluteColumn() + 1, absoluteRow());
        return;
    }
    // Past the right edge: the start of the next row, scrolling at the bottom.
    placeCursor(theConsole.region.left, absoluteRow());
    lineFeed();
}

void countOperation() {
    if (++theConsole.operationsSinceKey > theConsole.runawayLimit && theConsole.runawayLimit != 0 &&
        theConsole.onRunaway != nullptr) {
        theConsole.onRunaway();
    }
}

void putByte(uint8_t byte) {
    switch (byte) {
    case '\n': lineFeed(); break;
    case '\r': placeCursor(theConsole.region.left, absoluteRow()); break;
    case '\b':
        if (absoluteColumn() > theConsole.region.left) placeCursor(absoluteColumn() - 1, absoluteRow());
        break;
    case '\a': ++theConsole.screen.pendingBells; break;
    default: putGlyph(byte); break;
    }
}

}  // namespace

Console& current() { return theConsole; }

void reset() {
    KeySource* keys = theConsole.keys;
    theConsole = Console{};
    theConsole.keys = keys;
}

void setKeySource(KeySource* keys) { theConsole.keys = keys; }

void setRegion(int left, int top, int right, int bottom) {
    countOperation();
    if (left < 1 || top < 1 || right > screenColumns || bottom > screenRows) return;
    if (right < left || bottom < top) return;
    theConsole.region = Region{left, top, right, bottom};
    placeCursor(left, top);
}

void clearRegion() {
    countOperation();
    const Region& r = theConsole.region;
    for (int row = r.top; row <= r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column)
            theConsole.screen.cells[row - 1][column - 1] = blankCell();
    placeCursor(r.left, r.top);
}

void clearToEndOfLine() {
    countOperation();
    Screen& s = theConsole.screen;
    for (int column = absoluteColumn(); column <= theConsole.region.right; ++column)
        s.cells[s.cursorRow][column - 1] = blankCell();
}

void moveCursor(int column, int row) {
    countOperation();
    const Region& r = theConsole.region;
    if (column < 1 || row < 1 || column > r.right - r.left + 1 || row > r.bottom - r.top + 1) return;
    placeCursor(r.left + column - 1, r.top + row - 1);
}

int cursorColumn() {
    countOperation();
    return absoluteColumn() - theConsole.region.left + 1;
}
int cursorRow() {
    countOperation();
    return absoluteRow() - theConsole.region.top + 1;
}

void setTextColor(int color) {
    countOperation();
    theConsole.attribute = static_cast<uint8_t>((theConsole.attribute & 0x70) | (color & 0x8F));
}

void setBackground(int color) {
    countOperation();
    theConsole.attribute = static_cast<uint8_t>((theConsole.attribute & 0x8F) | ((color & 7) << 4));
}

void writeBytes(const char* bytes, std::size_t count) {
    countOperation();
    for (std::size_t i = 0; i < count; ++i) putByte(static_cast<uint8_t>(bytes[i]));
}

void writeFormat(const char* format, ...) {
    char text[formatting::formatBufferSize];
    std::va_list args;
    va_start(args, format);
    const std::size_t length = formatting::formatList(text, sizeof text, format, args);
    va_end(args);
    writeBytes(text, length);
}

void writeGlyph(uint8_t glyph) {
    countOperation();
    putGlyph(glyph);
}

void writeText(const char* text) { writeBytes(text, std::strlen(text)); }

int readKey() {
    theConsole.operationsSinceKey = 0;
    // Without a key source (a program that only draws) there is never a key.
    return theConsole.keys != nullptr ? theConsole.keys->readCode() : 0;
}

void setPresenter(Presenter present) { thePresenter = present; }

void presentNow() {
    if (thePresenter != nullptr) thePresenter();
}

void setCursorShape(CursorShape shape) {
    countOperation();
    theConsole.screen.cursorShape = shape;
}

}  // namespace console
