// Two pieces of work that may be run at once: an encoder cuts a large
// picture in two with it, and the caller gives what its platform has.
#pragma once

#include <functional>

namespace graphics {

// Returns when both are done.
using RunBoth = void (*)(const std::function<void()>& first, const std::function<void()>& second);

// The fewest pixels an encoder cuts in two: below this a second thread
// costs about what it saves.
inline constexpr long long halvedPixels = 200000;

inline void runOneThenOther(const std::function<void()>& first, const std::function<void()>& second) {
    first();
    second();
}

}  // namespace graphics
