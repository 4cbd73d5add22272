#include "sizing/sizing.h"

#include "engine/curve_fit.h"
#include "engine/operating_point.h"

namespace meridun {

namespace {

DutyOutcome dutyOutcomeOf(CalcOutcome outcome) {
    switch (outcome) {
    case CalcOutcome::solved: return DutyOutcome::solved;
    case CalcOutcome::dataIncomplete: return DutyOutcome::dataIncomplete;
    case CalcOutcome::badData: return DutyOutcome::badData;
    case CalcOutcome::tooFewStages: return DutyOutcome::tooFewStages;
    case CalcOutcome::notConverged: return DutyOutcome::noSolution;
    }
    return DutyOutcome::noSolution;
}

}  // namespace

void sizePower(const WorkingSet& ws, const SizingInputs& inputs, Sizing& sizing) {
    DutyPoint& duty = sizing.duty;
    duty.flowGpm = ws.results.flowRate;
    duty.headFeet = evalHead(ws.curveFit, duty.flowGpm);
    duty.frictionFeet = frictionLossFeet(inputs.system, duty.flowGpm);
    duty.liftFeet = inputs.system.liftFeet;
    duty.pumpingWaterLevelFeet = ws.results.pumpingWaterLevel;

    EfficiencyFit fit;
    sizing.hasEfficiency = fitEfficiency(ws, fit);
    if (!sizing.hasEfficiency) {
        sizing.power = {};
        sizing.motorHp = 0.0;
        sizing.energy = {};
        return;
    }
    sizing.power = powerFigures(ws, fit, duty.flowGpm);
    sizing.motorHp = standardMotorFor(sizing.power.largestBrakeHp, inputs.serviceFactor);
    sizing.energy = energyUse(sizing.power.dutyBrakeHp, duty.flowGpm, inputs.motorEfficiencyPercent,
                              inputs.hoursPerYear, inputs.pricePerKwh);
}

DutyOutcome sizePump(WorkingSet& ws, const SizingInputs& inputs, Sizing& sizing) {
    DutyOutcome outcome = DutyOutcome::solved;
    if (inputs.system.given) {
        outcome = solveDutyPoint(ws, inputs.system, sizing.duty);
    } else {
        outcome = dutyOutcomeOf(solveOperatingPoint(ws));
    }
    if (outcome == DutyOutcome::solved) sizePower(ws, inputs, sizing);
    return outcome;
}

}  // namespace meridun
