#include "platform/os/file_names.h"

#include <cstdint>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace os {

namespace {

constexpr char unshowable = '?';

// A control character in a name on disk: no key types it, so it is shown as
// "?" rather than as the glyph of its byte, which types back as that glyph.
bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string nameForScreen(const char* utf8Name) {
    std::string out;
    std::string_view rest(utf8Name);
    while (!rest.empty()) {
        const utf8::Decoded d = utf8::decodeFirst(rest);
        if (d.length == 0) {
            // One bad byte shows as one "?"; resynchronise on the next byte.
            out += unshowable;
            rest.remove_prefix(1);
            continue;
        }
        rest.remove_prefix(static_cast<std::size_t>(d.length));
        const int byte = isControl(d.code) ? cp437::noByte : cp437::byteForCodePoint(d.code);
        out += byte == cp437::noByte ? unshowable : static_cast<char>(byte);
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
            const cp437::Utf8Glyph& glyph = cp437::glyphOf(*p);
            out.append(glyph.bytes, glyph.length);
        }
    }
    return out;
}

}  // namespace os
