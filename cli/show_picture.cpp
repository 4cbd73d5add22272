#include "cli/show_picture.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/pixel_terminal.h"
#include "platform/renderer.h"
#include "platform/terminal.h"

namespace meridun {

namespace {

constexpr int textColours = 16;

int nearestTextColour(uint32_t rgb, const uint32_t (&palette)[textColours]) {
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int c = 0; c < textColours; ++c) {
        long distance = 0;
        for (int shift : {0, 8, 16}) {
            const long d = static_cast<long>((rgb >> shift) & 0xFF) - static_cast<long>((palette[c] >> shift) & 0xFF);
            distance += d * d;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

// The pixel terminals take the 16 colours of the text screen, so each pixel
// of the picture becomes the nearest of them.
graphics::Framebuffer inTextColours(const charts::Chart& chart, int width, int height) {
    uint32_t palette[textColours];
    for (int c = 0; c < textColours; ++c) palette[c] = terminal::vgaRgb(c);
    graphics::Framebuffer picture;
    picture.width = width;
    picture.height = height;
    const std::vector<unsigned> pixels = charts::renderChartPixels(chart, width, height);
    picture.pixels.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        picture.pixels[i] = static_cast<uint8_t>(nearestTextColour(pixels[i], palette));
    return picture;
}

}  // namespace

bool showChartInTerminal(const charts::Chart& chart) {
    if (terminal::open() != terminal::OpenStatus::ok) return false;
    const graphics::PixelTerminal* pixels = terminal::pictureOutput();
    int width = 0;
    int height = 0;
    const bool shown = pixels != nullptr && pixels->start(&width, &height);
    if (shown) {
        pixels->show(inTextColours(chart, width, height));
        // A lost picture (a resize) is drawn again at the new size.
        while (pixels->waitKey() == graphics::pictureLost) {
            if (!pixels->start(&width, &height)) break;
            pixels->show(inTextColours(chart, width, height));
        }
        pixels->finish();
    }
    terminal::close();
    return shown;
}

}  // namespace meridun
