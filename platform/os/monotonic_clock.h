// The one clock that timeouts are measured on: it never goes back when the
// wall clock is set.
#pragma once

#include <cstdint>

namespace monotonic {

int64_t nowMs();

}  // namespace monotonic
