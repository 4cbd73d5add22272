// The fuzz targets' checkers checked: what they accept and what they refuse,
// on bytes written out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/support/png_decoder.h"
#include "fuzz/support/sixel_decoder.h"
#include "platform/graphics/png_encode.h"
#include "tests/support/model_terminal.h"

namespace {

using terminal_model::ModelColor;
using terminal_model::ModelTerminal;

// A row in ASCII: "." never drawn, "#" any other character.
std::string asciiRow(const ModelTerminal& m, int row) {
    std::string text;
    for (int c = 0; c < m.columns; ++c) {
        const char32_t g = m.at(c, row).glyph;
        text += g == 0 ? '.' : g < 0x80 ? static_cast<char>(g) : '#';
    }
    return text;
}

TEST(ModelTerminalTest, PlaysMovesErasesColoursAndText) {
    ModelTerminal m;
    terminal_model::resetModel(m, 6, 3, true);
    std::string fault;
    const std::string frame = "\x1b[?7l\x1b[44m\x1b[2J\x1b[2;3H\x1b[91mab\x1b[3Cc\xe2\x99\xa5\x1b[Hx\x1b[2b";
    ASSERT_TRUE(terminal_model::replay(m, frame.data(), frame.size(), fault)) << fault;
    EXPECT_EQ(asciiRow(m, 0), "xxx   ");
    EXPECT_EQ(asciiRow(m, 1), "  ab #");  // c, then the heart over it at the last column
    EXPECT_EQ(m.at(2, 1).foreground, (ModelColor{ModelColor::Kind::palette, 9}));
    EXPECT_EQ(m.at(2, 1).background, (ModelColor{ModelColor::Kind::palette, 4}));
    EXPECT_EQ(m.at(0, 2).foreground, ModelColor{});  // erased: the default text colour
    EXPECT_EQ(m.at(0, 2).background, (ModelColor{ModelColor::Kind::palette, 4}));
    const std::string more = "\x1b[0;38;2;1;2;3;5mz\x1b[?25l";
    ASSERT_TRUE(terminal_model::replay(m, more.data(), more.size(), fault)) << fault;
    EXPECT_EQ(m.at(3, 0).foreground, (ModelColor{ModelColor::Kind::rgb, 0x010203}));
    EXPECT_TRUE(m.at(3, 0).blink);
    EXPECT_FALSE(m.cursorShown);
}

// Carriage return, line feed (down, the column kept) and backspace.
TEST(ModelTerminalTest, PlaysTheOneByteMoves) {
    ModelTerminal m;
    terminal_model::resetModel(m, 6, 3, true);
    std::string fault;
    const std::string frame = "\x1b[?7l\x1b[2Jabc\rx\n\ny\b\bz";
    ASSERT_TRUE(terminal_model::replay(m, frame.data(), frame.size(), fault)) << fault;
    EXPECT_EQ(asciiRow(m, 0), "xbc   ");
    EXPECT_EQ(asciiRow(m, 2), "zy    ");
}

TEST(ModelTerminalTest, RefusesWhatNoFrameShouldHold) {
    struct Case {
        std::string bytes;
        const char* fault;
    };
    const Case cases[] = {
        {"a\x01" "b", "a control byte outside any sequence: 1"},
        {"\x1b[3H\n", "a line feed on the last row"},
        {"\x1b[12", "a control sequence cut off at the end of the write"},
        {"\x1b", "an escape at the end of the write"},
        {"\x1b]0;title\x1b\\", "an operating system command that is no palette question"},
        {"\x1b]0;title\x07", "a control byte inside a command string"},
        {"\x1bP0q", "an escape sequence of an unexpected kind"},
        {"\xc2\x9b", "a C1 control as text"},
        {"\xc0\x80", "a byte that starts no UTF-8 character"},
        {"\xe2\x99", "a UTF-8 character cut short"},
        {"\x1b[1m", "a rendition the screen never needs: 1"},
        {"\x1b[?1049l", "the main screen back in the middle of the program"},
        {"\x1b[4h", "an unknown control sequence ending in h"},
        {"\x1b[3;3Hab", "text past the bottom right corner scrolls the screen"},
        {"\x1b_Gi=1\x1b", "an escape inside a command string"},
        {"\x1b[1J", "an erase of the display other than the whole"},
        {"\x1b[2K", "an erase of the line other than to its end"},
        {"\x1b(A", "a character set other than ASCII and the DEC special graphics"},
    };
    for (const Case& c : cases) {
        ModelTerminal m;
        terminal_model::resetModel(m, 3, 3, true);
        std::string fault;
        EXPECT_FALSE(terminal_model::replay(m, c.bytes.data(), c.bytes.size(), fault)) << c.fault;
        EXPECT_EQ(fault, c.fault);
    }
}

// In ASCII mode the DEC special graphics draw the lines, and a byte above
// 127 is refused.
TEST(ModelTerminalTest, PlaysLineDrawingInAsciiModeAndRefusesEightBitText) {
    ModelTerminal m(4, 1, true);
    std::string fault;
    const std::string frame = "\x1b(0lqk\x1b(Bx";
    ASSERT_TRUE(terminal_model::replay(m, frame.data(), frame.size(), fault)) << fault;
    EXPECT_EQ(terminal_model::rowText(m, 0), "┌─┐x");
    const std::string eightBit = "\xe2\x94\x80";
    EXPECT_FALSE(terminal_model::replay(m, eightBit.data(), eightBit.size(), fault));
    EXPECT_EQ(fault, "a byte above ASCII in ASCII mode");
}

// What the model shows against the screen: each kind of difference named,
// the first cell or the cursor where it lies.
TEST(ModelTerminalTest, NamesWhereItDoesNotShowTheScreen) {
    console::Screen screen;
    screen.cells[0][0] = console::Cell{'A', console::makeAttribute(15, 1)};
    screen.cursorShape = console::CursorShape::hidden;
    // Everything blank on black as the start, then the cell as the case writes it.
    const std::string blankScreen = "\x1b[?25l\x1b[0;40m\x1b[2J";
    struct Case {
        std::string bytes;
        std::string first;  // the first difference, empty for none
    };
    const Case cases[] = {
        {"\x1b[H\x1b[97;44mA", ""},
        {"\x1b[H\x1b[97;44mB", "another character at 0,0"},
        {"\x1b[H\x1b[97;41mA", "another background at 0,0"},
        {"\x1b[H\x1b[37;44mA", "another foreground at 0,0"},
        {"\x1b[H\x1b[97;44;5mA", "other blinking at 0,0"},
        {"\x1b[H\x1b[97;44mA\x1b[?25h", "the cursor is shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ModelTerminal m(80, 25);
        std::string fault;
        const std::string frame = blankScreen + c.bytes;
        ASSERT_TRUE(terminal_model::replay(m, frame.data(), frame.size(), fault)) << fault;
        const std::vector<std::string> found = terminal_model::differences(m, screen, terminal::ColorMode::ansi16);
        EXPECT_EQ(found.empty() ? "" : found.front(), c.first);
    }
    // A terminal larger than the screen: the surround must be blank, and a
    // cell never drawn is no blank.
    ModelTerminal wide(82, 25);
    std::string fault;
    const std::string frame = "\x1b[?25l\x1b[H\x1b[0;40m \x1b[97;44mA";
    ASSERT_TRUE(terminal_model::replay(wide, frame.data(), frame.size(), fault)) << fault;
    const std::vector<std::string> found = terminal_model::differences(wide, screen, terminal::ColorMode::ansi16);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), "a cell never drawn at 1,0");
}

