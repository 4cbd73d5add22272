// Pictures of the graphs as PNG files, for use outside the terminal.
#pragma once

#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace graphics {

// A tEXt chunk: a keyword such as "Title" or "Software", and its text.
struct PngText {
    std::string keyword;
    std::string text;
};

// The picture as a 16-colour palette PNG in the text screen's colours, four
// bits a pixel, with the texts as tEXt chunks; empty when libpng fails.
std::string encodePng(const Framebuffer& picture, const std::vector<PngText>& texts = {});

// Writes the PNG to path without ever leaving a half-written file; false
// when it cannot be written.
bool writePngFile(const char* path, const Framebuffer& picture, const std::vector<PngText>& texts = {});

}  // namespace graphics
