// A terminal as a careful user of it would expect one to behave, for
// replaying what the renderer sends: the usual cursor moves, erases, colours
// and UTF-8 text, with the alternate screen's habits (no scrolling back). It
// refuses what a well-behaved frame never holds: a control byte outside an
// escape sequence, a sequence it does not know, text that is not UTF-8, a
// C1 control, a scroll, a frame that leaves synchronized output on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_support {

struct ModelColor {
    enum class Kind : uint8_t { terminalDefault, palette, rgb } kind = Kind::terminalDefault;
    uint32_t value = 0;  // palette: 0 to 255 in ANSI order; rgb: 0xRRGGBB
    bool operator==(const ModelColor&) const = default;
};

struct ModelCell {
    char32_t glyph = 0;  // 0: never drawn since the terminal's content was lost
    ModelColor foreground;
    ModelColor background;
    bool blink = false;
};

struct ModelTerminal {
    int columns = 0;
    int rows = 0;
    std::vector<ModelCell> cells;
    int column = 0;
    int row = 0;
    bool cursorShown = true;
    bool autoWrap = true;
    bool wrapPending = false;
    bool synchronized = false;
    ModelColor foreground;
    ModelColor background;
    bool blink = false;
    char32_t lastGlyph = 0;
    int bells = 0;

    ModelCell& at(int c, int r) { return cells[static_cast<std::size_t>(r) * columns + c]; }
    const ModelCell& at(int c, int r) const { return cells[static_cast<std::size_t>(r) * columns + c]; }
};

// A terminal of that size with nothing known on it, as after it was
// resized or something else drew on it; cursor and modes as at power-on
// when fresh is set.
void resetModel(ModelTerminal& model, int columns, int rows, bool fresh);

// What a picture or a resize does: every cell's content lost.
void loseContent(ModelTerminal& model);

// Plays one write. False with the reason in fault on anything refused; the
// write must also end outside any sequence.
bool replay(ModelTerminal& model, const char* bytes, std::size_t count, std::string& fault);

}  // namespace fuzz_support
