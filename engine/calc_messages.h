// What the calculation and the what-ifs say when they end short of results:
// the same words on the status line and from the command line.
#pragma once

#include "engine/operating_point.h"

namespace meridun {

// The status-line text of each way a calculation can end; nullptr for a
// solved one, whose results screen takes the line instead.
const char* calcOutcomeMessage(CalcOutcome outcome);

inline constexpr char flowOutOfRangeMessage[] = "This flow rate is out of the range of the pump!";

}  // namespace meridun
