#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string glyphText(uint8_t byte) {
    const cp437::Utf8Glyph& g = cp437::glyphOf(byte);
    return std::string(g.bytes, g.length);
}

// Decodes one UTF-8 character that must fill the whole text; -1 otherwise.
long decodeSingle(const std::string& text) {
    if (text.empty()) return -1;
    unsigned char lead = static_cast<unsigned char>(text[0]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || static_cast<int>(text.size()) != extra + 1) return -1;
    static const long leadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
    static const long smallest[] = {0, 0x80, 0x800, 0x10000};
    long value = lead & leadMask[extra];
    for (int i = 1; i <= extra; ++i) {
        unsigned char next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return -1;
        value = (value << 6) | (next & 0x3F);
    }
    return value < smallest[extra] ? -1 : value;
}

TEST(Cp437, RepresentativeGlyphs) {
    struct Case {
        int byte;
        const char* text;
    };
    const Case cases[] = {
        {201, "╔"}, {187, "╗"}, {200, "╚"}, {188, "╝"}, {205, "═"}, {186, "║"},
        {0, " "},   {32, " "},  {65, "A"},  {1, "☺"},   {2, "☻"},   {3, "♥"},
        {15, "☼"},  {31, "▼"},  {127, "⌂"}, {128, "Ç"}, {176, "░"}, {177, "▒"},
        {178, "▓"}, {179, "│"}, {196, "─"}, {219, "█"}, {224, "α"}, {225, "ß"},
        {227, "π"}, {230, "µ"}, {248, "°"}, {254, "■"}, {255, "\u00A0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyphText(static_cast<uint8_t>(c.byte)), c.text) << "byte " << c.byte;
    }
}

TEST(Cp437, EveryGlyphIsOneCharacterAndOnlyByteZeroRepeatsAnother) {
    std::set<long> seen;
    for (int byte = 1; byte < 256; ++byte) {
        long codePoint = decodeSingle(glyphText(static_cast<uint8_t>(byte)));
        ASSERT_GE(codePoint, 0x20) << "byte " << byte << " is no single printable character";
        EXPECT_EQ(codePoint, static_cast<long>(cp437::codePointOf(static_cast<uint8_t>(byte))));
        EXPECT_TRUE(seen.insert(codePoint).second) << "byte " << byte << " repeats a glyph";
    }
    EXPECT_EQ(glyphText(0), glyphText(' '));
}

TEST(Cp437, TypedCharactersMapBackToTheirByte) {
    for (int byte = 1; byte < 256; ++byte) {
        EXPECT_EQ(cp437::byteForCodePoint(cp437::codePointOf(static_cast<uint8_t>(byte))), byte);
    }
    EXPECT_EQ(cp437::byteForCodePoint(U' '), 32);
    EXPECT_EQ(cp437::byteForCodePoint(U'\t'), 9);
    EXPECT_EQ(cp437::byteForCodePoint(U'€'), cp437::noByte);
    EXPECT_EQ(cp437::byteForCodePoint(U'ł'), cp437::noByte);
    EXPECT_EQ(cp437::byteForCodePoint(U'😀'), cp437::noByte);
}

}  // namespace
