#include "platform/console/console.h"

#include <gtest/gtest.h>

#include "tests/harness/screen_dump.h"

namespace {

using console::CursorShape;
using console::makeAttribute;
using harness::attributeAt;
using harness::glyphAt;
using harness::rowText;

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { console::reset(); }
    static std::pair<int, int> absoluteCursor() {
        const console::Screen& s = console::current().screen;
        return {s.cursorColumn + 1, s.cursorRow + 1};
    }
};

TEST_F(ConsoleTest, RegionsThatDoNotFitAreIgnored) {
    struct Case { int left, top, right, bottom; };
    const Case ignored[] = {{0, 1, 80, 25}, {1, 0, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26}, {10, 5, 9, 5}, {10, 5, 10, 4}};
    console::setRegion(5, 6, 30, 10);
    for (const Case& c : ignored) {
        console::setRegion(c.left, c.top, c.right, c.bottom);
        const console::Region& r = console::current().region;
        EXPECT_EQ(r.left, 5);
        EXPECT_EQ(r.top, 6);
        EXPECT_EQ(r.right, 30);
        EXPECT_EQ(r.bottom, 10);
    }
    console::setRegion(10, 5, 10, 5);  // a single cell is a region
    EXPECT_EQ(absoluteCursor(), std::make_pair(10, 5));
}

TEST_F(ConsoleTest, PositionsAreRelativeToTheRegionAndOutsideOnesIgnored) {
    console::setRegion(11, 4, 20, 8);
    console::moveCursor(3, 2);
    EXPECT_EQ(absoluteCursor(), std::make_pair(13, 5));
    EXPECT_EQ(console::cursorColumn(), 3);
    EXPECT_EQ(console::cursorRow(), 2);
    for (auto [column, row] : {std::pair{0, 1}, {1, 0}, {11, 1}, {1, 6}}) {
        console::moveCursor(column, row);
        EXPECT_EQ(absoluteCursor(), std::make_pair(13, 5)) << column << "," << row;
    }
}

TEST_F(ConsoleTest, TextWrapsAtTheRegionEdgeAndTheRegionScrolls) {
    console::writeText("outside");  // row 1, must not move when the region scrolls
    console::setRegion(11, 4, 15, 5);
    console::writeText("abcdefgh");
    EXPECT_EQ(rowText(4).substr(10, 5), "abcde");
    EXPECT_EQ(rowText(5).substr(10, 5), "fgh  ");
    console::writeText("ijKLM");  // fills row 5 to its end: the region scrolls
    EXPECT_EQ(rowText(4).substr(10, 5), "fghij");
    EXPECT_EQ(rowText(5).substr(10, 5), "KLM  ");
    EXPECT_EQ(rowText(4).substr(9, 1) + rowText(4).substr(15, 1), "  ");
    EXPECT_EQ(rowText(1).substr(0, 7), "outside");
    EXPECT_EQ(absoluteCursor(), std::make_pair(14, 5));
}

TEST_F(ConsoleTest, WritingTheBottomRightCellScrollsTheWholeScreen) {
    console::moveCursor(1, 24);
    console::writeText("x");
    console::moveCursor(80, 25);
    console::writeText("y");
    EXPECT_EQ(glyphAt(1, 23), 'x');
    EXPECT_EQ(glyphAt(80, 24), 'y');
    EXPECT_EQ(glyphAt(80, 25), ' ');
    EXPECT_EQ(absoluteCursor(), std::make_pair(1, 25));
}

