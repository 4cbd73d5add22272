#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

using console::Cell;
using console::makeAttribute;
using terminal::ColorMode;
using terminal::Renderer;

std::string render(Renderer& r, const console::Screen& screen) {
    static std::vector<char> out(terminal::maxUpdateBytes);
    std::size_t length = terminal::renderUpdate(r, screen, out.data(), out.size());
    return std::string(out.data(), length);
}

void writeAt(console::Screen& screen, int column, int row, const char* text, uint8_t attribute) {
    for (int i = 0; text[i] != 0; ++i) {
        screen.cells[row][column + i] = Cell{static_cast<uint8_t>(text[i]), attribute};
    }
}

// A terminal as far as the renderer drives it: cursor moves, erase, SGR
// colours and UTF-8 text, enough to check what ends up on view.
struct ModelTerminal {
    int columns;
    int rows;
    std::vector<char32_t> glyphs;
    std::vector<int> foregrounds;  // ANSI SGR numbers, -1 the default
    std::vector<int> backgrounds;
    std::vector<bool> blinking;
    int column = 0;
    int row = 0;
    int foreground = -1;
    int background = -1;
    bool blink = false;
    bool cursorShown = true;

    ModelTerminal(int c, int r)
        : columns(c), rows(r), glyphs(c * r, U'?'), foregrounds(c * r, -2), backgrounds(c * r, -2),
          blinking(c * r, false) {}

    int index(int c, int r) const { return r * columns + c; }

    void erase() {
        for (int i = 0; i < columns * rows; ++i) {
            glyphs[i] = U' ';
            foregrounds[i] = -1;
            backgrounds[i] = background;
            blinking[i] = false;
        }
    }

