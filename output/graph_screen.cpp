#include "output/graph_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/console.h"
#include "platform/pixel_terminal.h"
#include "shell/screen_kit.h"

namespace meridun {

graphics::Framebuffer drawGraphPicture(const WorkingSet& ws, RenderGraph render, int pixelWidth, int pixelHeight) {
    constexpr int largestSide = 8192;
    if (pixelWidth <= 0 || pixelHeight <= 0 ||
        (pixelWidth >= graphics::designWidth && pixelHeight >= graphics::designHeight)) {
        return render(ws, pixelWidth, pixelHeight);
    }
    // Enlarged with its own shape until both sides reach the design size.
    const double factor = std::max(static_cast<double>(graphics::designWidth) / pixelWidth,
                                   static_cast<double>(graphics::designHeight) / pixelHeight);
    const double width = std::ceil(pixelWidth * factor);
    const double height = std::ceil(pixelHeight * factor);
    if (width > largestSide || height > largestSide) return render(ws, pixelWidth, pixelHeight);
    return graphics::reducePicture(render(ws, static_cast<int>(width), static_cast<int>(height)), pixelWidth,
                                   pixelHeight);
}

bool startGraphics(int& pixelWidth, int& pixelHeight) {
    const graphics::PixelTerminal* terminal = graphics::pixelTerminal();
    return terminal != nullptr && terminal->start(&pixelWidth, &pixelHeight);
}

void showGraphUntilKey(const WorkingSet& ws, RenderGraph render, int pixelWidth, int pixelHeight) {
    const graphics::PixelTerminal* terminal = graphics::pixelTerminal();
    terminal->show(drawGraphPicture(ws, render, pixelWidth, pixelHeight));
    // The key itself is of no interest; a lost picture is drawn again for
    // the size the terminal has now, and one that cannot come back ends the
    // graph as a key would.
    int code;
    while ((code = terminal->waitKey()) == graphics::pictureLost) {
        if (!terminal->start(&pixelWidth, &pixelHeight)) break;
        terminal->show(drawGraphPicture(ws, render, pixelWidth, pixelHeight));
    }
    // An extended key ends the graph whole, its second code with it.
    if (code == console::extendedKeyCode) terminal->waitKey();
    terminal->finish();
    setUpTextScreen(ws);
}

}  // namespace meridun
