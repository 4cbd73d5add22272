#include "platform/file_names.h"

#include <cstdint>

#include "platform/cp437.h"

namespace files {

namespace {

constexpr char unshowable = '?';

bool consoleActsOn(int byte) { return byte == '\a' || byte == '\b' || byte == '\n' || byte == '\r'; }

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that starts none.
int sequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Every glyph of the code page lies in the basic plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string nameForScreen(const char* utf8Name) {
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    std::string out;
    const auto* p = reinterpret_cast<const uint8_t*>(utf8Name);
    while (*p != 0) {
        const int length = sequenceLength(*p);
        char32_t c = length == 1 ? *p : (*p & (0x7F >> length));
        int taken = 1;
        bool valid = length > 0;
        for (; valid && taken < length; ++taken) {
            if ((p[taken] & 0xC0) != 0x80) valid = false;
            else c = (c << 6) | (p[taken] & 0x3F);
        }
        if (valid && (c < smallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) valid = false;
        if (!valid) {
            // One bad byte shows as one "?"; resynchronise on the next byte.
            out += unshowable;
            ++p;
            continue;
        }
        p += length;
        const int byte = terminal::byteForCodePoint(c);
        out += byte == terminal::noByte || consoleActsOn(byte) ? unshowable : static_cast<char>(byte);
    }
    return out;
}

std::string nameFromScreen(const char* typedName) {
    std::string out;
    for (const auto* p = reinterpret_cast<const uint8_t*>(typedName); *p != 0; ++p) {
        if (*p < 0x80) out += static_cast<char>(*p);
        else appendUtf8(out, terminal::codePointOf(*p));
    }
    return out;
}

}  // namespace files
