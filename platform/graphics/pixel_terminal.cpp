#include "platform/graphics/pixel_terminal.h"

namespace graphics {

namespace {
const PixelTerminal* installed = nullptr;
}

void setPixelTerminal(const PixelTerminal* terminal) { installed = terminal; }
const PixelTerminal* pixelTerminal() { return installed; }

}  // namespace graphics
