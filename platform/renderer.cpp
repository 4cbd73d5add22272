#include "platform/renderer.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/framebuffer.h"
#include "platform/key_decoder.h"

namespace terminal {
namespace {

constexpr int colorCount = 16;
constexpr int dosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int ansiForegroundBase = 30;
constexpr int ansiBrightForegroundBase = 90;
constexpr int ansiBackgroundBase = 40;
constexpr int ansiBrightBackgroundBase = 100;
constexpr int brightColors = 8;
constexpr int sgrBlink = 5;
constexpr int sgrBlinkOff = 25;


// Alternate screen, and no automatic wrap: a glyph that some terminal draws
// wider than one cell then cannot push the rest of the screen down a row.
// Mouse reports off: a terminal left in a mouse mode would send them as keys.
constexpr char startSequence[] = "\x1b[?1049h\x1b[?7l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";
constexpr char syncBegin[] = "\x1b[?2026h";
constexpr char kittyQueryKeys[] = ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr char windowPixelsQuery[] = "\x1b[14t";
constexpr char cellPixelsQuery[] = "\x1b[16t";
// xterm leaves the read of the sixel geometry unanswered without its third
// parameter, though a read ignores it.
constexpr char sixelGeometryQuery[] = "\x1b[?2;1;0S";
constexpr char versionQuery[] = "\x1b[>0q";
constexpr char secondaryAttributesQuery[] = "\x1b[>c";
constexpr char primaryAttributesQuery[] = "\x1b[c";
constexpr char syncEnd[] = "\x1b[?2026l";
constexpr char resetAndClear[] = "\x1b[0m\x1b[2J";
constexpr char cursorHide[] = "\x1b[?25l";
constexpr char cursorShow[] = "\x1b[?25h";
constexpr char cursorUnderline[] = "\x1b[4 q";
constexpr char bell[] = "\a";

constexpr char smallTerminalNotice[] = "MERIDUN needs a terminal of at least 80 x 25 characters.";
constexpr int maxNoticeLines = 64;

// Appends up to the capacity; the caller gives maxUpdateBytes, which no
// update reaches.
struct Output {
    char* data;
    std::size_t capacity;
    std::size_t length;
};

void put(Output& out, const char* bytes, std::size_t count) {
    if (count > out.capacity - out.length) count = out.capacity - out.length;
    std::memcpy(out.data + out.length, bytes, count);
    out.length += count;
}

void put(Output& out, const char* text) { put(out, text, std::strlen(text)); }

void putNumber(Output& out, int value) {
    char digits[12];
    int count = 0;
    unsigned magnitude = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) put(out, &digits[--count], 1);
}

void moveTo(Renderer& r, Output& out, int column, int row) {
    if (r.cursorRow == row && r.cursorColumn == column) return;
    if (r.cursorRow == row && r.cursorColumn != unknownPosition && column > r.cursorColumn) {
        put(out, "\x1b[");
        if (column - r.cursorColumn > 1) putNumber(out, column - r.cursorColumn);
        put(out, "C");
    } else {
        put(out, "\x1b[");
        if (row != 0 || column != 0) putNumber(out, row + 1);
        if (column != 0) {
            put(out, ";");
            putNumber(out, column + 1);
        }
        put(out, "H");
    }
    r.cursorColumn = column;
    r.cursorRow = row;
}

void putRgb(Output& out, int base, int color) {
    uint32_t rgb = vgaRgb(color);
    putNumber(out, base);
    put(out, ";2;");
    putNumber(out, static_cast<int>(rgb >> 16));
    put(out, ";");
    putNumber(out, static_cast<int>((rgb >> 8) & 0xFF));
    put(out, ";");
    putNumber(out, static_cast<int>(rgb & 0xFF));
}

constexpr int trueColorForeground = 38;
constexpr int trueColorBackground = 48;

// Sends only the parts of the attribute that the terminal does not have yet.
void setAttribute(Renderer& r, Output& out, uint8_t attribute) {
    int foreground = console::textColorOf(attribute);
    int background = console::backgroundOf(attribute);
    bool blink = console::blinks(attribute);
    if (foreground == r.foreground && background == r.background && blink == r.blink) return;
    put(out, "\x1b[");
    bool first = true;
    auto separate = [&] {
        if (!first) put(out, ";");
        first = false;
    };
    const bool trueColor = r.colorMode == ColorMode::trueColor;
    if (foreground != r.foreground) {
        separate();
        if (trueColor) putRgb(out, trueColorForeground, foreground);
        else putNumber(out, ansiForeground(foreground));
    }
    if (background != r.background) {
        separate();
        if (trueColor) putRgb(out, trueColorBackground, background);
        else putNumber(out, ansiBackground(background));
    }
    if (blink != r.blink) {
        separate();
        putNumber(out, blink ? sgrBlink : sgrBlinkOff);
    }
    put(out, "m");
    r.foreground = foreground;
    r.background = background;
    r.blink = blink;
}

void putGlyph(Renderer& r, Output& out, uint8_t glyph) {
    const Utf8Glyph& g = glyphOf(glyph);
    put(out, g.bytes, g.length);
    ++r.cursorColumn;
    // At the right edge the terminal's own idea of the cursor differs
    // between terminals, so it is placed afresh next time.
    if (r.cursorColumn >= r.terminalColumns) r.cursorColumn = r.cursorRow = unknownPosition;
}

void clearTerminal(Renderer& r, Output& out) {
    put(out, resetAndClear);
    r.foreground = r.background = defaultColor;
    r.blink = false;
}

bool tooSmall(const Renderer& r) {
    return r.terminalColumns < console::screenColumns || r.terminalRows < console::screenRows;
}

struct NoticeLine {
    int start;
    int length;
};

// Greedy word wrap to the terminal's width; a word longer than a line is cut.
int wrapNotice(int width, NoticeLine* lines) {
    const int textLength = static_cast<int>(sizeof smallTerminalNotice - 1);
    int count = 0;
    int position = 0;
    while (position < textLength && count < maxNoticeLines) {
        while (position < textLength && smallTerminalNotice[position] == ' ') ++position;
        if (position == textLength) break;
        int lineEnd = position;
        int scan = position;
        while (scan < textLength) {
            int wordEnd = scan;
            while (wordEnd < textLength && smallTerminalNotice[wordEnd] != ' ') ++wordEnd;
            if (wordEnd - position > width) break;
            lineEnd = wordEnd;
            scan = wordEnd;
            while (scan < textLength && smallTerminalNotice[scan] == ' ') ++scan;
        }
        if (lineEnd == position) lineEnd = position + width;  // the word alone is too long
        lines[count++] = {position, lineEnd - position};
        position = lineEnd;
    }
    return count;
}

void drawNotice(Renderer& r, Output& out) {
    clearTerminal(r, out);
    NoticeLine lines[maxNoticeLines];
    int width = r.terminalColumns > 0 ? r.terminalColumns : 1;
    int count = wrapNotice(width, lines);
    int shown = count < r.terminalRows ? count : r.terminalRows;
    int top = (r.terminalRows - shown) / 2;
    for (int i = 0; i < shown; ++i) {
        moveTo(r, out, (width - lines[i].length) / 2, top + i);
        put(out, smallTerminalNotice + lines[i].start, static_cast<std::size_t>(lines[i].length));
        r.cursorColumn = r.cursorRow = unknownPosition;
    }
    if (r.cursorVisibility != CursorVisibility::hidden) {
        put(out, cursorHide);
        r.cursorVisibility = CursorVisibility::hidden;
    }
}

void drawCells(Renderer& r, Output& out, const console::Screen& screen, bool everything) {
    Placement at = placementFor(r.terminalColumns, r.terminalRows);
    for (int row = 0; row < console::screenRows; ++row) {
        for (int column = 0; column < console::screenColumns; ++column) {
            const console::Cell& cell = screen.cells[row][column];
            console::Cell& shown = r.front[row][column];
            if (!everything && cell == shown) continue;
            moveTo(r, out, at.column + column, at.row + row);
            setAttribute(r, out, cell.attribute);
            putGlyph(r, out, cell.glyph);
            shown = cell;
        }
    }
}

void placeCursor(Renderer& r, Output& out, const console::Screen& screen) {
    if (screen.cursorShape == console::CursorShape::hidden) {
        if (r.cursorVisibility != CursorVisibility::hidden) {
            put(out, cursorHide);
            r.cursorVisibility = CursorVisibility::hidden;
        }
        return;
    }
    Placement at = placementFor(r.terminalColumns, r.terminalRows);
    int column = screen.cursorColumn;
    int row = screen.cursorRow;
    if (column < 0) column = 0;
    if (column >= console::screenColumns) column = console::screenColumns - 1;
    if (row < 0) row = 0;
    if (row >= console::screenRows) row = console::screenRows - 1;
    moveTo(r, out, at.column + column, at.row + row);
    if (!r.underlineCursorSet) {
        put(out, cursorUnderline);
        r.underlineCursorSet = true;
    }
    if (r.cursorVisibility != CursorVisibility::shown) {
        put(out, cursorShow);
        r.cursorVisibility = CursorVisibility::shown;
    }
}

}  // namespace

