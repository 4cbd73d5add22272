#include "fuzz/support/sixel_decoder.h"

#include <cstdlib>
#include <vector>

namespace fuzz_support {

namespace {

constexpr int registerCount = 256;
constexpr int bandRows = 6;
constexpr int largestSide = 16384;
constexpr int largestNumber = 1 << 20;
// A component in whole percent is within 1.3 of its 8-bit value.
constexpr int componentTolerance = 2;

constexpr uint32_t vgaColors[16] = {
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
};

struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
    bool more() const { return at < bytes.size(); }
    char peek() const { return at < bytes.size() ? bytes[at] : '\0'; }
    bool digit() const { return peek() >= '0' && peek() <= '9'; }
    int number() {
        int value = 0;
        while (digit()) {
            value = value * 10 + (bytes[at++] - '0');
            if (value > largestNumber) value = largestNumber;
        }
        return value;
    }
    // Numbers separated by semicolons, an empty one as 0.
    std::vector<int> numbers() {
        std::vector<int> list{number()};
        while (peek() == ';') {
            ++at;
            list.push_back(number());
        }
        return list;
    }
};

int scaled(int percent) { return (percent * 255 + 50) / 100; }

struct Decoder {
    graphics::Framebuffer& picture;
    std::string& fault;
    int colorOf[registerCount];
    int current = -1;
    int x = 0;
    int band = 0;
    bool sized = false;

    bool paint(int sixel, int count) {
        if (current < 0) return refuse("a sixel before any colour was selected");
        const int bits = sixel - '?';
        if (x + count > picture.width) return refuse("a sixel right of the raster");
        for (int row = 0; row < bandRows; ++row) {
            if ((bits & (1 << row)) == 0) continue;
            const int y = band * bandRows + row;
            if (y >= picture.height) return refuse("a sixel below the raster");
            for (int k = 0; k < count; ++k) {
                picture.pixels[static_cast<std::size_t>(y) * picture.width + x + k] = static_cast<uint8_t>(colorOf[current]);
            }
        }
        x += count;
        return true;
    }

    bool color(Reader& in) {
        const std::vector<int> p = in.numbers();
        if (p[0] >= registerCount) return refuse("a colour register past 255");
        if (p.size() == 1) {
            if (colorOf[p[0]] < 0) return refuse("a colour register selected before it was defined");
            current = p[0];
            return true;
        }
        if (p.size() != 5 || p[1] != 2) return refuse("a colour defined other than in RGB percent");
        if (p[2] > 100 || p[3] > 100 || p[4] > 100) return refuse("a colour component past 100 percent");
        const int textColor = textColorOfPercent(p[2], p[3], p[4]);
        if (textColor < 0) return refuse("a colour that is none of the text colours");
        colorOf[p[0]] = textColor;
        return true;
    }

    bool raster(Reader& in) {
        if (sized) return refuse("raster attributes given twice");
        const std::vector<int> p = in.numbers();
        if (p.size() != 4) return refuse("raster attributes without four values");
        if (p[0] != 1 || p[1] != 1) return refuse("pixels that are not square");
        if (p[2] > largestSide || p[3] > largestSide) return refuse("a raster too large to be meant");
        picture = graphics::Framebuffer{p[2], p[3],
                                        std::vector<uint8_t>(static_cast<std::size_t>(p[2]) * p[3], noColor)};
        sized = true;
        return true;
    }

    bool body(Reader& in) {
        while (in.more()) {
            const char c = in.bytes[in.at++];
            if (c == '\x1b') {
                if (in.peek() != '\\' || in.at + 1 != in.bytes.size()) return refuse("an escape that is not the end");
                return true;
            }
            if (c == '"') {
                if (!raster(in)) return false;
                continue;
            }
            if (!sized) return refuse("picture data before the raster's size");
            if (c == '#') {
                if (!color(in)) return false;
            } else if (c == '!') {
                const int count = in.number();
                const char sixel = in.peek();
                if (count == 0 || sixel < '?' || sixel > '~') return refuse("a repeat without its count or sixel");
                ++in.at;
                if (!paint(sixel, count)) return false;
            } else if (c >= '?' && c <= '~') {
                if (!paint(c, 1)) return false;
            } else if (c == '$') {
                x = 0;
            } else if (c == '-') {
                x = 0;
                ++band;
            } else {
                return refuse("a byte that is no part of sixel data: " + std::to_string(static_cast<unsigned char>(c)));
            }
        }
        return refuse("no string terminator");
    }

    bool refuse(const std::string& why) {
        fault = why;
        return false;
    }
};

}  // namespace

int textColorOfPercent(int red, int green, int blue) {
    for (int color = 0; color < 16; ++color) {
        const uint32_t rgb = vgaColors[color];
        if (std::abs(scaled(red) - static_cast<int>(rgb >> 16)) <= componentTolerance &&
            std::abs(scaled(green) - static_cast<int>((rgb >> 8) & 0xff)) <= componentTolerance &&
            std::abs(scaled(blue) - static_cast<int>(rgb & 0xff)) <= componentTolerance) {
            return color;
        }
    }
    return -1;
}

bool decodeSixel(const std::string& bytes, graphics::Framebuffer& picture, std::string& fault) {
    Reader in{bytes};
    if (bytes.compare(0, 2, "\x1bP") != 0) {
        fault = "no device control string";
        return false;
    }
    in.at = 2;
    in.numbers();
    if (in.peek() != 'q') {
        fault = "a device control string that is not sixel";
        return false;
    }
    ++in.at;
    Decoder decoder{picture, fault, {}};
    for (int& c : decoder.colorOf) c = -1;
    return decoder.body(in);
}

}  // namespace fuzz_support
