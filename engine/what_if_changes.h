// The what-if dialogues of the calculation menu. They only change values in
// the WorkingSet; the user sees the effect by calculating again.
#pragma once

#include <cstdint>

#include "shell/working_set.h"

namespace meridun {

// Each returns 0; the value is left as it was after an empty line.
int16_t changeStages(WorkingSet& ws);
int16_t changeRpm(WorkingSet& ws);
int16_t changeOutletPressure(WorkingSet& ws);

// 0 when the flow was accepted or the dialogue cancelled, 1 when it was refused.
int16_t changeFlowRate(WorkingSet& ws);

// Sets the outlet pressure for the best hydraulic output; the message on the
// status line tells the outcome.
void optimizeEfficiency(WorkingSet& ws);

}  // namespace meridun
