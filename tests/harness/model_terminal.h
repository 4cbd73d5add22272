// A terminal as far as the renderer may drive it, written from the control
// functions' own definitions: cursor moves, erases in the current background,
// SGR colours, repeat, UTF-8 text, or in ASCII mode seven-bit text with the
// DEC special graphics set. Replaying a frame's bytes into it shows what a
// terminal would show, to compare with the virtual screen.
#pragma once

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/terminal/renderer.h"

namespace harness {

struct ModelTerminal {
    int columns;
    int rows;
    bool asciiOnly = false;  // a byte above 127 is a fault
    std::vector<char32_t> glyphs;
    std::vector<int> foregrounds;  // ANSI SGR numbers, -1 the default
    std::vector<int> backgrounds;
    std::vector<bool> blinking;
    int column = 0;
    int row = 0;
    int foreground = -1;
    int background = -1;
    bool blink = false;
    bool lineDrawing = false;  // G0 is the DEC special graphics
    bool cursorShown = true;
    char32_t lastGraphic = 0;

    ModelTerminal(int columns, int rows, bool asciiOnly = false);

    void run(const std::string& bytes);
    std::string rowText(int row) const;  // UTF-8
    int index(int c, int r) const { return r * columns + c; }

private:
    void put(char32_t c);
    void erase(int from, int to);
    void csi(const std::string& params, char final);
    void sgr(const std::vector<int>& p);
};

// The character the DEC special graphics set shows for a byte, or the byte.
char32_t lineDrawingGlyph(char byte);

// Fails the test where the model, replayed, does not show the screen as the
// eye would see it: the same character (or, in ASCII mode, the character the
// screen byte is sent as), the same colours, blanks alike whatever their text
// colour, blinking alike where the terminal blinks; the cursor in place.
void expectShows(const ModelTerminal& model, const console::Screen& screen, terminal::ColorMode mode,
                 bool blinks = true);

}  // namespace harness
