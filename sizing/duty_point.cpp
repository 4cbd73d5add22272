#include <cmath>

#include "engine/curve_fit.h"
#include "engine/hp_scan.h"
#include "sizing/sizing.h"

namespace meridun {

namespace {

// Halving [0, end] to a billionth takes some thirty passes; the limit only
// stops a bracket that cannot narrow.
constexpr int bisectionPassLimit = 200;

// The pump's head above the system's at a flow: positive while it still
// pushes more than the system needs.
double headSurplusFeet(const WorkingSet& ws, const SystemCurve& system, double flowGpm) {
    return evalHead(ws.curveFit, flowGpm) - systemHeadFeet(ws.wellData, system, flowGpm);
}

}  // namespace

DutyOutcome solveDutyPoint(WorkingSet& ws, const SystemCurve& system, DutyPoint& duty) {
    if (ws.curveMissing != 0 || ws.wellDataMissing != 0) return DutyOutcome::dataIncomplete;
    if (fitPumpCurve(ws) != fitDone || ws.wellData.specificCapacity == 0.0) return DutyOutcome::badData;
    scanHydraulicHp(ws);

    const double endGpm = curveEndFlow(ws);
    if (!(endGpm > 0.0) || !std::isfinite(endGpm)) return DutyOutcome::badData;
    const double atShutOff = headSurplusFeet(ws, system, 0.0);
    const double atEnd = headSurplusFeet(ws, system, endGpm);
    if (std::isnan(atShutOff) || std::isnan(atEnd)) return DutyOutcome::noSolution;
    if (!(atShutOff > 0.0)) return DutyOutcome::tooFewStages;
    if (atEnd > 0.0) return DutyOutcome::offTheCurve;

    // Bisection: the surplus is above 0 at low and at or below 0 at high.
    double lowGpm = 0.0;
    double highGpm = endGpm;
    int passes = 0;
    while (highGpm - lowGpm > dutyRelativeTolerance * highGpm) {
        if (++passes > bisectionPassLimit) return DutyOutcome::noSolution;
        const double middleGpm = lowGpm + (highGpm - lowGpm) / 2.0;
        const double surplus = headSurplusFeet(ws, system, middleGpm);
        if (std::isnan(surplus)) return DutyOutcome::noSolution;
        if (surplus > 0.0) {
            lowGpm = middleGpm;
        } else {
            highGpm = middleGpm;
        }
    }
    const double flowGpm = lowGpm + (highGpm - lowGpm) / 2.0;

    duty.flowGpm = flowGpm;
    duty.headFeet = evalHead(ws.curveFit, flowGpm);
    duty.frictionFeet = frictionLossFeet(system, flowGpm);
    duty.liftFeet = system.liftFeet;
    // Water level while pumping: drawdown plus standing level.
    duty.pumpingWaterLevelFeet = flowGpm / ws.wellData.specificCapacity + ws.wellData.standingWaterLevel;
    ws.results.flowRate = duty.flowGpm;
    ws.results.pumpingWaterLevel = duty.pumpingWaterLevelFeet;
    return DutyOutcome::solved;
}

}  // namespace meridun