ColorMode colorModeFor(const char* colorTerm) {
    if (colorTerm != nullptr &&
        (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0)) {
        return ColorMode::trueColor;
    }
    return ColorMode::ansi16;
}

int ansiForeground(int color) {
    color &= colorCount - 1;
    if (color >= brightColors) return ansiBrightForegroundBase + dosToAnsi[color - brightColors];
    return ansiForegroundBase + dosToAnsi[color];
}

int ansiBackground(int color) { return ansiBackgroundBase + dosToAnsi[color & (brightColors - 1)]; }

graphics::Palette textScreenPalette(ColorMode mode,
                                    const std::optional<std::array<uint32_t, paletteSize>>& ansiPalette) {
    if (mode == ColorMode::trueColor || !ansiPalette) return graphics::vgaPalette;
    graphics::Palette shown{};
    for (int color = 0; color < colorCount; ++color) {
        const int ansi = (color & brightColors) + dosToAnsi[color & (brightColors - 1)];
        shown[static_cast<std::size_t>(color)] = (*ansiPalette)[static_cast<std::size_t>(ansi)];
    }
    return shown;
}

void appendBackgroundColor(ColorMode mode, int color, std::string& out) {
    color &= colorCount - 1;
    out += "\x1b[0;";
    if (mode == ColorMode::trueColor) {
        const uint32_t rgb = vgaRgb(color);
        out += "48;2;" + std::to_string(rgb >> 16) + ";" + std::to_string((rgb >> 8) & 0xFF) + ";" +
               std::to_string(rgb & 0xFF);
    } else {
        const int base = color >= brightColors ? ansiBrightBackgroundBase : ansiBackgroundBase;
        out += std::to_string(base + dosToAnsi[color & (brightColors - 1)]);
    }
    out += "m";
}

