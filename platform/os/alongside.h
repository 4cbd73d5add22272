// Two pieces of work at once, one on the calling thread and one on a second
// thread kept for the purpose: the encoding of a picture the user waits on
// is cut in two with it.
#pragma once

#include <functional>

namespace os {

// Says that work for the second thread comes within a millisecond or two:
// it wakes now, while the caller draws, and looks for the work.
void prepareAlongside();

// Runs here on this thread while beside runs on the second, and returns when
// both are done; where no second thread can be had, one after the other. An
// exception from either comes back to the caller, beside's first. From one
// thread at a time.
void runAlongside(const std::function<void()>& here, const std::function<void()>& beside);

}  // namespace os
