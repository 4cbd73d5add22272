#include "platform/os/file_names.h"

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
        {"a\nb\rc\bd\ae", "a?b?c?d?e"},              // control characters on disk: no key types them
        {"esc\x1b" "x\x01\x7f", "esc?x??"},
        {"\xe2\x99\xa5.dat", "\x03.dat"},             // the heart is the glyph of byte 3
        {"\xe2\x97\x98\xe2\x80\xa2", "\x08\x07"},      // glyphs of bytes the console would act on
        {"\xe2\x8c\x82", "\x7f"},                    // the house of byte 127
    };
    for (const Case& c : cases) EXPECT_EQ(os::nameForScreen(c.utf8), c.screen) << c.utf8;
}

TEST(FileNamesTest, TypedNamesBackToUtf8) {
    EXPECT_EQ(os::nameFromScreen("caf\x82.dat"), "caf\xc3\xa9.dat");
    EXPECT_EQ(os::nameFromScreen("\xb0x"), "\xe2\x96\x91x");
    EXPECT_EQ(os::nameFromScreen("sub/PUMP 1.dat"), "sub/PUMP 1.dat");
    // A typed glyph below 32 or at 127 is its character, never a control byte.
    EXPECT_EQ(os::nameFromScreen("esc\x1b"), "esc\xe2\x86\x90");
    EXPECT_EQ(os::nameFromScreen("\x03.dat"), "\xe2\x99\xa5.dat");
    EXPECT_EQ(os::nameFromScreen("\x15\x14\x7f"), "\xc2\xa7\xc2\xb6\xe2\x8c\x82");
    EXPECT_EQ(os::nameFromScreen("\xff"), "\xc2\xa0");
}

TEST(FileNamesTest, EveryShownCharacterTypesBackToTheSameName) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string typed(1, static_cast<char>(byte));
        const std::string name = os::nameFromScreen(typed.c_str());
        EXPECT_EQ(os::nameForScreen(name.c_str()), typed) << byte;
    }
}

}  // namespace
