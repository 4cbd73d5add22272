#include "shell/printable_name.h"

#include <cstdint>

namespace meridun {

namespace {

void appendOctal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// BEL to CR have letters of their own, as in C.
void appendControl(std::string& out, unsigned char byte) {
    if (byte >= '\a' && byte <= '\r') {
        static constexpr char letters[] = "abtnvfr";
        out += '\\';
        out += letters[byte - '\a'];
        return;
    }
    appendOctal(out, byte);
}

// Length of the well-formed UTF-8 sequence at the start of text that encodes
// a printable character, or 0: overlong forms, surrogates, code points past
// U+10FFFF and the C1 controls all count as no character.
std::size_t printableSequence(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    if (code <= 0x9F) return 0;  // C1 controls: a terminal may act on them
    return length;
}

}  // namespace

std::string printableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte == '\\') {
            out += "\\\\";
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            appendControl(out, byte);
            ++i;
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
        } else if (const std::size_t length = printableSequence(name.substr(i)); length > 0) {
            out.append(name.substr(i, length));
            i += length;
        } else {
            appendOctal(out, byte);
            ++i;
        }
    }
    return out;
}

int printedWidth(std::string_view printable) {
    int width = 0;
    for (const char c : printable) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

}  // namespace meridun
