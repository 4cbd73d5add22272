// Fuzz target for the renderer: any run of virtual screens, sizes, redraws
// and bells. Each update must hold no control byte outside the sequences it
// means to send, fit its buffer, leave synchronized output off, and, played
// into a model terminal, show the screen: every cell's character and the
// colours that can be seen, the surround blank, the cursor where it is.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_entry.h"
#include "fuzz/support/model_terminal.h"
#include "platform/terminal/renderer.h"
#include "platform/text/cp437.h"

namespace {

using fuzz_support::ModelCell;
using fuzz_support::ModelColor;
using fuzz_support::ModelTerminal;

constexpr int maxSteps = 24;
constexpr int maxTerminalColumns = 160;
constexpr int maxTerminalRows = 60;

// The text screen's colours as terminals know them: the ANSI palette's
// order, and the VGA values for 24-bit colour.
constexpr uint32_t ansiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint32_t vgaColors[16] = {
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
};

struct Input {
    const uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "renderer fault: %s\n", why.c_str());
    __builtin_trap();
}

ModelColor expectedColor(terminal::ColorMode mode, int color) {
    if (mode == terminal::ColorMode::trueColor) return {ModelColor::Kind::rgb, vgaColors[color & 15]};
    const uint32_t bright = (color & 8) != 0 ? 8 : 0;
    return {ModelColor::Kind::palette, ansiOfDos[color & 7] + bright};
}

bool blank(char32_t glyph) { return glyph == U' ' || glyph == U'\u00a0'; }

struct Placement {
    int column;
    int row;
};

// Centred, the odd column or row to the right and below.
Placement centred(const ModelTerminal& model) {
    return {model.columns > console::screenColumns ? (model.columns - console::screenColumns) / 2 : 0,
            model.rows > console::screenRows ? (model.rows - console::screenRows) / 2 : 0};
}

// Why the cell differs, or null when it shows what the screen holds.
const char* cellFault(const ModelCell& shown, const console::Cell& cell, terminal::ColorMode mode) {
    if (shown.glyph == 0) return "a cell never drawn";
    // Any blank for a blank: a space and the no-break space look alike.
    const bool blanks = blank(shown.glyph) && blank(cp437::codePointOf(cell.glyph));
    if (!blanks && shown.glyph != cp437::codePointOf(cell.glyph)) return "another character";
    if (!(shown.background == expectedColor(mode, console::backgroundOf(cell.attribute)))) return "another background";
    // A blank shows no foreground and no blinking.
    if (blank(shown.glyph)) return nullptr;
    if (!(shown.foreground == expectedColor(mode, console::textColorOf(cell.attribute)))) return "another foreground";
    if (shown.blink != console::blinks(cell.attribute)) return "other blinking";
    return nullptr;
}

std::string at(int column, int row) { return " at " + std::to_string(column) + "," + std::to_string(row); }

void expectShows(const ModelTerminal& model, const console::Screen& screen, terminal::ColorMode mode) {
    const Placement place = centred(model);
    for (int r = 0; r < model.rows; ++r) {
        for (int c = 0; c < model.columns; ++c) {
            const int column = c - place.column;
            const int row = r - place.row;
            const ModelCell& shown = model.at(c, r);
            if (column >= 0 && column < console::screenColumns && row >= 0 && row < console::screenRows) {
                const char* fault = cellFault(shown, screen.cells[row][column], mode);
                if (fault != nullptr) fail(fault + at(column, row));
            } else if (!blank(shown.glyph)) {
                fail("the surround is not blank" + at(c, r));
            }
        }
    }
    const bool hidden = screen.cursorShape == console::CursorShape::hidden;
    if (model.cursorShown == hidden) fail(hidden ? "the cursor is shown" : "the cursor is hidden");
    if (hidden) return;
    // A cursor off the screen stands at its nearest cell.
    const int column = std::min(std::max(screen.cursorColumn, 0), console::screenColumns - 1);
    const int row = std::min(std::max(screen.cursorRow, 0), console::screenRows - 1);
    if (model.column != place.column + column || model.row != place.row + row) fail("the cursor is elsewhere");
}

void changeCells(Input& in, console::Screen& screen, bool run) {
    const int count = 1 + in.next() % 32;
    for (int i = 0; i < count && in.more(); ++i) {
        const int start = (in.next() << 8 | in.next()) % (console::screenColumns * console::screenRows);
        const int length = run ? 1 + in.next() : 1;
        const console::Cell cell{in.next(), in.next()};
        for (int k = start; k < start + length && k < console::screenColumns * console::screenRows; ++k) {
            screen.cells[k / console::screenColumns][k % console::screenColumns] = cell;
        }
    }
}

int terminalColumns(Input& in) { return 1 + in.next() % maxTerminalColumns; }
int terminalRows(Input& in) { return 1 + in.next() % maxTerminalRows; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static std::vector<char> frame(terminal::maxUpdateBytes);
    Input in{data, size};
    const terminal::ColorMode mode = in.next() % 2 == 0 ? terminal::ColorMode::ansi16 : terminal::ColorMode::trueColor;
    terminal::Renderer renderer;
    ModelTerminal model;
    const int columns = terminalColumns(in);
    const int rows = terminalRows(in);
    terminal::startRenderer(renderer, mode, columns, rows);
    fuzz_support::resetModel(model, columns, rows, true);
    // As the terminal is opened: the modes and the questions with the first frame.
    terminal::requestStartSequence(renderer);
    terminal::requestGraphicsProbe(renderer, in.next() % 2 == 0);
    console::Screen screen;

    for (int step = 0; step < maxSteps; ++step) {
        switch (in.next() % 10) {
        case 0: case 1: case 2: changeCells(in, screen, false); break;
        case 3: changeCells(in, screen, true); break;
        case 4:
            screen.cursorColumn = static_cast<int8_t>(in.next());
            screen.cursorRow = static_cast<int8_t>(in.next());
            break;
        case 5: screen.cursorShape = in.next() % 2 == 0 ? console::CursorShape::hidden : console::CursorShape::normal; break;
        case 6: {
            const int newColumns = terminalColumns(in);
            const int newRows = terminalRows(in);
            // The size it has already is no resize: the terminal keeps what it shows.
            if (newColumns != model.columns || newRows != model.rows) {
                fuzz_support::resetModel(model, newColumns, newRows, false);
            }
            terminal::setTerminalSize(renderer, newColumns, newRows);
            break;
        }
        case 7:  // a picture was shown over the text
            terminal::requestFullRedraw(renderer);
            fuzz_support::loseContent(model);
            break;
        case 8:  // stopped and continued: the shell may have reset the terminal meanwhile
            terminal::requestStartSequence(renderer);
            fuzz_support::resetModel(model, model.columns, model.rows, true);
            break;
        default: screen.pendingBells = in.next() % 3; break;
        }

        const std::size_t length = terminal::renderUpdate(renderer, screen, frame.data(), frame.size());
        if (length >= frame.size()) fail("an update that fills its whole buffer may have been cut");
        model.bells = 0;
        std::string fault;
        if (!fuzz_support::replay(model, frame.data(), length, fault)) fail(fault);
        if (model.synchronized) fail("synchronized output left on after the update");
        if ((model.bells > 0) != (screen.pendingBells > 0)) fail("a bell rung or kept back wrongly");
        screen.pendingBells = 0;
        const bool tooSmall = model.columns < console::screenColumns || model.rows < console::screenRows;
        if (!tooSmall) expectShows(model, screen, mode);
        if (!in.more()) break;
    }
    return 0;
}
