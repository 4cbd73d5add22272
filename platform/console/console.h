// The text console: a virtual 80 x 25 screen of code page 437 bytes and
// colour attributes. Every console operation acts on this screen only; a
// back end (the real terminal, or a test) shows it and supplies the keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/format.h"

namespace console {

inline constexpr int screenColumns = 80;
inline constexpr int screenRows = 25;

// Attribute byte as on a colour text adapter: bit 7 blinks, bits 4 to 6 are
// the background, bits 0 to 3 the text colour.
constexpr uint8_t makeAttribute(int textColor, int background, bool blink = false) {
    return static_cast<uint8_t>((blink ? 0x80 : 0) | ((background & 7) << 4) | (textColor & 15));
}
constexpr int textColorOf(uint8_t attribute) { return attribute & 15; }
constexpr int backgroundOf(uint8_t attribute) { return (attribute >> 4) & 7; }
constexpr bool blinks(uint8_t attribute) { return (attribute & 0x80) != 0; }

inline constexpr uint8_t plainAttribute = makeAttribute(7, 0);  // light grey on black

struct Cell {
    uint8_t glyph = ' ';  // code page 437 byte
    uint8_t attribute = plainAttribute;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape : uint8_t { hidden, normal };

struct Screen {
    Cell cells[screenRows][screenColumns];
    int cursorColumn = 0;  // 0-based, whole screen
    int cursorRow = 0;
    CursorShape cursorShape = CursorShape::normal;
    int pendingBells = 0;  // rung by the back end when it next shows the screen
};

// 1-based, inclusive, in whole-screen positions.
struct Region {
    int left = 1;
    int top = 1;
    int right = screenColumns;
    int bottom = screenRows;
};

// Where key codes come from: the terminal in the program, a script in tests.
// A key without a character arrives as two codes, 0 and then its PC second code.
inline constexpr int extendedKeyCode = 0;

class KeySource {
public:
    virtual ~KeySource() = default;
    virtual int readCode() = 0;
};

struct Console {
    Screen screen;
    Region region;
    uint8_t attribute = plainAttribute;
    KeySource* keys = nullptr;
    // Operations since the last key read. A test may set a limit past which
    // onRunaway is called, to catch a loop that never asks for a key.
    uint64_t operationsSinceKey = 0;
    uint64_t runawayLimit = 0;  // 0: no limit
    void (*onRunaway)() = nullptr;
};

// The one console of the program.
Console& current();

// A console as a text screen is at power-on: blank, light grey on black, the
// whole screen as region, cursor at the top left in its normal shape. Keeps
// the key source.
void reset();

void setKeySource(KeySource* keys);

// Positions are relative to the current region, counted from 1.
void setRegion(int left, int top, int right, int bottom);
void clearRegion();
void clearToEndOfLine();
void moveCursor(int column, int row);
int cursorColumn();  // relative to the current region
int cursorRow();

void setTextColor(int color);   // low four bits, +128 blinks
void setBackground(int color);  // three bits

void writeText(const char* text);
void writeBytes(const char* bytes, std::size_t count);
// Writes the byte's glyph even where it is a control character, as an echo.
void writeGlyph(uint8_t glyph);

// Formatted output, cut to formatting::formatBufferSize - 1 bytes.
[[gnu::format(printf, 1, 2)]] void writeFormat(const char* format, ...);

int readKey();

// Shows the screen at once, for work that takes a while before the next key is
// read; without a back end (in tests) nothing happens.
using Presenter = void (*)();
void setPresenter(Presenter present);
void presentNow();

void setCursorShape(CursorShape shape);

}  // namespace console
