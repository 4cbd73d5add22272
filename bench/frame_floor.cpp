#include "bench/frame_floor.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "platform/text/cp437.h"

namespace floorbench {
namespace {

constexpr int columns = console::screenColumns;
constexpr int rows = console::screenRows;
constexpr int infinite = std::numeric_limits<int>::max() / 4;

// Attributes as the terminal holds them: text colour -1 (default) to 15,
// background -1 to 7, blink.
constexpr int foregrounds = 17;
constexpr int backgrounds = 9;
constexpr int attributeStates = foregrounds * backgrounds * 2;

struct Attribute {
    int foreground, background;
    bool blink;
};

int indexOf(Attribute a) { return ((a.foreground + 1) * backgrounds + (a.background + 1)) * 2 + (a.blink ? 1 : 0); }

Attribute attributeAt(int index) {
    return {index / 2 / backgrounds - 1, index / 2 % backgrounds - 1, index % 2 == 1};
}

int digits(int n) {
    int d = 1;
    while (n >= 10) n /= 10, ++d;
    return d;
}

// CSI with one count that is left out when it is 1.
int csi(int n) { return n == 1 ? 3 : 3 + digits(n); }

// SGR from one state to another: the differences alone, or a reset and
// whatever is not the default.
int sgrCost(Attribute from, Attribute to) {
    if (from.foreground == to.foreground && from.background == to.background && from.blink == to.blink) return 0;
    int parameters = 0, length = 0;
    if (from.foreground != to.foreground) ++parameters, length += 2;
    if (from.background != to.background) ++parameters, length += 2;
    if (from.blink != to.blink) ++parameters, length += to.blink ? 1 : 2;
    const int delta = 3 + length + parameters - 1;
    int resetParameters = 1, resetLength = 1;
    if (to.foreground >= 0) ++resetParameters, resetLength += 2;
    if (to.background >= 0) ++resetParameters, resetLength += 2;
    if (to.blink) ++resetParameters, resetLength += 1;
    const int reset = 3 + resetLength + resetParameters - 1;
    return std::min(delta, reset);
}

int cursorPosition(int column, int row) {
    int cost = 3;
    if (row != 0 || column != 0) cost += digits(row + 1);
    if (column != 0) cost += 1 + digits(column + 1);
    return cost;
}

// Along the row from column c (-1: not known) to column y.
int horizontal(int c, int y) {
    int best = y == 0 ? 1 : csi(y + 1);  // carriage return, or CHA
    if (c < 0 || c == y) return c == y ? 0 : best;
    if (y > c) best = std::min(best, csi(y - c));
    if (y < c) best = std::min({best, c - y, csi(c - y)});
    return best;
}

int move(int c, int r, int y, int r2) {
    if (c == y && r == r2) return 0;
    int best = cursorPosition(y, r2);
    if (r < 0) return best;
    int vertical = 0;
    if (r2 != r) vertical = std::min(csi(r2 > r ? r2 - r : r - r2), csi(r2 + 1));
    best = std::min(best, vertical + horizontal(c, y));
    if (r2 > r) best = std::min(best, 1 + (r2 - r) + (y == 0 ? 0 : csi(y)));
    return best;
}

bool blank(uint8_t glyph) { return glyph == 0 || glyph == ' ' || glyph == 0xFF; }

bool sameToTheEye(const console::Cell& a, const console::Cell& b) {
    if (console::backgroundOf(a.attribute) != console::backgroundOf(b.attribute)) return false;
    if (blank(a.glyph) || blank(b.glyph)) return blank(a.glyph) && blank(b.glyph);
    return a.glyph == b.glyph && a.attribute == b.attribute;
}

using Costs = std::vector<int>;  // [column * attributeStates + attribute]

int at(int column, int attribute) { return column * attributeStates + attribute; }

void lower(int& slot, int value) { slot = std::min(slot, value); }

// The cheapest drawing of the dirty cells of one row from the entry costs
// (cursor at a column of this row); the result is by the cursor's column
// when the row is done.
Costs drawRow(const console::Cell* cells, const bool* dirty, const Costs& entry) {
    Costs cost = entry;
    Costs done(columns * attributeStates, infinite);
    int nextDirty[columns + 1];
    nextDirty[columns] = columns;
    for (int x = columns - 1; x >= 0; --x) nextDirty[x] = dirty[x] ? x : nextDirty[x + 1];
    for (int x = 0; x < columns; ++x) {
        for (int a = 0; a < attributeStates; ++a) {
            const int here = cost[at(x, a)];
            if (here >= infinite) continue;
            const Attribute attribute = attributeAt(a);
            const console::Cell& cell = cells[x];
            const int background = console::backgroundOf(cell.attribute);
            if (nextDirty[x] == columns) lower(done[at(x, a)], here);
            // Write the cell, dirty or not: it is drawn as it should be.
            auto wrote = [&](int b, int extra) {
                const int total = here + sgrCost(attribute, attributeAt(b)) + extra;
                if (x + 1 < columns) lower(cost[at(x + 1, b)], total);
                else lower(done[at(x, b)], total);  // no wrap: the cursor stays in the last column
            };
            if (blank(cell.glyph)) {
                for (int f = -1; f < 16; ++f) {
                    for (int k = 0; k < 2; ++k) wrote(indexOf({f, background, k == 1}), 1);
                }
            } else {
                wrote(indexOf({console::textColorOf(cell.attribute), background, console::blinks(cell.attribute)}),
                      cp437::glyphOf(cell.glyph).length);
            }
            // Step over clean cells.
            for (int y = x + 1; y <= nextDirty[x] && y < columns; ++y) {
                lower(cost[at(y, a)], here + std::min(csi(y - x), csi(y + 1)));
            }
            // Erase blanks of the current background, then step on; or the rest of the line.
            int run = 0;
            while (x + run < columns && blank(cells[x + run].glyph) &&
                   console::backgroundOf(cells[x + run].attribute) == attribute.background) {
                ++run;
            }
            for (int n = 1; n <= run; ++n) {
                const int y = nextDirty[x + n];
                if (y == columns) lower(done[at(x, a)], here + csi(n));
                else lower(cost[at(y, a)], here + csi(n) + std::min(csi(y - x), csi(y + 1)));
            }
            if (x + run == columns) lower(done[at(x, a)], here + 3);
        }
    }
    return done;
}

std::size_t drawAll(const console::Screen& shown, bool contentKnown, const console::Screen& next,
                    const TerminalState& state, int prefix, Attribute start) {
    Costs current(columns * attributeStates, infinite);  // by cursor column, on row currentRow
    int currentRow = state.row;
    const int startColumn = state.column;
    int bestStart = infinite;
    bool anyRow = false;
    for (int row = 0; row < rows; ++row) {
        bool dirty[columns];
        bool any = false;
        for (int x = 0; x < columns; ++x) {
            dirty[x] = !contentKnown || !sameToTheEye(shown.cells[row][x], next.cells[row][x]);
            any = any || dirty[x];
        }
        if (!any) continue;
        int first = 0;
        while (!dirty[first]) ++first;
        Costs entry(columns * attributeStates, infinite);
        for (int y = 0; y <= first; ++y) {
            if (!anyRow) {
                lower(entry[at(y, indexOf(start))], prefix + move(startColumn, currentRow, y, row));
                continue;
            }
            for (int c = 0; c < columns; ++c) {
                const int step = move(c, currentRow, y, row);
                for (int a = 0; a < attributeStates; ++a) {
                    if (current[at(c, a)] < infinite) lower(entry[at(y, a)], current[at(c, a)] + step);
                }
            }
        }
        current = drawRow(next.cells[row], dirty, entry);
        currentRow = row;
        anyRow = true;
    }
    const bool shownCursor = next.cursorShape != console::CursorShape::hidden;
    int visibility = 0;
    if (!state.cursorStateKnown || state.cursorShown != shownCursor) visibility = 6;  // CSI ? 25 h or l
    if (!state.cursorStateKnown && shownCursor) visibility += 5;                     // CSI 4 SP q
    if (!anyRow) {
        bestStart = prefix + visibility + (shownCursor ? move(startColumn, currentRow, next.cursorColumn, next.cursorRow) : 0);
        return static_cast<std::size_t>(bestStart);
    }
    int best = infinite;
    for (int c = 0; c < columns; ++c) {
        for (int a = 0; a < attributeStates; ++a) {
            if (current[at(c, a)] >= infinite) continue;
            const int end = shownCursor ? move(c, currentRow, next.cursorColumn, next.cursorRow) : 0;
            best = std::min(best, current[at(c, a)] + end);
        }
    }
    return static_cast<std::size_t>(best + visibility);
}

}  // namespace

std::size_t floorBytes(const console::Screen& shown, bool contentKnown, const console::Screen& next,
                       const TerminalState& state) {
    std::size_t best = std::numeric_limits<std::size_t>::max();
    if (contentKnown && state.attributesKnown) {
        best = drawAll(shown, true, next, state, 0, {state.foreground, state.background, state.blink});
    }
    // A clear in any background: "CSI 0 ; 4x m CSI 2 J", every cell then a blank of it.
    for (int background = 0; background < 8; ++background) {
        console::Screen cleared;
        for (auto& row : cleared.cells) {
            for (console::Cell& cell : row) cell = console::Cell{' ', console::makeAttribute(7, background)};
        }
        const std::size_t bytes = drawAll(cleared, true, next, state, 11, {-1, background, false});
        best = std::min(best, bytes);
    }
    return best;
}

}  // namespace floorbench