    void sgr(const std::vector<int>& p) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            int v = p[i];
            if (v == 0) {
                foreground = background = -1;
                blink = false;
            } else if (v == 5) {
                blink = true;
            } else if (v == 25) {
                blink = false;
            } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
                foreground = v;
            } else if (v >= 40 && v <= 47) {
                background = v;
            } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                int rgb = (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
                (v == 38 ? foreground : background) = 1000000000 + rgb;
                i += 4;
            } else {
                ADD_FAILURE() << "unexpected SGR " << v;
            }
        }
    }

    void put(char32_t c) {
        if (column >= columns || row >= rows) {
            ADD_FAILURE() << "text outside the terminal";
            return;
        }
        int i = index(column, row);
        glyphs[i] = c;
        foregrounds[i] = foreground;
        backgrounds[i] = background;
        blinking[i] = blink;
        if (column < columns - 1) ++column;  // no automatic wrap
    }

    void run(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[');
                i += 2;
                std::string params;
                while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x40) params += bytes[i++];
                ASSERT_LT(i, bytes.size());
                char final = bytes[i++];
                csi(params, final);
            } else if (b == '\a') {
                ++i;
            } else {
                int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
                char32_t c = extra == 0 ? b : b & (0x3F >> extra);
                for (int k = 1; k <= extra; ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
                i += extra + 1;
                put(c);
            }
        }
    }

    void csi(const std::string& params, char final) {
        if (params == "?2026" || params == "4 " || params == "0 " || params == "?1049" || params == "?7" ||
            params == "?1000" || params == "?1002" || params == "?1003" || params == "?1006") {
            return;
        }
        if (params == "?25") {
            cursorShown = final == 'h';
            return;
        }
        std::vector<int> p;
        std::size_t start = 0;
        if (!params.empty()) {
            for (;;) {
                std::size_t end = params.find(';', start);
                p.push_back(std::stoi(params.substr(start, end - start)));
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
        switch (final) {
        case 'H':
            row = (p.size() > 0 ? p[0] : 1) - 1;
            column = (p.size() > 1 ? p[1] : 1) - 1;
            break;
        case 'C': column += p.empty() ? 1 : p[0]; break;
        case 'J': ASSERT_EQ(p, std::vector<int>{2}); erase(); break;
        case 'm': sgr(p.empty() ? std::vector<int>{0} : p); break;
        default: ADD_FAILURE() << "unexpected CSI " << params << final;
        }
    }

    std::string rowText(int r) const {
        std::string text;
        for (int c = 0; c < columns; ++c) {
            char32_t g = glyphs[index(c, r)];
            text += g < 0x80 ? static_cast<char>(g) : '#';
        }
        return text;
    }
};

int expectedForeground(ColorMode mode, int color) {
    if (mode == ColorMode::trueColor) return 1000000000 + static_cast<int>(terminal::vgaRgb(color));
    return terminal::ansiForeground(color);
}

int expectedBackground(ColorMode mode, int color) {
    if (mode == ColorMode::trueColor) return 1000000000 + static_cast<int>(terminal::vgaRgb(color));
    return terminal::ansiBackground(color);
}

// The model shows the screen exactly, placed where the renderer says.
void expectShows(const ModelTerminal& model, const console::Screen& screen, ColorMode mode) {
    terminal::Placement at = terminal::placementFor(model.columns, model.rows);
    int wrong = 0;
    for (int row = 0; row < console::screenRows; ++row) {
        for (int column = 0; column < console::screenColumns; ++column) {
            const Cell& cell = screen.cells[row][column];
            int i = model.index(at.column + column, at.row + row);
            bool same = model.glyphs[i] == terminal::codePointOf(cell.glyph) &&
                        model.foregrounds[i] == expectedForeground(mode, console::textColorOf(cell.attribute)) &&
                        model.backgrounds[i] == expectedBackground(mode, console::backgroundOf(cell.attribute)) &&
                        model.blinking[i] == console::blinks(cell.attribute);
            if (!same && ++wrong <= 5) ADD_FAILURE() << "cell " << column << "," << row << " differs";
        }
    }
    bool hidden = screen.cursorShape == console::CursorShape::hidden;
    EXPECT_EQ(model.cursorShown, !hidden);
    if (!hidden) {
        EXPECT_EQ(model.column, at.column + screen.cursorColumn);
        EXPECT_EQ(model.row, at.row + screen.cursorRow);
    }
}

class RendererTest : public ::testing::Test {
protected:
    Renderer renderer;
    console::Screen screen;

    void start(ColorMode mode = ColorMode::ansi16, int columns = 80, int rows = 25) {
        terminal::startRenderer(renderer, mode, columns, rows);
        render(renderer, screen);
    }
};

TEST_F(RendererTest, FirstFrameClearsAndDrawsEveryCell) {
    terminal::startRenderer(renderer, ColorMode::ansi16, 80, 25);
    std::string blankRow(80, ' ');
    std::string expected = "\x1b[?2026h\x1b[0m\x1b[2J\x1b[H\x1b[37;40m" + blankRow;
    for (int row = 2; row <= 25; ++row) expected += "\x1b[" + std::to_string(row) + "H" + blankRow;
    expected += "\x1b[H\x1b[4 q\x1b[?25h\x1b[?2026l";
    EXPECT_EQ(render(renderer, screen), expected);
}

TEST_F(RendererTest, UnchangedScreenSendsNothing) {
    start();
    EXPECT_EQ(render(renderer, screen), "");
    screen.cells[3][3].glyph = 'x';
    render(renderer, screen);
    EXPECT_EQ(render(renderer, screen), "");
}

TEST_F(RendererTest, SmallChangesSendOnlyWhatChanged) {
    struct Case {
        const char* what;
        void (*change)(console::Screen&);
        const char* bytes;
    };
    const Case cases[] = {
        {"one cell", [](console::Screen& s) { s.cells[4][9].glyph = 'A'; },
         "\x1b[?2026h\x1b[5;10HA\x1b[H\x1b[?2026l"},
        {"a run in a new colour",
         [](console::Screen& s) { writeAt(s, 0, 24, "Hello", makeAttribute(14, 1)); },
         "\x1b[?2026h\x1b[25H\x1b[93;44mHello\x1b[H\x1b[?2026l"},
        {"a colour change only", [](console::Screen& s) { s.cells[2][3].attribute = makeAttribute(4, 0); },
         "\x1b[?2026h\x1b[3;4H\x1b[31m \x1b[H\x1b[?2026l"},
        {"blink on", [](console::Screen& s) { s.cells[0][1].attribute = makeAttribute(7, 0, true); },
         "\x1b[?2026h\x1b[C\x1b[5m \x1b[H\x1b[?2026l"},
        {"two cells apart in a row",
         [](console::Screen& s) {
             s.cells[2][10].glyph = 'X';
             s.cells[2][14].glyph = 'Y';
         },
         "\x1b[?2026h\x1b[3;11HX\x1b[3CY\x1b[H\x1b[?2026l"},
        {"box characters", [](console::Screen& s) { writeAt(s, 0, 1, "\xc9\xcd\xbb", console::plainAttribute); },
         "\x1b[?2026h\x1b[2H╔═╗\x1b[H\x1b[?2026l"},
        {"cursor moved", [](console::Screen& s) { s.cursorColumn = 5; s.cursorRow = 24; },
         "\x1b[?2026h\x1b[25;6H\x1b[?2026l"},
        {"cursor hidden", [](console::Screen& s) { s.cursorShape = console::CursorShape::hidden; },
         "\x1b[?2026h\x1b[?25l\x1b[?2026l"},
        {"a bell", [](console::Screen& s) { s.pendingBells = 2; }, "\x1b[?2026h\a\x1b[?2026l"},
    };
    for (const Case& c : cases) {
        screen = console::Screen{};
        start();
        c.change(screen);
        EXPECT_EQ(render(renderer, screen), c.bytes) << c.what;
    }
}

TEST_F(RendererTest, AfterAResumeEverythingIsSentAgain) {
    start();
    screen.cursorColumn = 2;
    render(renderer, screen);
    terminal::requestFullRedraw(renderer);
    std::string frame = render(renderer, screen);
    EXPECT_EQ(frame.rfind("\x1b[?2026h\x1b[0m\x1b[2J\x1b[H\x1b[37;40m", 0), 0u);
    EXPECT_TRUE(frame.ends_with("\x1b[1;3H\x1b[4 q\x1b[?25h\x1b[?2026l"));
    ModelTerminal model(80, 25);
    model.run(frame);
    expectShows(model, screen, ColorMode::ansi16);
}

// The modes and the first frame reach the terminal in one write, and again
// after a resume, when the shell had the terminal meanwhile.
TEST_F(RendererTest, StartSequenceGoesOutWithTheFrame) {
    const std::string modes = "\x1b[?1049h\x1b[?7l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";
    terminal::startRenderer(renderer, ColorMode::ansi16, 80, 25);
    writeAt(screen, 0, 0, "menu", console::plainAttribute);
    terminal::requestStartSequence(renderer);
    std::string first = render(renderer, screen);
    EXPECT_EQ(first.rfind(modes + "\x1b[?2026h\x1b[0m\x1b[2J\x1b[H\x1b[37;40mmenu", 0), 0u);
    ModelTerminal model(80, 25);
    model.run(first);
    expectShows(model, screen, ColorMode::ansi16);
    EXPECT_EQ(render(renderer, screen), "");

    terminal::requestStartSequence(renderer);
    EXPECT_EQ(render(renderer, screen), first);
}

TEST_F(RendererTest, GraphicsProbeGoesOutOnceWithTheFirstFrame) {
    const std::string modes = "\x1b[?1049h\x1b[?7l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";
    const std::string kittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    std::string palette;
    for (int i = 0; i < 16; ++i) palette += "\x1b]4;" + std::to_string(i) + ";?\x1b\\";
    const std::string sizesThenAttributes =
        "\x1b[14t\x1b[16t\x1b[?2;1;0S" + palette + "\x1b[>0q\x1b[>c\x1b[c";
    for (bool kitty : {true, false}) {
        terminal::startRenderer(renderer, ColorMode::ansi16, 80, 25);
        terminal::requestStartSequence(renderer);
        terminal::requestGraphicsProbe(renderer, kitty);
        std::string first = render(renderer, screen);
        EXPECT_EQ(first.rfind(modes + (kitty ? kittyQuery : "") + sizesThenAttributes + "\x1b[?2026h\x1b[0m\x1b[2J", 0),
                  0u)
            << kitty;
        EXPECT_EQ(renderer.probe, terminal::graphicsProbe(kitty));
        EXPECT_EQ(renderer.probe.kittyGraphics, kitty);
        terminal::requestStartSequence(renderer);
        EXPECT_EQ(render(renderer, screen).find("\x1b[c"), std::string::npos);
    }
    terminal::requestStartSequence(renderer);
    char bytes[256];
    std::size_t length = terminal::renderStartSequence(renderer, bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, length), modes);
    EXPECT_EQ(render(renderer, screen).rfind("\x1b[?2026h\x1b[0m\x1b[2J", 0), 0u);
}

