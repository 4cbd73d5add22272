// A pixel terminal for tests: a fixed size, the last picture it was shown,
// and its key waits answered by the console's scripted keys. A scripted
// graphics::pictureLost code loses the picture; the next start then gives
// the next size from sizesAfterLoss, if any.
#pragma once

#include <deque>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/pixel_terminal.h"

namespace harness {

struct PixelSize {
    int width;
    int height;
};

struct FakePixelState {
    int width = 640;
    int height = 480;
    graphics::Palette palette = graphics::vgaPalette;
    bool startFails = false;
    int startsThatWork = -1;  // from then on start fails; -1: every one works
    std::deque<PixelSize> sizesAfterLoss;
    graphics::Framebuffer lastPicture;
    bool pictureOnView = false;  // between show and finish
    int starts = 0;
    int shows = 0;
    int keyWaits = 0;
    int finishes = 0;
};

// Installs the fake for its lifetime; there is one pixel terminal, so one
// fake at a time.
class FakePixelTerminal {
public:
    explicit FakePixelTerminal(int width = 640, int height = 480);
    ~FakePixelTerminal();
    FakePixelTerminal(const FakePixelTerminal&) = delete;
    FakePixelTerminal& operator=(const FakePixelTerminal&) = delete;

    FakePixelState& state;
};

}  // namespace harness
