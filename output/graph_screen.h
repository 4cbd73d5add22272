// Starting graphics, showing a graph until a key and closing graphics back
// to the text screen: the same for both graphs.
#pragma once

#include "platform/framebuffer.h"
#include "shell/working_set.h"

namespace meridun {

// Draws a graph from the working set for a picture of the given size.
using RenderGraph = graphics::Framebuffer (*)(const WorkingSet& ws, int pixelWidth, int pixelHeight);

// The graph for a picture of this size. One smaller than the size the layout
// is made for (xterm's 6 x 13 cells give 480 x 312) would have the 8 x 8
// text overrun its quarters, so it is drawn at that size and reduced.
graphics::Framebuffer drawGraphPicture(const WorkingSet& ws, RenderGraph render, int pixelWidth, int pixelHeight);

// The picture size to draw for, or false when graphics cannot start.
bool startGraphics(int& pixelWidth, int& pixelHeight);

// Shows the graph until one key is pressed, drawing it again at the new size
// whenever the picture is lost; then removes it and sets up the text screen.
// Needs a successful startGraphics.
void showGraphUntilKey(const WorkingSet& ws, RenderGraph render, int pixelWidth, int pixelHeight);

}  // namespace meridun
