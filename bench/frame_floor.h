// A reference for the frame-bytes benchmark: the fewest bytes that bring a
// 16-colour UTF-8 terminal of the screen's size from one screen to the next,
// found by a search over every way of drawing each row with the common
// control functions (absolute and relative moves, carriage return and line
// feed, SGR with or without a reset, spaces, ECH, EL, and a clear first in
// any background). No REP: the floor holds for every terminal. Written
// apart from the renderer, so that it shares none of its shortcuts.
#pragma once

#include <cstddef>

#include "platform/console/console.h"

namespace floorbench {

// What the terminal is set to before the frame: -1 where not known.
struct TerminalState {
    int column = -1;
    int row = -1;
    int foreground = -1;  // 0 to 15, -1 the terminal's default
    int background = -1;  // 0 to 7, -1 the default
    bool blink = false;
    bool attributesKnown = false;
    bool cursorShown = false;
    bool cursorStateKnown = false;
};

// shown is what the terminal shows now (ignored when contentKnown is false).
std::size_t floorBytes(const console::Screen& shown, bool contentKnown, const console::Screen& next,
                       const TerminalState& state);

}  // namespace floorbench
