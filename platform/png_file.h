// Pictures of the graphs as PNG files, for use outside the terminal.
#pragma once

#include <string>

#include "platform/framebuffer.h"

namespace graphics {

// The picture as a 16-colour palette PNG in the text screen's colours, four
// bits a pixel; empty when libpng fails. Also what the kitty protocol sends.
std::string encodePng(const Framebuffer& picture);

// Writes the PNG to path without ever leaving a half-written file; false
// when it cannot be written.
bool writePngFile(const char* path, const Framebuffer& picture);

}  // namespace graphics
