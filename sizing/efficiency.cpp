#include <cmath>

#include "engine/affinity.h"
#include "engine/calc_bounds.h"
#include "engine/curve_fit.h"
#include "engine/hp_scan.h"
#include "sizing/sizing.h"

namespace meridun {

namespace {

constexpr double noEfficiency = 0.0;
constexpr double fullEfficiency = 100.0;

}  // namespace

bool fitEfficiency(const WorkingSet& ws, EfficiencyFit& fit) {
    const PumpCurve& curve = ws.pumpCurve;
    const PumpEfficiency& efficiency = ws.pumpEfficiency;
    if (efficiency.pointCount < 1 || efficiency.pointCount != curve.pointCount) return false;
    if (curve.pointCount > maxCurvePoints || !(curve.curveRpm > 0.0)) return false;
    // The engine's fit on a curve of efficiencies whose flows are already at
    // the current speed: one stage, one speed, so nothing else is scaled.
    WorkingSet points;
    PumpCurve& asCurve = points.pumpCurve;
    asCurve.pointCount = curve.pointCount;
    asCurve.curveStages = 1;
    asCurve.curveRpm = 1.0;
    points.stages = 1;
    points.rpm = 1.0;
    for (int i = 0; i < curve.pointCount; ++i) {
        asCurve.flow[i] = convertedFlow(ws, curve.flow[i]);
        asCurve.head[i] = efficiency.percent[i];
    }
    if (fitPumpCurve(points) != fitDone) return false;
    fit.cubic = points.curveFit;
    return true;
}

double efficiencyAt(const EfficiencyFit& fit, double flowGpm) {
    const double percent = evalHead(fit.cubic, flowGpm);
    if (!(percent > noEfficiency)) return noEfficiency;
    return percent < fullEfficiency ? percent : fullEfficiency;
}

double brakeHp(double flowGpm, double headFeet, double efficiencyPercent) {
    if (!(efficiencyPercent > noEfficiency)) return 0.0;
    // Hydraulic horsepower over the efficiency as a fraction.
    return flowGpm * headFeet / (gpmFeetPerHp * (efficiencyPercent / fullEfficiency));
}

PowerFigures powerFigures(const WorkingSet& ws, const EfficiencyFit& fit, double dutyFlowGpm) {
    PowerFigures figures;
    figures.dutyEfficiencyPercent = efficiencyAt(fit, dutyFlowGpm);
    figures.dutyPowerKnown = figures.dutyEfficiencyPercent >= lowestUsableEfficiency;
    figures.dutyBrakeHp = brakeHp(dutyFlowGpm, evalHead(ws.curveFit, dutyFlowGpm), figures.dutyEfficiencyPercent);

    // Near shut-off the efficiency falls to 0 and Q H / efficiency says
    // nothing of the real draw, so the search for the largest starts at the
    // first point with an efficiency.
    const PumpCurve& curve = ws.pumpCurve;
    double firstGpm = curveEndFlow(ws);
    for (int i = 0; i < ws.pumpEfficiency.pointCount && i < maxCurvePoints; ++i) {
        if (ws.pumpEfficiency.percent[i] > noEfficiency) {
            firstGpm = convertedFlow(ws, curve.flow[i]);
            break;
        }
    }
    const int divisions = scanDivisionsInForce(ws.calcSettings);
    const double endGpm = curveEndFlow(ws);
    for (int step = 0; step <= divisions; ++step) {
        const double flowGpm = endGpm * step / divisions;
        const double percent = efficiencyAt(fit, flowGpm);
        if (percent > figures.bestEfficiencyPercent) {
            figures.bestEfficiencyPercent = percent;
            figures.bestEfficiencyFlowGpm = flowGpm;
        }
        if (flowGpm < firstGpm || percent < lowestUsableEfficiency) continue;
        const double hp = brakeHp(flowGpm, evalHead(ws.curveFit, flowGpm), percent);
        if (hp > figures.largestBrakeHp) {
            figures.largestBrakeHp = hp;
            figures.largestBrakeHpFlowGpm = flowGpm;
        }
    }
    // The duty itself counts too: beyond the scanned steps it may draw more.
    if (figures.dutyPowerKnown && figures.dutyBrakeHp > figures.largestBrakeHp) {
        figures.largestBrakeHp = figures.dutyBrakeHp;
        figures.largestBrakeHpFlowGpm = dutyFlowGpm;
    }
    return figures;
}

}  // namespace meridun
