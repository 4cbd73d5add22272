#include "engine/calc_messages.h"

namespace meridun {

const char* calcOutcomeMessage(CalcOutcome outcome) {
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