TEST_F(RendererTest, OnlyANewSizeRedrawsEverything) {
    start(ColorMode::ansi16, 100, 30);
    for (int i = 0; i < 100; ++i) terminal::setTerminalSize(renderer, 100, 30);
    EXPECT_EQ(render(renderer, screen), "");
    terminal::setTerminalSize(renderer, 100, 31);
    EXPECT_EQ(render(renderer, screen).rfind("\x1b[?2026h\x1b[0m\x1b[2J", 0), 0u);
    EXPECT_EQ(render(renderer, screen), "");
}

TEST_F(RendererTest, ColourAlreadySetIsNotRepeatedAndBlinkGoesOffAlone) {
    start();
    uint8_t blinking = makeAttribute(12, 4, true);
    screen.cells[5][0].attribute = blinking;
    screen.cells[6][0].attribute = blinking;
    screen.cells[7][0].attribute = makeAttribute(12, 4);
    EXPECT_EQ(render(renderer, screen),
              "\x1b[?2026h\x1b[6H\x1b[91;41;5m \x1b[7H \x1b[8H\x1b[25m \x1b[H\x1b[?2026l");
}

TEST(RendererColours, SixteenColourMapping) {
    const int foregrounds[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    const int backgrounds[8] = {40, 44, 42, 46, 41, 45, 43, 47};
    for (int color = 0; color < 16; ++color) EXPECT_EQ(terminal::ansiForeground(color), foregrounds[color]);
    for (int color = 0; color < 8; ++color) EXPECT_EQ(terminal::ansiBackground(color), backgrounds[color]);
}

// What the graphs must match: the colour each colour number shows as text.
TEST(RendererColours, TheTextScreensPaletteIsTheTerminalsOwnInSixteenColourMode) {
    // A palette as a terminal answers it, in ANSI order: 1 red, 4 blue.
    std::array<uint32_t, terminal::paletteSize> answered{};
    for (int i = 0; i < terminal::paletteSize; ++i) answered[static_cast<std::size_t>(i)] = 0x100000u * i + 0x11u * i;
    answered[4] = 0x0000EE;
    const graphics::Palette shown = terminal::textScreenPalette(ColorMode::ansi16, answered);
    EXPECT_EQ(shown[1], 0x0000EEu) << "blue";
    EXPECT_EQ(shown[4], answered[1]) << "red";
    EXPECT_EQ(shown[6], answered[3]) << "brown is the ANSI yellow";
    EXPECT_EQ(shown[9], answered[12]) << "light blue";
    EXPECT_EQ(shown[14], answered[11]) << "yellow";
    EXPECT_EQ(shown[15], answered[15]);
    EXPECT_EQ(terminal::textScreenPalette(ColorMode::trueColor, answered), graphics::vgaPalette)
        << "24-bit text is drawn in the standard colours";
    EXPECT_EQ(terminal::textScreenPalette(ColorMode::ansi16, std::nullopt), graphics::vgaPalette);
}

TEST(RendererColours, AnyOfTheSixteenAsTheBackgroundInEitherMode) {
    struct Case {
        ColorMode mode;
        int color;
        const char* bytes;
    };
    const Case cases[] = {
        {ColorMode::ansi16, 1, "\x1b[0;44m"},
        {ColorMode::ansi16, 2, "\x1b[0;42m"},
        {ColorMode::ansi16, 10, "\x1b[0;102m"},
        {ColorMode::ansi16, 16 + 6, "\x1b[0;43m"},
        {ColorMode::trueColor, 1, "\x1b[0;48;2;0;0;170m"},
        {ColorMode::trueColor, 14, "\x1b[0;48;2;255;255;85m"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        terminal::appendBackgroundColor(c.mode, c.color, out);
        EXPECT_EQ(out, std::string("x") + c.bytes) << c.color;
    }
}

TEST(RendererColours, ColourModeFromTheEnvironment) {
    EXPECT_EQ(terminal::colorModeFor("truecolor"), ColorMode::trueColor);
    EXPECT_EQ(terminal::colorModeFor("24bit"), ColorMode::trueColor);
    EXPECT_EQ(terminal::colorModeFor(nullptr), ColorMode::ansi16);
    EXPECT_EQ(terminal::colorModeFor(""), ColorMode::ansi16);
    EXPECT_EQ(terminal::colorModeFor("256color"), ColorMode::ansi16);
}

TEST_F(RendererTest, TrueColourUsesTheVgaPalette) {
    start(ColorMode::trueColor);
    screen.cells[0][0].attribute = makeAttribute(6, 1);
    EXPECT_EQ(render(renderer, screen), "\x1b[?2026h\x1b[38;2;170;85;0;48;2;0;0;170m \x1b[H\x1b[?2026l");
    screen.cells[0][1].attribute = makeAttribute(13, 1);
    EXPECT_EQ(render(renderer, screen), "\x1b[?2026h\x1b[C\x1b[38;2;255;85;255m \x1b[H\x1b[?2026l");
}

TEST_F(RendererTest, StatusLineChangeIsCheap) {
    uint8_t frame = makeAttribute(14, 1);
    uint8_t status = makeAttribute(15, 1);
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 80; ++column) screen.cells[row][column] = Cell{' ', frame};
    }
    for (int column = 0; column < 80; ++column) screen.cells[24][column] = Cell{' ', status};
    writeAt(screen, 0, 24, "Select an option...", status);
    screen.cursorShape = console::CursorShape::hidden;
    start();
    writeAt(screen, 0, 24, "Data has been saved.", status);
    std::string update = render(renderer, screen);
    EXPECT_LT(update.size(), 200u);
    EXPECT_EQ(update, "\x1b[?2026h\x1b[25HData has been saved.\x1b[?2026l");
    EXPECT_EQ(render(renderer, screen), "");
}

