#include "platform/text/utf8.h"

namespace utf8 {

int sequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

char32_t leadBits(uint8_t lead, int length) { return length == 1 ? lead : lead & (0x7Fu >> length); }

bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

bool isCharacter(char32_t code, int length) {
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length < 1 || length > 4 || code < smallest[length]) return false;
    return code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

Decoded decodeFirst(std::string_view text) {
    if (text.empty()) return {0, 0};
    const auto lead = static_cast<uint8_t>(text[0]);
    const int length = sequenceLength(lead);
    if (length == 0 || text.size() < static_cast<std::size_t>(length)) return {0, 0};
    char32_t code = leadBits(lead, length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[static_cast<std::size_t>(i)]);
        if (!isContinuation(next)) return {0, 0};
        code = (code << 6) | (next & 0x3Fu);
    }
    if (!isCharacter(code, length)) return {0, 0};
    return {code, length};
}

}  // namespace utf8
