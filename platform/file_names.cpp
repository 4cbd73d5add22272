#include "platform/file_names.h"

#include <cstdint>

#include "platform/cp437.h"

namespace files {

namespace {

constexpr char unshowable = '?';

// A control character in a name on disk: no key types it, so it is shown as
// "?" rather than as the glyph of its byte, which types back as that glyph.
bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that starts none.
int sequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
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
        const int byte = isControl(c) ? terminal::noByte : terminal::byteForCodePoint(c);
        out += byte == terminal::noByte ? unshowable : static_cast<char>(byte);
    }
    return out;
}

std::string nameFromScreen(const char* typedName) {
    std::string out;
    for (const auto* p = reinterpret_cast<const uint8_t*>(typedName); *p != 0; ++p) {
        // A glyph below 32 or at 127 is the character it shows, never the
        // control byte: typing a heart names a file with a heart.
        if (*p >= 0x20 && *p < 0x7F) {
            out += static_cast<char>(*p);
        } else {
            const terminal::Utf8Glyph& glyph = terminal::glyphOf(*p);
            out.append(glyph.bytes, glyph.length);
        }
    }
    return out;
}

}  // namespace files
