// A picture of the 16 text colours as sixel bytes, for terminals that draw
// sixel graphics. Pure: the bytes go wherever the caller sends them.
#pragma once

#include <string>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/run_both.h"

namespace graphics {

// Appends the whole image, from the device control string's start to its
// terminator, to out.
void appendSixel(const Framebuffer& picture, std::string& out, RunBoth runBoth = runOneThenOther);

// Whether a picture of that size is encoded in two halves of bands, each by
// one of the two runs of runBoth.
bool sixelInHalves(int pixelWidth, int pixelHeight);

}  // namespace graphics
