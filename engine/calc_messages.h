// What the calculation and its what-ifs say on the status line, here with no
// console so that the command line says the same words without the screens.
#pragma once

#include "engine/operating_point.h"

namespace meridun {

inline constexpr char flowOutOfRangeMessage[] = "This flow rate is out of the range of the pump!";

// The status-line text of each way a calculation can end; nullptr for a
// solved one, whose results screen takes the line instead.
constexpr const char* calcOutcomeMessage(CalcOutcome outcome) {
    switch (outcome) {
    case CalcOutcome::solved: return nullptr;
    case CalcOutcome::dataIncomplete: return "You must enter complete data to run results...";
    case CalcOutcome::badData: return "Bad data, can't make sense of it, try reentering!";
    case CalcOutcome::tooFewStages: return "Too few stages to pump anything!";
    case CalcOutcome::notConverged: return "The solution has not been reached!";
    }
    return nullptr;
}

}  // namespace meridun
