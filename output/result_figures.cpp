#include "output/result_figures.h"

#include "engine/curve_fit.h"
#include "engine/hp_scan.h"

namespace meridun {

ConvertedCurve convertCurve(const WorkingSet& ws) {
    const PumpCurve& curve = ws.pumpCurve;
    ConvertedCurve converted;
    int16_t count = curve.pointCount;
    if (count < 0) count = 0;
    if (count > maxCurvePoints) count = maxCurvePoints;
    converted.pointCount = count;
    // Stage counts as reals: the ratio is never an integer division.
    const double stageRatio = static_cast<double>(ws.stages) / static_cast<double>(curve.curveStages);
    for (int i = 0; i < count; ++i) {
        // Heads with the stage ratio and the square of the speed ratio, flows with the speed ratio.
        converted.head[i] = curve.head[i] * stageRatio * (ws.rpm * ws.rpm) / (curve.curveRpm * curve.curveRpm);
        converted.flow[i] = curve.flow[i] * ws.rpm / curve.curveRpm;
    }
    return converted;
}

ResultFigures computeResultFigures(const WorkingSet& ws) {
    const Results& results = ws.results;
    ResultFigures figures;
    figures.operatingHeadFeet = evalHead(ws.curveFit, results.flowRate);
    figures.hydraulicHp = figures.operatingHeadFeet * results.flowRate / gpmFeetPerHp;
    // maxHydraulicHp holds hundredths, so the quotient is a percentage.
    if (results.maxHydraulicHp != 0.0) figures.percentOfMax = figures.hydraulicHp / results.maxHydraulicHp;
    // Equal to the end of the curve still counts as in range.
    figures.outOfRange = curveEndFlow(ws) < results.flowRate;
    figures.curve = convertCurve(ws);
    return figures;
}

}  // namespace meridun
