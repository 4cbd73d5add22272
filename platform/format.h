// printf-style formatting over a typed argument list, so that a format that
// does not match its arguments can never read the wrong thing from the stack.
#pragma once

#include <concepts>
#include <cstddef>

namespace console {

inline constexpr std::size_t formatBufferSize = 512;

struct FormatArg {
    enum class Kind { none, integer, real, text };
    Kind kind = Kind::none;
    long long integer = 0;
    double real = 0.0;
    const char* text = nullptr;

    FormatArg() = default;
    template <std::integral T>
    FormatArg(T value) : kind(Kind::integer), integer(static_cast<long long>(value)) {}
    template <std::floating_point T>
    FormatArg(T value) : kind(Kind::real), real(static_cast<double>(value)) {}
    FormatArg(const char* value) : kind(Kind::text), text(value) {}
    FormatArg(char* value) : kind(Kind::text), text(value) {}
};

// Formats into out (always terminated, cut to size - 1 bytes) and returns the
// length written. A "%" that starts no conversion is copied as it stands; an
// argument of the wrong kind is converted, a missing one counts as zero.
std::size_t formatText(char* out, std::size_t size, const char* format,
                       const FormatArg* args, std::size_t argCount);

// formatText with the arguments given as they are.
template <typename... Args>
std::size_t formatInto(char* out, std::size_t size, const char* format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return formatText(out, size, format, list, sizeof...(Args));
}

}  // namespace console
