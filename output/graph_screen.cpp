#include "output/graph_screen.h"

#include "platform/console/console.h"
#include "shell/screen_kit.h"

namespace meridun {

namespace {

graphics::Framebuffer draw(const WorkingSet& ws, RenderGraph render, const graphics::PictureFormat& format) {
    return render(ws, format.pixelWidth, format.pixelHeight, format.palette);
}

}  // namespace

bool startGraphics(graphics::PictureFormat& format) {
    const graphics::PixelTerminal* terminal = graphics::pixelTerminal();
    return terminal != nullptr && terminal->start(&format);
}

void showGraphUntilKey(const WorkingSet& ws, RenderGraph render, graphics::PictureFormat format) {
    const graphics::PixelTerminal* terminal = graphics::pixelTerminal();
    terminal->show(draw(ws, render, format));
    // The key itself is of no interest; a lost picture is drawn again for
    // the size the terminal has now, and one that cannot come back ends the
    // graph as a key would.
    int code;
    while ((code = terminal->waitKey()) == graphics::pictureLost) {
        if (!terminal->start(&format)) break;
        terminal->show(draw(ws, render, format));
    }
    // An extended key ends the graph whole, its second code with it.
    if (code == console::extendedKeyCode) terminal->waitKey();
    terminal->finish();
    setUpTextScreen(ws);
}

}  // namespace meridun
