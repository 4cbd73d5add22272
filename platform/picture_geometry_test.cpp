#include "platform/picture_geometry.h"

#include <gtest/gtest.h>

namespace {

using terminal::TerminalTraits;

TEST(PictureGeometry, SizeFromTheBestSourceAndNeverDownToTheLastRow) {
    TerminalTraits none;
    TerminalTraits cells;
    cells.cellPixelWidth = 9;
    cells.cellPixelHeight = 18;
    TerminalTraits window;
    window.windowPixelWidth = 1000;
    window.windowPixelHeight = 600;
    struct Case {
        const char* what;
        int columns, rows, ioctlWidth, ioctlHeight;
        const TerminalTraits& replies;
        int width, height, column, row;
    };
    const Case cases[] = {
        {"nothing known", 80, 25, 0, 0, none, 640, 480, 0, 0},
        {"window pixel fields, 80 x 25: 24 rows", 80, 25, 640, 400, cells, 640, 384, 0, 0},
        {"window pixel fields, larger terminal", 100, 30, 1000, 600, none, 800, 500, 10, 2},
        {"cell size reply", 100, 27, 0, 0, cells, 720, 450, 10, 1},
        {"text area reply", 100, 40, 0, 0, window, 800, 375, 10, 7},
        {"a terminal too small for the screen", 60, 20, 600, 400, none, 600, 380, 0, 0},
        {"absurd pixel fields are capped", 80, 30, 80 * 1000, 30 * 1000, none, 4096, 4096, 0, 2},
    };
    for (const Case& c : cases) {
        terminal::PictureGeometry g = terminal::pictureGeometryFor(c.columns, c.rows, c.ioctlWidth, c.ioctlHeight, c.replies);
        EXPECT_EQ(g.pixelWidth, c.width) << c.what;
        EXPECT_EQ(g.pixelHeight, c.height) << c.what;
        EXPECT_EQ(g.column, c.column) << c.what;
        EXPECT_EQ(g.row, c.row) << c.what;
    }
}

}  // namespace