TEST_F(ConsoleTest, ControlCharactersMoveTheCursorOrRing) {
    console::setRegion(5, 3, 40, 10);
    console::writeText("ab\ncd\n\rEF");
    EXPECT_EQ(rowText(3).substr(4, 4), "ab  ");
    EXPECT_EQ(rowText(4).substr(4, 6), "  cd  ");
    EXPECT_EQ(rowText(5).substr(4, 4), "EF  ");
    console::writeText("\b\b\bX\a\a");  // backspace stops at the left edge
    EXPECT_EQ(rowText(5).substr(4, 4), "XF  ");
    EXPECT_EQ(console::current().screen.pendingBells, 2);
    const char glyphs[] = {1, 9, 11, 12, 27, 127, static_cast<char>(205), 0};
    console::writeText(glyphs);
    EXPECT_EQ(glyphAt(6, 5), 1);
    EXPECT_EQ(glyphAt(7, 5), 9);
    EXPECT_EQ(glyphAt(10, 5), 27);
    EXPECT_EQ(glyphAt(12, 5), 205);
}

TEST_F(ConsoleTest, LineFeedAtTheBottomScrollsTheRegion) {
    console::setRegion(1, 20, 80, 21);
    console::writeText("one\n\rtwo\n\rthree");
    EXPECT_EQ(rowText(20).substr(0, 5), "two  ");
    EXPECT_EQ(rowText(21).substr(0, 5), "three");
}

TEST_F(ConsoleTest, ClearingUsesTheCurrentColoursAndKeepsOutsideCells) {
    console::writeText("keep");
    console::setBackground(1);
    console::setTextColor(14);
    console::setRegion(2, 2, 79, 23);
    console::moveCursor(5, 5);
    console::clearRegion();
    EXPECT_EQ(absoluteCursor(), std::make_pair(2, 2));
    EXPECT_EQ(attributeAt(2, 2), makeAttribute(14, 1));
    EXPECT_EQ(attributeAt(79, 23), makeAttribute(14, 1));
    EXPECT_EQ(attributeAt(80, 23), console::plainAttribute);
    EXPECT_EQ(rowText(1).substr(0, 4), "keep");

    console::setRegion(1, 1, 80, 25);
    console::moveCursor(3, 1);
    console::setBackground(4);
    console::clearToEndOfLine();
    EXPECT_EQ(rowText(1).substr(0, 4), "ke  ");
    EXPECT_EQ(attributeAt(80, 1), makeAttribute(14, 4));
    EXPECT_EQ(attributeAt(80, 2), console::plainAttribute);
    EXPECT_EQ(absoluteCursor(), std::make_pair(3, 1));
}

TEST_F(ConsoleTest, ColoursTakeTheirBitsAndBlink) {
    console::setTextColor(15 + 128);
    console::setBackground(9);  // only three bits count
    console::writeText("A");
    EXPECT_EQ(attributeAt(1, 1), makeAttribute(15, 1, true));
    console::setTextColor(12);
    console::writeText("B");
    EXPECT_EQ(attributeAt(2, 1), makeAttribute(12, 1, false));
}

TEST_F(ConsoleTest, FormattedTextIsWrittenAtTheCursor) {
    console::moveCursor(10, 3);
    console::writeFormat("New accuracy is = %1.2e...", 0.0001);
    EXPECT_EQ(rowText(3).substr(9, 27), "New accuracy is = 1.00e-04.");
    console::setCursorShape(CursorShape::hidden);
    EXPECT_EQ(console::current().screen.cursorShape, CursorShape::hidden);
}

int runawayCalls = 0;

TEST_F(ConsoleTest, RunawayGuardCountsOperationsBetweenKeyReads) {
    runawayCalls = 0;
    console::Console& c = console::current();
    c.runawayLimit = 3;
    c.onRunaway = [] { ++runawayCalls; };
    console::moveCursor(1, 1);
    console::writeText("abc");
    console::setTextColor(2);
    EXPECT_EQ(runawayCalls, 0);
    console::clearToEndOfLine();
    EXPECT_EQ(runawayCalls, 1);
    console::readKey();  // no key source: a key read all the same
    console::setBackground(1);
    console::setCursorShape(CursorShape::hidden);
    EXPECT_EQ(runawayCalls, 1);
    EXPECT_EQ(c.operationsSinceKey, 2u);
}

}  // namespace

