#include "platform/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, EncodesEachLengthAtItsBounds) {
    struct Case {
        char32_t code;
        std::string bytes;
    };
    const Case cases[] = {
        {U'A', "A"},           {0x7F, "\x7F"},         {0x80, "\xC2\x80"},         {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"}, {0x2591, "\xE2\x96\x91"}, {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        const utf8::Encoded e = utf8::encode(c.code);
        EXPECT_EQ(std::string(e.bytes, e.length), c.bytes) << std::hex << static_cast<uint32_t>(c.code);
    }
}

TEST(Utf8, DecodesOnlyWellFormedCharacters) {
    struct Case {
        std::string text;
        char32_t code;
        int length;  // 0: no character
    };
    const Case cases[] = {
        {"A rest", U'A', 1},
        {"caf\xC3\xA9", U'c', 1},
        {"\xC3\xA9x", 0xE9, 2},
        {"\xE2\x96\x91", 0x2591, 3},
        {"\xF0\x9F\x92\xA7", 0x1F4A7, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"", 0, 0},
        {"\x80", 0, 0},              // a continuation byte alone
        {"\xC3", 0, 0},              // cut short
        {"\xE2\x96", 0, 0},          // cut short
        {"\xC3x", 0, 0},             // a continuation missing
        {"\xC0\xAF", 0, 0},          // overlong "/"
        {"\xE0\x80\xAF", 0, 0},      // overlong "/"
        {"\xF0\x80\x80\xAF", 0, 0},  // overlong "/"
        {"\xED\xA0\x80", 0, 0},      // high surrogate
        {"\xED\xBF\xBF", 0, 0},      // low surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
        {"\xFF", 0, 0},
    };
    for (const Case& c : cases) {
        const utf8::Decoded d = utf8::decodeFirst(c.text);
        EXPECT_EQ(d.length, c.length) << c.text;
        if (c.length > 0) {
            EXPECT_EQ(d.code, c.code) << c.text;
        }
    }
}

TEST(Utf8, TheLastCodePointBeforeAndFirstAfterTheSurrogatesAreCharacters) {
    EXPECT_EQ(utf8::decodeFirst("\xED\x9F\xBF").length, 3);  // U+D7FF
    EXPECT_EQ(utf8::decodeFirst("\xEE\x80\x80").length, 3);  // U+E000
}

}  // namespace