TEST(SixelDecoderTest, DecodesBandsRepeatsAndCarriageReturns) {
    // Two colours over two bands of a 5 x 8 picture: white on top, then a
    // red run of four and a green pixel laid over the same band from its start.
    const std::string sixel =
        "\x1bP;1q\"1;1;5;8#0;2;100;100;100#1;2;67;0;0#2;2;0;67;0#0!5~-#1!4B$????#2@\x1b\\";
    graphics::Framebuffer picture;
    std::string fault;
    ASSERT_TRUE(fuzz_support::decodeSixel(sixel, picture, fault)) << fault;
    ASSERT_EQ(picture.width, 5);
    ASSERT_EQ(picture.height, 8);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 6; ++y) EXPECT_EQ(picture.pixels[y * 5 + x], 15) << x << "," << y;
    }
    // B is rows 0 and 1 of the band, @ row 0 only.
    EXPECT_EQ(picture.pixels[6 * 5 + 0], 4);
    EXPECT_EQ(picture.pixels[7 * 5 + 3], 4);
    EXPECT_EQ(picture.pixels[6 * 5 + 4], 2);
    EXPECT_EQ(picture.pixels[7 * 5 + 4], fuzz_support::noColor);
}

TEST(SixelDecoderTest, RefusesWhatATerminalWouldDrawOtherwise) {
    struct Case {
        std::string body;  // after the introducer and a 2 x 6 raster with white in register 0
        const char* fault;
    };
    const Case cases[] = {
        {"~~~\x1b\\", "a sixel right of the raster"},
        {"~-~\x1b\\", "a sixel below the raster"},
        {"#3~\x1b\\", "a colour register selected before it was defined"},
        {"#1;2;50;50;50#1~\x1b\\", "a colour that is none of the text colours"},
        {"#1;1;0;50;100\x1b\\", "a colour defined other than in RGB percent"},
        {"~~", "no string terminator"},
        {"~\r~\x1b\\", "a byte that is no part of sixel data: 13"},
        {"~\x1b\\~", "an escape that is not the end"},
        {"\"1;1;2;6\x1b\\", "raster attributes given twice"},
    };
    for (const Case& c : cases) {
        graphics::Framebuffer picture;
        std::string fault;
        EXPECT_FALSE(fuzz_support::decodeSixel("\x1bP;1q\"1;1;2;6#0;2;100;100;100#0" + c.body, picture, fault))
            << c.fault;
        EXPECT_EQ(fault, c.fault);
    }
}

TEST(PngDecoderTest, GivesBackTheTextColoursAndRefusesWhatIsNoPng) {
    const graphics::Framebuffer picture{3, 2, {0, 7, 15, 9, 6, 1}};
    graphics::Framebuffer decoded;
    std::string fault;
    ASSERT_TRUE(fuzz_support::decodePng(graphics::encodePng(picture), decoded, fault)) << fault;
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.height, 2);
    EXPECT_EQ(decoded.pixels, picture.pixels);
    EXPECT_FALSE(fuzz_support::decodePng("GIF89a", decoded, fault));
    EXPECT_NE(fault.find("libpng refuses"), std::string::npos) << fault;
}

}  // namespace
