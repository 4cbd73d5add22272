// The plot of the entered pump curve, from the data entry menu.
#pragma once

#include <cstdint>

#include "shell/working_set.h"

namespace meridun {

// Fits the curve and plots it; reports a fit that fails and graphics that
// cannot start on the status line. Always 0.
int16_t drawPumpCurve(WorkingSet& ws);

}  // namespace meridun
