#include "tests/harness/model_terminal.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace harness {
namespace {

constexpr int trueColorTag = 1000000000;

bool blankGlyph(char32_t c) { return c == U' ' || c == 0xA0; }

void appendUtf8(std::string& out, char32_t c) {
    const utf8::Encoded e = utf8::encode(c);
    out.append(e.bytes, e.length);
}

int expectedColour(terminal::ColorMode mode, int color, bool background) {
    if (mode == terminal::ColorMode::trueColor) return trueColorTag + static_cast<int>(colors::vgaRgb(color));
    return background ? terminal::ansiBackground(color) : terminal::ansiForeground(color);
}

}  // namespace

char32_t lineDrawingGlyph(char byte) {
    switch (byte) {
    case '`': return U'◆';
    case 'a': return U'▒';
    case 'f': return U'°';
    case 'g': return U'±';
    case 'j': return U'┘';
    case 'k': return U'┐';
    case 'l': return U'┌';
    case 'm': return U'└';
    case 'n': return U'┼';
    case 'q': return U'─';
    case 't': return U'├';
    case 'u': return U'┤';
    case 'v': return U'┴';
    case 'w': return U'┬';
    case 'x': return U'│';
    case 'y': return U'≤';
    case 'z': return U'≥';
    case '{': return U'π';
    case '|': return U'≠';
    case '}': return U'£';
    case '~': return U'·';
    default: return static_cast<unsigned char>(byte);
    }
}

ModelTerminal::ModelTerminal(int c, int r, bool ascii)
    : columns(c), rows(r), asciiOnly(ascii), glyphs(c * r, U'?'), foregrounds(c * r, -2), backgrounds(c * r, -2),
      blinking(c * r, false) {}

void ModelTerminal::erase(int from, int to) {
    for (int i = from; i < to; ++i) {
        glyphs[i] = U' ';
        foregrounds[i] = -1;
        backgrounds[i] = background;  // erased in the current background
        blinking[i] = false;
    }
}

void ModelTerminal::sgr(const std::vector<int>& p) {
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
            (v == 38 ? foreground : background) = trueColorTag + rgb;
            i += 4;
        } else {
            ADD_FAILURE() << "unexpected SGR " << v;
        }
    }
}

void ModelTerminal::put(char32_t c) {
    if (column >= columns || row >= rows) {
        ADD_FAILURE() << "text outside the terminal";
        return;
    }
    int i = index(column, row);
    glyphs[i] = c;
    foregrounds[i] = foreground;
    backgrounds[i] = background;
    blinking[i] = blink;
    lastGraphic = c;
    if (column < columns - 1) ++column;  // no automatic wrap
}

void ModelTerminal::run(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b) {
            ASSERT_LT(i + 1, bytes.size());
            if (bytes[i + 1] == '(') {
                ASSERT_LT(i + 2, bytes.size());
                ASSERT_TRUE(bytes[i + 2] == '0' || bytes[i + 2] == 'B') << "character set " << bytes[i + 2];
                lineDrawing = bytes[i + 2] == '0';
                i += 3;
                continue;
            }
            ASSERT_EQ(bytes[i + 1], '[');
            i += 2;
            std::string params;
            while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x40) params += bytes[i++];
            ASSERT_LT(i, bytes.size());
            char final = bytes[i++];
            csi(params, final);
        } else if (b == '\a') {
            ++i;
        } else if (b == '\r') {
            column = 0;
            ++i;
        } else if (b == '\n') {
            // A line feed at the bottom would scroll: the renderer never needs one.
            ASSERT_LT(row, rows - 1) << "line feed on the last row";
            ++row;
            ++i;
        } else if (b == '\b') {
            if (column > 0) --column;
            ++i;
        } else if (b < 0x20 || b == 0x7f) {
            ADD_FAILURE() << "unexpected control " << static_cast<int>(b);
            ++i;
        } else if (asciiOnly) {
            ASSERT_LT(b, 0x80) << "a byte above ASCII at " << i;
            put(lineDrawing ? lineDrawingGlyph(static_cast<char>(b)) : b);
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

void ModelTerminal::csi(const std::string& params, char final) {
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
    const int n = p.empty() || p[0] == 0 ? 1 : p[0];
    auto clampColumn = [&] { column = column < 0 ? 0 : column >= columns ? columns - 1 : column; };
    auto clampRow = [&] { row = row < 0 ? 0 : row >= rows ? rows - 1 : row; };
    switch (final) {
    case 'H':
        row = (p.size() > 0 && p[0] > 0 ? p[0] : 1) - 1;
        column = (p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1;
        clampColumn();
        clampRow();
        break;
    case 'A': row -= n, clampRow(); break;
    case 'B': row += n, clampRow(); break;
    case 'C': column += n, clampColumn(); break;
    case 'D': column -= n, clampColumn(); break;
    case 'G': column = n - 1, clampColumn(); break;
    case 'd': row = n - 1, clampRow(); break;
    case 'J': ASSERT_EQ(p, std::vector<int>{2}); erase(0, columns * rows); break;
    case 'K':
        ASSERT_TRUE(p.empty() || p[0] == 0);
        erase(index(column, row), index(0, row) + columns);
        break;
    case 'X': erase(index(column, row), index(column, row) + std::min(n, columns - column)); break;
    case 'b':
        ASSERT_NE(lastGraphic, 0u) << "repeat without a character before it";
        for (int k = 0; k < n; ++k) put(lastGraphic);
        break;
    case 'm': sgr(p.empty() ? std::vector<int>{0} : p); break;
    default: ADD_FAILURE() << "unexpected CSI " << params << final;
    }
}

std::string ModelTerminal::rowText(int r) const {
    std::string text;
    for (int c = 0; c < columns; ++c) appendUtf8(text, glyphs[index(c, r)]);
    return text;
}

void expectShows(const ModelTerminal& model, const console::Screen& screen, terminal::ColorMode mode, bool blinks) {
    terminal::Placement at = terminal::placementFor(model.columns, model.rows);
    int wrong = 0;
    for (int row = 0; row < console::screenRows; ++row) {
        for (int column = 0; column < console::screenColumns; ++column) {
            const console::Cell& cell = screen.cells[row][column];
            const int i = model.index(at.column + column, at.row + row);
            char32_t want = cp437::codePointOf(cell.glyph);
            if (model.asciiOnly) {
                const cp437::NarrowGlyph narrow = cp437::narrowGlyphOf(cell.glyph);
                want = narrow.lineDrawing ? lineDrawingGlyph(narrow.byte) : static_cast<unsigned char>(narrow.byte);
            }
            const bool blank = blankGlyph(want);
            bool same = model.backgrounds[i] == expectedColour(mode, console::backgroundOf(cell.attribute), true);
            if (blank) {
                same = same && blankGlyph(model.glyphs[i]);
            } else {
                same = same && model.glyphs[i] == want &&
                       model.foregrounds[i] == expectedColour(mode, console::textColorOf(cell.attribute), false) &&
                       (!blinks || model.blinking[i] == console::blinks(cell.attribute));
            }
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

}  // namespace harness
