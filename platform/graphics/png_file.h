// Pictures of the graphs as PNG files, for use outside the terminal.
#pragma once

#include <vector>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/png_encode.h"

namespace graphics {

// Writes the PNG to path without ever leaving a half-written file; false
// when it cannot be written.
bool writePngFile(const char* path, const Framebuffer& picture, const std::vector<PngText>& texts = {});

}  // namespace graphics
