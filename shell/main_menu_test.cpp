#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "platform/console/console.h"
#include "tests/harness/screen_dump.h"
#include "tests/harness/scripted_keys.h"

namespace {

using console::makeAttribute;

const std::string titleScreen =
    "╔══════════════════════════════════════════════════════════════════════════════╗\n"
    "║           ╔══════════════════════════════════════════════════════╗           ║\n"
    "║           ║                     MERIDUN                          ║           ║\n"
    "║           ║                                                      ║           ║\n"
    "║           ║  This program allows one to determine the best pump  ║           ║\n"
    "║           ║  to use in a water well taking into account various  ║           ║\n"
    "║           ║  well, system and pump operational characteristics.  ║           ║\n"
    "║           ║                                                      ║           ║\n"
    "║           ║                                                      ║           ║\n"
    "║           ║                                                      ║           ║\n"
    "║           ║                                                      ║           ║\n"
    "║           ╚══════════════════════════════════════════════════════╝           ║\n"
    "║                                                                              ║\n"
    "║                  1.  File operations and data entry                          ║\n"
    "║                                                                              ║\n"
    "║                  2.  Evaluation and results                                  ║\n"
    "║                                                                              ║\n"
    "║                  3.  Change parameters                                       ║\n"
    "║                                                                              ║\n"
    "║                  4.  Quit program                                            ║\n"
    "║                                                                              ║\n"
    "║                                                                              ║\n"
    "║                                                                              ║\n"
    "╚══════════════════════════════════════════════════════════════════════════════╝\n"
    "Enter a selection...                                                            \n";

// Y yellow outline, W white messages, G light green labels, all on blue.
const std::string titleColours =
    "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY\n"
    "Y           YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY           Y\n"
    "Y           Y                     WWWWWWW                          Y           Y\n"
    "Y           Y                                                      Y           Y\n"
    "Y           Y  WWWW WWWWWWW WWWWWW WWW WW WWWWWWWWW WWW WWWW WWWW  Y           Y\n"
    "Y           Y  WW WWW WW W WWWWW WWWW WWWWWW WWWW WWWWWWW WWWWWWW  Y           Y\n"
    "Y           Y  WWWWW WWWWWW WWW WWWW WWWWWWWWWWW WWWWWWWWWWWWWWWW  Y           Y\n"
    "Y           Y                                                      Y           Y\n"
    "Y           Y                                                      Y           Y\n"
    "Y           Y                                                      Y           Y\n"
    "Y           Y                                                      Y           Y\n"
    "Y           YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY           Y\n"
    "Y                                                                              Y\n"
    "Y                  YY  YGGG GGGGGGGGGG GGG GGGG GGGGG                          Y\n"
    "Y                                                                              Y\n"
    "Y                  YY  YGGGGGGGGG GGG GGGGGGG                                  Y\n"
    "Y                                                                              Y\n"
    "Y                  YY  YGGGGG GGGGGGGGGG                                       Y\n"
    "Y                                                                              Y\n"
    "Y                  YY  YGGG GGGGGGG                                            Y\n"
    "Y                                                                              Y\n"
    "Y                                                                              Y\n"
    "Y                                                                              Y\n"
    "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY\n"
    "YYYYY Y YYYYYYYYYYYY                                                            \n";

std::string colours() {
    return harness::colourMap({{'Y', makeAttribute(14, 1)}, {'W', makeAttribute(15, 1)}, {'G', makeAttribute(10, 1)}});
}

// The screen just before the first key, with a mark written inside the
// frame, where a redraw of the main menu wipes it, and one at column 79,
// which the main menu leaves alone.
struct Marked {
    std::string text;
    std::string colours;
};

std::function<void()> markTheScreen(Marked& marked) {
    return [&marked] {
        console::moveCursor(40, 22);
        console::writeText("mark");
        console::moveCursor(79, 13);
        console::writeText("#");
        marked = {harness::screenText(), colours()};
    };
}

class MainMenuTest : public ::testing::Test {
protected:
    harness::ConsoleUnderTest console_;
    meridun::WorkingSet ws_;
    int16_t status_ = -1;

