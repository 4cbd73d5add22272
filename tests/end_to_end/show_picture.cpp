// Shows a known picture through the terminal's pixel output and waits for a
// key, then the text screen: what the real-terminal test photographs. Writes
// what happened to the file named by its argument, a line a step.
#include <cstdio>

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/pixel_terminal.h"
#include "platform/terminal.h"

namespace {

constexpr int lightRed = 12;
constexpr int lightCyan = 11;
constexpr int yellow = 14;
constexpr int blue = 1;
constexpr int border = 4;

// Left half light red, right half light cyan, framed in yellow.
graphics::Framebuffer knownPicture(int width, int height) {
    graphics::Framebuffer p{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool edge = x < border || y < border || x >= width - border || y >= height - border;
            p.pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<uint8_t>(edge ? yellow : x < width / 2 ? lightRed : lightCyan);
        }
    }
    return p;
}

void note(FILE* log, const char* text) {
    std::fputs(text, log);
    std::fflush(log);
}

// What the terminal said of itself, for the test to compare with the terminal it started.
void noteTraits(FILE* log) {
    const terminal::TerminalTraits& t = terminal::terminalTraits();
    std::fprintf(log, "traits sixel=%d kitty=%d palette=%d", t.sixel, t.kittyGraphics, t.palette.has_value());
    if (t.palette) std::fprintf(log, " red=%06X", (*t.palette)[1]);
    if (t.sixelMaxSize) std::fprintf(log, " largest=%dx%d", t.sixelMaxSize->width, t.sixelMaxSize->height);
    if (t.secondaryAttributes) std::fprintf(log, " secondary=%d;%d", t.secondaryAttributes->terminalType, t.secondaryAttributes->version);
    std::fprintf(log, " version=%s\n", t.version.c_str());
    std::fflush(log);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    FILE* log = std::fopen(argv[1], "w");
    if (log == nullptr) return 2;
    if (terminal::open() != terminal::OpenStatus::ok) {
        note(log, "no terminal\n");
        return 2;
    }
    terminal::TerminalKeys keys;
    console::setKeySource(&keys);
    // A blue text screen, on view before and after the picture.
    console::setBackground(blue);
    console::clearRegion();
    console::moveCursor(1, 1);
    console::writeText("text screen");
    note(log, "text\n");
    console::readKey();  // as a user asks for a graph

    // Drawn again for the new size after a resize or a resume.
    const graphics::PixelTerminal* pixels = terminal::pictureOutput();
    graphics::PictureFormat format;
    int code = graphics::pictureLost;
    bool traitsNoted = false;
    while (code == graphics::pictureLost && pixels->start(&format)) {
        if (!traitsNoted) noteTraits(log);
        traitsNoted = true;
        pixels->show(knownPicture(format.pixelWidth, format.pixelHeight));
        std::fprintf(log, "shown %d %d\n", format.pixelWidth, format.pixelHeight);
        std::fflush(log);
        code = pixels->waitKey();
    }
    note(log, code == graphics::pictureLost ? "no pictures\n" : "closed\n");
    pixels->finish();
    console::readKey();  // shows the text screen, then waits
    note(log, "done\n");
    console::setKeySource(nullptr);
    terminal::close();
    std::fclose(log);
    return 0;
}