TEST(RendererPlacement, CentredInALargerTerminal) {
    struct Case {
        int columns, rows, column, row;
    };
    const Case cases[] = {{80, 25, 0, 0}, {81, 26, 0, 0}, {100, 30, 10, 2}, {120, 40, 20, 7}, {200, 60, 60, 17}};
    for (const Case& c : cases) {
        terminal::Placement at = terminal::placementFor(c.columns, c.rows);
        EXPECT_EQ(at.column, c.column) << c.columns << "x" << c.rows;
        EXPECT_EQ(at.row, c.row) << c.columns << "x" << c.rows;
    }
}

TEST_F(RendererTest, LargerTerminalShowsTheScreenAtItsPlacement) {
    start(ColorMode::ansi16, 100, 30);
    screen.cells[0][0].glyph = 'a';
    EXPECT_EQ(render(renderer, screen), "\x1b[?2026ha\x1b[3;11H\x1b[?2026l");
}

TEST_F(RendererTest, SmallTerminalShowsTheNoticeUntilLargeEnough) {
    terminal::startRenderer(renderer, ColorMode::ansi16, 60, 20);
    EXPECT_EQ(render(renderer, screen),
              "\x1b[?2026h\x1b[0m\x1b[2J\x1b[10;3HMERIDUN needs a terminal of at least 80 x 25 "
              "characters.\x1b[?25l\x1b[?2026l");
    writeAt(screen, 0, 0, "still drawing", console::plainAttribute);
    EXPECT_EQ(render(renderer, screen), "");

    ModelTerminal model(90, 27);
    terminal::setTerminalSize(renderer, 90, 27);
    model.run(render(renderer, screen));
    expectShows(model, screen, ColorMode::ansi16);
}

