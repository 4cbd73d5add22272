// UTF-8, one way and the other, for every piece that meets text from outside:
// typed keys, file names, names printed by the commands, the charts' labels.
#pragma once

#include <cstdint>
#include <string_view>

namespace utf8 {

struct Encoded {
    char bytes[4];
    uint8_t length;
};

// The bytes of one character; code must be a Unicode scalar value.
constexpr Encoded encode(char32_t code) {
    Encoded e{};
    if (code < 0x80) {
        e.bytes[0] = static_cast<char>(code);
        e.length = 1;
    } else if (code < 0x800) {
        e.bytes[0] = static_cast<char>(0xC0 | (code >> 6));
        e.bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
        e.length = 2;
    } else if (code < 0x10000) {
        e.bytes[0] = static_cast<char>(0xE0 | (code >> 12));
        e.bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        e.bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
        e.length = 3;
    } else {
        e.bytes[0] = static_cast<char>(0xF0 | (code >> 18));
        e.bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        e.bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        e.bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
        e.length = 4;
    }
    return e;
}

// Length of the sequence a lead byte starts, 1 to 4, or 0 for a byte that
// starts none (a continuation byte, C0, C1, F5 to FF).
int sequenceLength(uint8_t lead);

// The bits of the code point that a lead byte of a length-byte sequence holds.
char32_t leadBits(uint8_t lead, int length);

bool isContinuation(uint8_t byte);

// Whether code, decoded from length bytes, is a character: an overlong form,
// a surrogate (which UTF-8 never encodes) or a code point past U+10FFFF is not.
bool isCharacter(char32_t code, int length);

struct Decoded {
    char32_t code;
    int length;  // bytes taken; 0 where text does not start with a character
};

// The character at the start of text; a cut-short sequence is none.
Decoded decodeFirst(std::string_view text);

}  // namespace utf8