    // Runs the program; true when it ended by itself within the script.
    bool run() {
        return console_.run([&] { status_ = meridun::runProgram(ws_); });
    }
};

TEST_F(MainMenuTest, StartsWithTheTitleScreenInTheStartUpColours) {
    EXPECT_FALSE(run());
    EXPECT_EQ(harness::screenText(), titleScreen) << harness::dumpScreen();
    EXPECT_EQ(colours(), titleColours) << harness::dumpScreen();
    const console::Screen& s = console::current().screen;
    EXPECT_EQ(s.cursorShape, console::CursorShape::hidden);
    EXPECT_EQ(s.cursorColumn, 0);
    EXPECT_EQ(s.cursorRow, 0);
    const console::Region& r = console::current().region;
    EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}), (std::array{1, 1, 80, 25}));
    EXPECT_EQ(console::current().attribute, makeAttribute(10, 1));
    EXPECT_EQ(ws_.wellData.specificCapacity, 666.0);
}

TEST_F(MainMenuTest, KeysChooseItemsByDigitLetterOrSecondCode) {
    struct Case { int code; int16_t item; };
    const Case cases[] = {
        {'1', 1}, {'F', 1}, {'f', 1}, {'2', 2}, {'E', 2}, {'e', 2}, {'3', 3}, {'C', 3}, {'c', 3},
        {'4', 4}, {'Q', 4}, {'q', 4}, {'x', 0}, {'5', 0}, {0, 0},   {13, 0}, {27, 0},
        {harness::pc::f9, 3},  // F9's second code is that of "C"
        {harness::pc::pageDown, 4},  // Page Down's is that of "Q"
        {harness::pc::up, 0}, {harness::pc::f1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(meridun::mainMenuChoice(c.code), c.item) << "code " << c.code;
}

TEST_F(MainMenuTest, AKeyThatChoosesNothingChangesNothing) {
    Marked marked;
    console_.keys.then(markTheScreen(marked)).type("x").extended(harness::pc::up).type("z");
    EXPECT_FALSE(run());
    EXPECT_EQ(harness::textAt(40, 22, 4), "mark");
    EXPECT_EQ(harness::screenText(), marked.text);
    EXPECT_EQ(colours(), marked.colours);
}

TEST_F(MainMenuTest, QuitKeysEndWithAPlainScreenAndStatusOne) {
    struct QuitKey { bool extended; int code; };
    for (QuitKey key : {QuitKey{false, '4'}, {false, 'q'}, {false, 'Q'}, {true, harness::pc::pageDown}}) {
        console_.keys.type("x");
        if (key.extended) console_.keys.extended(key.code);
        else console_.keys.code(key.code);
        ASSERT_TRUE(run()) << "key " << key.code;
        EXPECT_EQ(status_, 1);
        EXPECT_TRUE(console_.keys.empty());
        std::string blank;
        for (int row = 0; row < 25; ++row) blank += std::string(80, ' ') + "\n";
        EXPECT_EQ(harness::screenText(), blank);
        EXPECT_EQ(harness::attributeAt(1, 1), console::plainAttribute);
        EXPECT_EQ(harness::attributeAt(80, 25), console::plainAttribute);
        const console::Screen& s = console::current().screen;
        EXPECT_EQ(s.cursorShape, console::CursorShape::normal);
        EXPECT_EQ(s.cursorColumn + s.cursorRow, 0);
    }
}

// Each sub-menu is left with its "Main menu" item (hot letter M); the main
// menu then draws itself again over the inner area, but not column 79.
// Every sub-menu clears the inner area up to column 79, marks included, and
// the main menu drawn again over it is the title screen exactly.
TEST_F(MainMenuTest, TheSubMenuItemsRedrawTheMainMenu) {
    struct SubMenuKey { bool extended; int code; };
    for (SubMenuKey key : {SubMenuKey{false, '1'}, {false, 'F'}, {false, 'e'}, {false, '2'}, {false, 'C'},
                           {true, harness::pc::f9}}) {
        Marked marked;
        console_.keys.then(markTheScreen(marked));
        if (key.extended) console_.keys.extended(key.code);
        else console_.keys.code(key.code);
        console_.keys.type("m");
        EXPECT_FALSE(run());
        EXPECT_EQ(harness::screenText(), titleScreen) << "key " << key.code;
        EXPECT_EQ(colours(), titleColours) << "key " << key.code;
    }
}

}  // namespace