uint32_t vgaRgb(int color) { return graphics::vgaPalette[static_cast<std::size_t>(color & (colorCount - 1))]; }

Placement placementFor(int terminalColumns, int terminalRows) {
    Placement at;
    if (terminalColumns > console::screenColumns) at.column = (terminalColumns - console::screenColumns) / 2;
    if (terminalRows > console::screenRows) at.row = (terminalRows - console::screenRows) / 2;
    return at;
}

void startRenderer(Renderer& r, ColorMode mode, int terminalColumns, int terminalRows) {
    r = Renderer{};
    r.colorMode = mode;
    r.terminalColumns = terminalColumns;
    r.terminalRows = terminalRows;
}

void setTerminalSize(Renderer& r, int terminalColumns, int terminalRows) {
    if (terminalColumns == r.terminalColumns && terminalRows == r.terminalRows) return;
    r.terminalColumns = terminalColumns;
    r.terminalRows = terminalRows;
    r.fullRedrawPending = true;
}

void requestFullRedraw(Renderer& r) {
    r.fullRedrawPending = true;
    r.cursorVisibility = CursorVisibility::unknown;
    r.underlineCursorSet = false;
}

void requestStartSequence(Renderer& r) {
    r.startSequencePending = true;
    requestFullRedraw(r);
}

OpenQueries graphicsProbe(bool withKittyQuery) {
    OpenQueries q;
    q.kittyGraphics = withKittyQuery;
    q.windowPixels = q.cellPixels = q.sixelGeometry = true;
    q.paletteColors = static_cast<uint16_t>((1u << paletteSize) - 1);
    q.version = q.secondaryAttributes = q.primaryAttributes = true;
    return q;
}

void requestGraphicsProbe(Renderer& r, bool withKittyQuery) {
    r.probePending = true;
    r.probe = graphicsProbe(withKittyQuery);
}

namespace {

// In the order the replies are read: the primary attributes last.
void putQueries(Output& out, const OpenQueries& q) {
    if (q.kittyGraphics) {
        put(out, "\x1b_Gi=");
        putNumber(out, graphicsQueryId);
        put(out, kittyQueryKeys);
    }
    if (q.windowPixels) put(out, windowPixelsQuery);
    if (q.cellPixels) put(out, cellPixelsQuery);
    if (q.sixelGeometry) put(out, sixelGeometryQuery);
    for (int color = 0; color < paletteSize; ++color) {
        if (!(q.paletteColors & (1u << color))) continue;
        put(out, "\x1b]4;");
        putNumber(out, color);
        put(out, ";?\x1b\\");
    }
    if (q.version) put(out, versionQuery);
    if (q.secondaryAttributes) put(out, secondaryAttributesQuery);
    if (q.primaryAttributes) put(out, primaryAttributesQuery);
}

void putStartSequence(Renderer& r, Output& out) {
    if (r.startSequencePending) {
        put(out, startSequence);
        r.startSequencePending = false;
    }
    if (r.probePending) {
        putQueries(out, r.probe);
        r.probePending = false;
    }
}

}  // namespace

std::size_t renderStartSequence(Renderer& r, char* data, std::size_t capacity) {
    Output out{data, capacity, 0};
    putStartSequence(r, out);
    return out.length;
}

std::size_t renderUpdate(Renderer& r, const console::Screen& screen, char* data, std::size_t capacity) {
    Output out{data, capacity, 0};
    putStartSequence(r, out);
    put(out, syncBegin);
    const std::size_t emptyLength = out.length;
    if (r.fullRedrawPending) {
        r.cursorColumn = r.cursorRow = unknownPosition;
        // Only a size change brings the notice, so it stays until the next.
        if (tooSmall(r)) {
            drawNotice(r, out);
        } else {
            clearTerminal(r, out);
        }
    }
    if (!tooSmall(r)) {
        drawCells(r, out, screen, r.fullRedrawPending);
        placeCursor(r, out, screen);
    }
    r.fullRedrawPending = false;
    if (screen.pendingBells > 0) put(out, bell);
    if (out.length == emptyLength) return 0;
    put(out, syncEnd);
    return out.length;
}

}  // namespace terminal