TEST_F(RendererTest, NoticeWrapsToTinyTerminals) {
    struct Case {
        int columns, rows;
        std::vector<std::string> lines;  // the rows that are not blank
    };
    const Case cases[] = {
        {20, 5, {"  MERIDUN needs a   ", "terminal of at least", "80 x 25 characters. "}},
        {9, 3, {" MERIDUN ", " needs a ", "terminal "}},
        {5, 2, {"MERID", " UN  "}},
    };
    for (const Case& c : cases) {
        terminal::startRenderer(renderer, ColorMode::ansi16, c.columns, c.rows);
        ModelTerminal model(c.columns, c.rows);
        model.run(render(renderer, screen));
        std::vector<std::string> shown;
        for (int row = 0; row < c.rows; ++row) {
            if (model.rowText(row) != std::string(c.columns, ' ')) shown.push_back(model.rowText(row));
        }
        EXPECT_EQ(shown, c.lines) << c.columns << "x" << c.rows;
        EXPECT_FALSE(model.cursorShown);
    }
}

// Random changes in every mode and size: whatever the renderer sends, the
// terminal ends up showing the screen, and resizes bring it all back.
TEST_F(RendererTest, UpdatesKeepTheTerminalInStep) {
    std::mt19937 random(437);
    const ColorMode modes[] = {ColorMode::ansi16, ColorMode::trueColor};
    for (ColorMode mode : modes) {
        screen = console::Screen{};
        ModelTerminal model(80, 25);
        terminal::startRenderer(renderer, mode, 80, 25);
        for (int round = 0; round < 60; ++round) {
            int changes = static_cast<int>(random() % 40);
            for (int i = 0; i < changes; ++i) {
                Cell& cell = screen.cells[random() % 25][random() % 80];
                cell.glyph = static_cast<uint8_t>(random() % 256);
                cell.attribute = static_cast<uint8_t>(random() % 256);
            }
            screen.cursorColumn = static_cast<int>(random() % 80);
            screen.cursorRow = static_cast<int>(random() % 25);
            screen.cursorShape = random() % 3 == 0 ? console::CursorShape::hidden : console::CursorShape::normal;
            if (round % 20 == 10) {
                model = ModelTerminal(80 + round, 25 + round / 4);
                terminal::setTerminalSize(renderer, model.columns, model.rows);
            }
            model.run(render(renderer, screen));
            expectShows(model, screen, mode);
        }
    }
}

}  // namespace
