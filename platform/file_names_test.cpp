#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileNamesTest, NamesForTheScreen) {
    struct Case { const char* utf8; std::string screen; };
    const Case cases[] = {
        {"PUMP1.DAT", "PUMP1.DAT"},
        {"caf\xc3\xa9.dat", "caf\x82.dat"},          // é is byte 130
        {"\xe2\x96\x91x", "\xb0x"},                  // light shade
        {"\xe6\xb0\xb4.dat", "?.dat"},               // no glyph in the code page
        {"\xf0\x9f\x92\xa7", "?"},                   // outside the basic plane
        {"bad\xff\xfe.dat", "bad??.dat"},            // not UTF-8 at all
        {"cut\xc3", "cut?"},                         // a sequence the name ends inside
        {"over\xc0\xaf", "over??"},                  // an overlong form
        {"a\nb\rc\bd\ae", "a?b?c?d?e"},              // bytes the console acts on
        {"\xe2\x97\x98", "?"},                       // the glyph of byte 8
        {"esc\x1b" "x", "esc\x1bx"},                 // shown as its picture, never sent
    };
    for (const Case& c : cases) EXPECT_EQ(files::nameForScreen(c.utf8), c.screen) << c.utf8;
}

TEST(FileNamesTest, TypedNamesBackToUtf8) {
    EXPECT_EQ(files::nameFromScreen("caf\x82.dat"), "caf\xc3\xa9.dat");
    EXPECT_EQ(files::nameFromScreen("\xb0x"), "\xe2\x96\x91x");
    EXPECT_EQ(files::nameFromScreen("sub/PUMP 1.dat"), "sub/PUMP 1.dat");
    EXPECT_EQ(files::nameFromScreen("esc\x1b"), "esc\x1b");
    EXPECT_EQ(files::nameFromScreen("\xff"), "\xc2\xa0");
}

TEST(FileNamesTest, EveryShownCharacterTypesBackToTheSameName) {
    for (int byte = 128; byte < 256; ++byte) {
        const std::string typed(1, static_cast<char>(byte));
        const std::string name = files::nameFromScreen(typed.c_str());
        EXPECT_EQ(files::nameForScreen(name.c_str()), typed) << byte;
    }
}

}  // namespace
