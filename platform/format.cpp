#include "platform/format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace console {

namespace {

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

enum class Conversion { none, signedInteger, unsignedInteger, character, text, real, percent };

Conversion conversionOf(char c) {
    switch (c) {
    case 'd': case 'i': return Conversion::signedInteger;
    case 'u': case 'o': case 'x': case 'X': return Conversion::unsignedInteger;
    case 'c': return Conversion::character;
    case 's': return Conversion::text;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': return Conversion::real;
    case '%': return Conversion::percent;
    default: return Conversion::none;
    }
}

long long asInteger(const FormatArg& arg) {
    switch (arg.kind) {
    case FormatArg::Kind::integer: return arg.integer;
    case FormatArg::Kind::real:
        // Out-of-range conversions are undefined; clamp instead.
        if (!(std::fabs(arg.real) < 9.2e18)) return 0;
        return static_cast<long long>(arg.real);
    default: return 0;
    }
}

double asReal(const FormatArg& arg) {
    switch (arg.kind) {
    case FormatArg::Kind::integer: return static_cast<double>(arg.integer);
    case FormatArg::Kind::real: return arg.real;
    default: return 0.0;
    }
}

const char* asText(const FormatArg& arg) {
    return arg.kind == FormatArg::Kind::text && arg.text != nullptr ? arg.text : "";
}

// Appends with the same cut-off rule as snprintf: out is always terminated.
struct Output {
    char* out;
    std::size_t size;
    std::size_t length = 0;

    void put(const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count && length + 1 < size; ++i) out[length++] = bytes[i];
        out[length] = '\0';
    }
    void putFormatted(const char* pattern, auto value) {
        char piece[formatBufferSize];
        int n = std::snprintf(piece, sizeof piece, pattern, value);
        if (n > 0) put(piece, static_cast<std::size_t>(n) < sizeof piece ? static_cast<std::size_t>(n) : sizeof piece - 1);
    }
};

}  // namespace

std::size_t formatText(char* out, std::size_t size, const char* format,
                       const FormatArg* args, std::size_t argCount) {
    if (size == 0) return 0;
    Output output{out, size};
    out[0] = '\0';
    std::size_t nextArg = 0;
    const FormatArg missing;
    auto takeArg = [&]() -> const FormatArg& { return nextArg < argCount ? args[nextArg++] : missing; };

    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            const char* run = p;
            while (*p != '\0' && *p != '%') ++p;
            output.put(run, static_cast<std::size_t>(p - run));
            continue;
        }
        // Parse "%[flags][width][.precision][length]conversion".
        const char* q = p + 1;
        while (isFlag(*q)) ++q;
        while (isDigit(*q)) ++q;
        if (*q == '.') {
            ++q;
            while (isDigit(*q)) ++q;
        }
        const char* lengthStart = q;
        while (*q == 'h' || *q == 'l' || *q == 'L') ++q;
        Conversion conversion = conversionOf(*q);
        if (conversion == Conversion::none || (conversion == Conversion::percent && q != p + 1)) {
            // Not a conversion: the "%" stands as written and the rest is text.
            output.put("%", 1);
            ++p;
            continue;
        }
        if (conversion == Conversion::percent) {
            output.put("%", 1);
            p = q + 1;
            continue;
        }
        // Rebuild the conversion without length modifiers and with the
        // modifier our argument type needs.
        char pattern[64];
        std::size_t head = static_cast<std::size_t>(lengthStart - p);
        if (head + 4 > sizeof pattern) {  // an absurd width or precision
            output.put("%", 1);
            ++p;
            continue;
        }
        std::memcpy(pattern, p, head);
        std::size_t n = head;
        const FormatArg& arg = takeArg();
        switch (conversion) {
        case Conversion::signedInteger:
        case Conversion::unsignedInteger:
            pattern[n++] = 'l';
            pattern[n++] = 'l';
            pattern[n++] = *q;
            pattern[n] = '\0';
            if (conversion == Conversion::signedInteger) output.putFormatted(pattern, asInteger(arg));
            else output.putFormatted(pattern, static_cast<unsigned long long>(asInteger(arg)));
            break;
        case Conversion::character:
            pattern[n++] = 'c';
            pattern[n] = '\0';
            output.putFormatted(pattern, static_cast<int>(static_cast<unsigned char>(asInteger(arg))));
            break;
        case Conversion::text:
            pattern[n++] = 's';
            pattern[n] = '\0';
            output.putFormatted(pattern, asText(arg));
            break;
        case Conversion::real:
            pattern[n++] = *q;
            pattern[n] = '\0';
            output.putFormatted(pattern, asReal(arg));
            break;
        default:
            break;
        }
        p = q + 1;
    }
    return output.length;
}

}  // namespace console
