#include "platform/os/monotonic_clock.h"

#include <time.h>

namespace monotonic {

namespace {

constexpr int msPerSecond = 1000;
constexpr long nsPerMs = 1000000;

}  // namespace

int64_t nowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * msPerSecond + now.tv_nsec / nsPerMs;
}

}  // namespace monotonic
