#include "engine/hp_scan.h"

#include <cmath>

#include "engine/curve_fit.h"
#include "shell/text_convert.h"

namespace meridun {

int16_t scanHydraulicHp(WorkingSet& ws) {
    Results& results = ws.results;
    results.maxHydraulicHp = 0.0;
    double flowGpm = 0.0;

    // A terminated copy: a hand-edited settings file may have filled every byte.
    char divisionsText[scanDivisionsSize + 1] = {};
    for (int i = 0; i < scanDivisionsSize; ++i) divisionsText[i] = ws.calcSettings.scanDivisions[i];
    double divisions = textToReal(divisionsText);
    int16_t divisionCount = textToInteger(divisionsText);
    // Zero, negative or no number would divide by zero or scan nothing.
    if (!(std::isfinite(divisions) && divisions > 0.0) || divisionCount < 1) {
        divisions = textToReal(fallbackScanDivisions);
        divisionCount = textToInteger(fallbackScanDivisions);
    }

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
