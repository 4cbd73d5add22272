#include "output/graph_screen.h"

#include "platform/pixel_terminal.h"
#include "shell/screen_kit.h"

namespace meridun {

bool startGraphics(int& pixelWidth, int& pixelHeight) {
    const graphics::PixelTerminal* terminal = graphics::pixelTerminal();
    return terminal != nullptr && terminal->start(&pixelWidth, &pixelHeight);
}

void showGraphUntilKey(const WorkingSet& ws, RenderGraph render, int pixelWidth, int pixelHeight) {
    const graphics::PixelTerminal* terminal = graphics::pixelTerminal();
    terminal->show(render(ws, pixelWidth, pixelHeight));
    // The key itself is of no interest; a lost picture is drawn again for
    // the size the terminal has now, and one that cannot come back ends the
    // graph as a key would.
    while (terminal->waitKey() == graphics::pictureLost) {
        if (!terminal->start(&pixelWidth, &pixelHeight)) break;
        terminal->show(render(ws, pixelWidth, pixelHeight));
    }
    terminal->finish();
    setUpTextScreen(ws);
}

}  // namespace meridun
