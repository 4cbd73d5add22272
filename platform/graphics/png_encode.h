// Pictures of the graphs as PNG bytes: for the kitty graphics protocol, and
// for the files the command line writes.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/framebuffer.h"

namespace graphics {

// A tEXt chunk: a keyword such as "Title" or "Software", and its text.
struct PngText {
    std::string keyword;
    std::string text;
};

// The picture as a 16-colour palette PNG in the text screen's colours, four
// bits a pixel, with the texts as tEXt chunks; empty when libpng fails.
std::string encodePng(const Framebuffer& picture, const std::vector<PngText>& texts = {});

}  // namespace graphics
