// Pixel checks for the graph tests: a pixel's colour, a text at a place
// (from the font table, not from the drawing code) and the counts of a
// colour in a rectangle.
#pragma once

#include <cstring>
#include <string>

#include "engine/operating_point.h"
#include "platform/graphics/fonts.h"
#include "platform/graphics/framebuffer.h"
#include "tests/support/sample_curves.h"
#include "tests/support/worked_example.h"

namespace meridun::test {

// Start-up colours.
inline constexpr int background = 1, outline = 14, foreground = 10, messageColor = 15, graphColor = 2,
                     alarmColor = 12;

inline int pixelAt(const graphics::Framebuffer& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return -1;
    return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
}

// How a text is drawn: its font, each pixel of it this many pixels big.
struct TextLook {
    const graphics::Font* font = &graphics::font8x8;
    int factor = 1;
};

// Every lit pixel of the text's glyphs, with its top left corner at
// (left, top), is in the colour; with under given, every other pixel of
// the text's cells is in that colour.
inline ::testing::AssertionResult textAt(const graphics::Framebuffer& picture, const std::string& text, int left,
                                         int top, int color, int under = -1, TextLook look = {}) {
    const graphics::Font& font = *look.font;
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (int y = 0; y < font.height * look.factor; ++y) {
            for (int x = 0; x < font.width * look.factor; ++x) {
                const bool lit =
                    graphics::glyphPixel(font, static_cast<uint8_t>(text[i]), x / look.factor, y / look.factor);
                const int px = left + static_cast<int>(i) * font.width * look.factor + x;
                const int py = top + y;
                const int pixel = pixelAt(picture, px, py);
                if (lit ? pixel != color : (under >= 0 && pixel != under)) {
                    return ::testing::AssertionFailure() << "\"" << text << "\" at " << left << "," << top
                                                         << ": pixel " << px << "," << py << " is " << pixel;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The same for a text centred both ways on a point.
inline ::testing::AssertionResult centredTextAt(const graphics::Framebuffer& picture, const std::string& text,
                                                int x, int y, int color, int under = -1, TextLook look = {}) {
    const int width = static_cast<int>(text.size()) * look.font->width * look.factor;
    return textAt(picture, text, x - width / 2, y - look.font->height * look.factor / 2, color, under, look);
}

// How many pixels of a colour the rectangle holds, both corners included.
inline int countColor(const graphics::Framebuffer& picture, int color, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) count += pixelAt(picture, x, y) == color;
    }
    return count;
}

// The worked example, calculated.
inline WorkingSet workedCase() {
    WorkingSet ws = makeCase(workedExampleCurve, workedExampleWell);
    EXPECT_EQ(solveOperatingPoint(ws), CalcOutcome::solved);
    return ws;
}

}  // namespace meridun::test
