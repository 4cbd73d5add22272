// Shows a known picture through the terminal's pixel output and waits for a
// key, then the text screen: what the real-terminal test photographs. Writes
// what happened to the file named by its argument, a line a step. With a
// second argument the picture is a detailed one, every pixel of it also
// written to that file as a PPM in the text screen's colours, for a
// comparison pixel by pixel.
#include <cstdint>
#include <cstdio>

#include "platform/console/console.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/pixel_terminal.h"
#include "platform/terminal/terminal.h"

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

constexpr int lightMagenta = 13;

// A one-pixel light magenta frame, found in the photograph by its top left
// corner, around pixels of all sixteen colours: single pixels, short runs
// and stripes, so that any scaling, shift or change of colour shows.
graphics::Framebuffer detailedPicture(int width, int height) {
    graphics::Framebuffer p{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height)};
    uint32_t state = 2463534242u;
    // Any colour but the frame's.
    auto pick = [](uint32_t value) { return static_cast<int>(value % 15) >= lightMagenta ? static_cast<int>(value % 15) + 1 : static_cast<int>(value % 15); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            int color = y < height / 3       ? pick(state)
                        : y < 2 * height / 3 ? pick(static_cast<uint32_t>(x / 7 + y / 5))
                                             : (x + y) % 2 * 15;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) color = lightMagenta;
            p.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<uint8_t>(color);
        }
    }
    return p;
}

// The sixteen colours of the colour text adapter, written out here so the
// photograph is held against the colours themselves, not the program's table.
constexpr uint8_t adapterColours[16][3] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},   {170, 0, 0},     {170, 0, 170},
    {170, 85, 0},    {170, 170, 170}, {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};

bool writePpm(const char* path, const graphics::Framebuffer& p) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", p.width, p.height);
    for (uint8_t color : p.pixels) std::fwrite(adapterColours[color & 15], 1, 3, file);
    return std::fclose(file) == 0;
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
    if (argc != 2 && argc != 3) return 2;
    const char* ppmPath = argc == 3 ? argv[2] : nullptr;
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
        const graphics::Framebuffer picture = ppmPath ? detailedPicture(format.pixelWidth, format.pixelHeight) : knownPicture(format.pixelWidth, format.pixelHeight);
        if (ppmPath != nullptr && !writePpm(ppmPath, picture)) note(log, "no ppm\n");
        pixels->show(picture);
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
