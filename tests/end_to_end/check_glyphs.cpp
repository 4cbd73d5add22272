// Compares a text in a photograph of the screen with the font's own
// bitmaps: every lit pixel of each glyph in the text's colour and, where a
// colour under it is given, every other pixel of its cells in that one. The
// tests in real terminals call it at the places the layout puts a figure.
//
//   meridun_check_glyphs SHOT.ppm FONT FACTOR JUSTIFY X Y TEXT_RGB UNDER_RGB|- TEXT
//
// FONT is 6x8, 8x8 or 12x12; JUSTIFY is cc (centred both ways), lc (left,
// centred vertically) or lt (left, top), as the graphs place their texts; X
// and Y are the anchor on the screen. Exits 0 when every pixel agrees.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/fonts.h"

namespace {

struct Photo {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

bool readPhoto(const char* path, Photo& photo) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    int maxValue = 0;
    const bool header = std::fscanf(file, "P6 %d %d %d", &photo.width, &photo.height, &maxValue) == 3 &&
                        maxValue == 255 && std::fgetc(file) != EOF;
    if (header) {
        photo.rgb.resize(static_cast<std::size_t>(photo.width) * static_cast<std::size_t>(photo.height) * 3);
    }
    const bool whole = header && std::fread(photo.rgb.data(), 1, photo.rgb.size(), file) == photo.rgb.size();
    std::fclose(file);
    return whole;
}

// Within a rounding of the sixel palette, which gives colours in percent.
bool sameColour(const Photo& photo, int x, int y, unsigned long rgb) {
    if (x < 0 || y < 0 || x >= photo.width || y >= photo.height) return false;
    const unsigned char* p = &photo.rgb[(static_cast<std::size_t>(y) * photo.width + x) * 3];
    const int want[3] = {static_cast<int>(rgb >> 16 & 255), static_cast<int>(rgb >> 8 & 255), static_cast<int>(rgb & 255)};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(p[i] - want[i]) > 3) return false;
    }
    return true;
}

const graphics::Font* fontNamed(const std::string& name) {
    if (name == "6x8") return &graphics::font6x8;
    if (name == "8x8") return &graphics::font8x8;
    if (name == "12x12") return &graphics::font12x12;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 10) {
        std::fprintf(stderr, "usage: %s SHOT.ppm FONT FACTOR JUSTIFY X Y TEXT_RGB UNDER_RGB|- TEXT\n", argv[0]);
        return 2;
    }
    Photo photo;
    const graphics::Font* font = fontNamed(argv[2]);
    const int factor = std::atoi(argv[3]);
    const std::string justify = argv[4];
    if (!readPhoto(argv[1], photo) || font == nullptr || factor < 1) {
        std::fprintf(stderr, "cannot read %s, or no font %s at %s\n", argv[1], argv[2], argv[3]);
        return 2;
    }
    const unsigned long textColour = std::strtoul(argv[7], nullptr, 16);
    const bool underGiven = std::strcmp(argv[8], "-") != 0;
    const unsigned long under = underGiven ? std::strtoul(argv[8], nullptr, 16) : 0;
    const std::string text = argv[9];
    const int cellWidth = font->width * factor;
    const int cellHeight = font->height * factor;
    int left = std::atoi(argv[5]);
    int top = std::atoi(argv[6]);
    if (justify == "cc") left -= static_cast<int>(text.size()) * cellWidth / 2;
    if (justify == "cc" || justify == "lc") top -= cellHeight / 2;

    for (std::size_t i = 0; i < text.size(); ++i) {
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                const bool lit = graphics::glyphPixel(*font, static_cast<unsigned char>(text[i]), x / factor, y / factor);
                const int px = left + static_cast<int>(i) * cellWidth + x;
                const int py = top + y;
                if (lit ? !sameColour(photo, px, py, textColour) : (underGiven && !sameColour(photo, px, py, under))) {
                    std::printf("\"%s\" (%s x %d) at (%d, %d): the pixel of '%c' at (%d, %d) is %s\n", text.c_str(),
                                argv[2], factor, left, top, text[i], px, py, lit ? "not lit" : "lit");
                    return 1;
                }
            }
        }
    }
    return 0;
}
