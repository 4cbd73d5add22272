// Starting graphics, showing a graph until a key and closing graphics back
// to the text screen: the same for both graphs.
#pragma once

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/pixel_terminal.h"
#include "shell/working_set.h"

namespace meridun {

// Draws a graph from the working set for a picture of the given size, in
// the colours the palette gives the colour numbers.
using RenderGraph = graphics::Framebuffer (*)(const WorkingSet& ws, int pixelWidth, int pixelHeight,
                                              const graphics::Palette& palette);

// The picture to draw for, or false when graphics cannot start.
bool startGraphics(graphics::PictureFormat& format);

// Shows the graph until one key is pressed, drawing it again at the new size
// whenever the picture is lost; then removes it and sets up the text screen.
// Needs a successful startGraphics.
void showGraphUntilKey(const WorkingSet& ws, RenderGraph render, graphics::PictureFormat format);

}  // namespace meridun
