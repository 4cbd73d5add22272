// The operating point: the flow at which the pump's head equals the total
// dynamic head of the well. No screen work here; the caller shows the outcome.
#pragma once

#include "shell/working_set.h"

namespace meridun {

// How a calculation ended; each has its own status-line message.
enum class CalcOutcome {
    solved,          // results stored and ready to show
    dataIncomplete,  // curve or well data missing: nothing touched
    badData,         // the curve cannot be fitted, or specificCapacity is 0
    tooFewStages,    // shut-off head not above the demand: stages raised by one
    notConverged,    // iterationLimit reached: flowRate is the last iterate
};

// Head the well demands at a flow: outlet pressure, standing water level and
// drawdown.
double totalDynamicHead(const WellData& well, double flowGpm);

// Bisection for the flow, between 0 and 1.25 times the end of the curve at
// the current speed, at which the fitted cubic gives targetHead; accuracy is
// a percentage of the flow here. Accuracy and pass limit are taken within
// their bounds (engine/calc_bounds.h). Needs a fitted curve.
double solveFlowForHead(const WorkingSet& ws, double targetHead);

// Fit, scan and fixed-point iteration of one calculation, leaving the
// WorkingSet as each outcome requires.
CalcOutcome solveOperatingPoint(WorkingSet& ws);

}  // namespace meridun
