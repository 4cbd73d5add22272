#include "platform/sixel.h"

#include <cstdint>
#include <cstring>

#include "platform/renderer.h"

namespace graphics {
namespace {

constexpr int colorCount = 16;
constexpr int bandRows = 6;
constexpr char sixelOffset = 63;  // '?' is the sixel with no pixel set
constexpr int shortestRepeat = 4;  // "!3x" is no shorter than "xxx"

// Aspect ratio 1:1, and pixels left at 0 keep what is under them: every
// pixel is painted by its own colour anyway.
constexpr char introducer[] = "\x1bP0;1;0q";
// xterm ignores the 8-bit string terminator, so end with ESC backslash.
constexpr char terminator[] = "\x1b\\";

// Writes into a buffer sized for the worst case beforehand, so the inner
// loops carry no capacity checks.
struct Writer {
    char* at;
    void put(char c) { *at++ = c; }
    void put(const char* text) {
        std::size_t length = std::strlen(text);
        std::memcpy(at, text, length);
        at += length;
    }
    void number(int value) {
        char digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count > 0) *at++ = digits[--count];
    }
    void run(char sixel, int length) {
        if (length >= shortestRepeat) {
            put('!');
            number(length);
            put(sixel);
        } else {
            while (length-- > 0) put(sixel);
        }
    }
};

// Component in percent, rounded, as the palette definition wants it.
int percentOf(uint32_t component) { return static_cast<int>((component * 100 + 127) / 255); }

void definePalette(Writer& w, const bool (&used)[colorCount]) {
    for (int color = 0; color < colorCount; ++color) {
        if (!used[color]) continue;
        uint32_t rgb = terminal::vgaRgb(color);
        w.put('#');
        w.number(color);
        w.put(";2;");
        w.number(percentOf(rgb >> 16));
        w.put(';');
        w.number(percentOf((rgb >> 8) & 0xFF));
        w.put(';');
        w.number(percentOf(rgb & 0xFF));
    }
}

// One colour's row of sixels in a band; empty sixels at its end are left out.
void writeColorRow(Writer& w, const uint8_t* bits, int width) {
    int end = width;
    while (end > 0 && bits[end - 1] == 0) --end;
    int x = 0;
    while (x < end) {
        uint8_t value = bits[x];
        int runEnd = x + 1;
        while (runEnd < end && bits[runEnd] == value) ++runEnd;
        w.run(static_cast<char>(sixelOffset + value), runEnd - x);
        x = runEnd;
    }
}

// Every byte of a band: each colour selects itself and writes one sixel a
// column, and a carriage return ("$") precedes all but the first.
std::size_t worstCaseBytes(const Framebuffer& p) {
    std::size_t bands = static_cast<std::size_t>((p.height + bandRows - 1) / bandRows);
    std::size_t perColor = static_cast<std::size_t>(p.width) + 5;
    return 64 + colorCount * 20 + bands * (colorCount * perColor + 1);
}

}  // namespace

void appendSixel(const Framebuffer& picture, std::string& out) {
    const int width = picture.width > 0 ? picture.width : 0;
    const int height = picture.height > 0 ? picture.height : 0;
    const std::size_t start = out.size();
    out.resize(start + worstCaseBytes(picture));
    Writer w{out.data() + start};

    w.put(introducer);
    w.put("\"1;1;");
    w.number(width);
    w.put(';');
    w.number(height);

    bool used[colorCount] = {};
    const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < pixelCount; ++i) used[picture.pixels[i] & (colorCount - 1)] = true;
    definePalette(w, used);

    // bits[c][x]: the rows of the band where column x has colour c.
    std::string bitsStore(static_cast<std::size_t>(colorCount) * static_cast<std::size_t>(width), '\0');
    uint8_t* bits = reinterpret_cast<uint8_t*>(bitsStore.data());
    int current = -1;
    for (int top = 0; top < height; top += bandRows) {
        const int rows = height - top < bandRows ? height - top : bandRows;
        bool inBand[colorCount] = {};
        for (int r = 0; r < rows; ++r) {
            const uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(top + r) * width;
            const uint8_t bit = static_cast<uint8_t>(1u << r);
            for (int x = 0; x < width; ++x) {
                const int color = row[x] & (colorCount - 1);
                bits[color * width + x] |= bit;
                inBand[color] = true;
            }
        }
        if (top > 0) w.put('-');
        // The colour already selected goes first, so it is not named again.
        bool first = true;
        auto emit = [&](int color) {
            if (!first) w.put('$');
            first = false;
            if (color != current) {
                w.put('#');
                w.number(color);
                current = color;
            }
            uint8_t* row = bits + color * width;
            writeColorRow(w, row, width);
            std::memset(row, 0, static_cast<std::size_t>(width));
        };
        if (current >= 0 && inBand[current]) emit(current);
        const int already = first ? -1 : current;
        for (int color = 0; color < colorCount; ++color) {
            if (inBand[color] && color != already) emit(color);
        }
    }
    w.put(terminator);
    out.resize(static_cast<std::size_t>(w.at - out.data()));
}

}  // namespace graphics
