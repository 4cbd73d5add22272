#include "engine/hp_scan.h"

#include "engine/calc_bounds.h"
#include "engine/curve_fit.h"

namespace meridun {

int16_t scanHydraulicHp(WorkingSet& ws) {
    Results& results = ws.results;
    results.maxHydraulicHp = 0.0;
    double flowGpm = 0.0;

    // The same count as a real for the step and as an integer for the points.
    const int16_t divisionCount = scanDivisionsInForce(ws.calcSettings);
    const double divisions = divisionCount;

    // The end of the curve at the current speed in equal parts.
    const double stepGpm = curveEndFlow(ws) / divisions;
    double pointsDone = 0.0;
    while (divisionCount + 1 > pointsDone) {
        // Hydraulic horsepower at this flow, multiplied before it is divided.
        const double hp = evalHead(ws.curveFit, flowGpm) * flowGpm / gpmFeetPerHp;
        // Strictly greater: of equal largest values the lower flow stays.
        if (hp > results.maxHydraulicHp) {
            results.maxHydraulicHp = hp;
            results.bestEfficiencyFlow = flowGpm;
        }
        // Repeated addition, not a multiple of the step.
        flowGpm = flowGpm + stepGpm;
        pointsDone = pointsDone + 1.0;
    }
    // Hundredths, so that a horsepower divided by it is a percentage.
    results.maxHydraulicHp = results.maxHydraulicHp / hpPercentScale;
    return scanDone;
}

}  // namespace meridun
