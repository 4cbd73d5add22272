#include "engine/affinity.h"

#include <cmath>

namespace meridun {

namespace {

// Reals before any ratio is taken: the stage ratio is never an integer division.
double stageRatio(const WorkingSet& ws) {
    return static_cast<double>(ws.stages) / static_cast<double>(ws.pumpCurve.curveStages);
}

double speedSquared(const WorkingSet& ws) { return ws.rpm * ws.rpm; }

double curveSpeedSquared(const PumpCurve& curve) { return curve.curveRpm * curve.curveRpm; }

}  // namespace

bool convertible(const PumpCurve& curve) {
    return curve.curveStages >= 1 && curve.curveRpm > 0.0 && std::isfinite(curve.curveRpm);
}

double convertedFlow(const WorkingSet& ws, double flowGpm) { return (flowGpm * ws.rpm) / ws.pumpCurve.curveRpm; }

double convertedHead(const WorkingSet& ws, double headFeet) {
    return ((headFeet * stageRatio(ws)) * speedSquared(ws)) / curveSpeedSquared(ws.pumpCurve);
}

double convertedHeadByRatios(const WorkingSet& ws, double headFeet) {
    return (headFeet * stageRatio(ws)) * (speedSquared(ws) / curveSpeedSquared(ws.pumpCurve));
}

double headScale(const WorkingSet& ws) { return speedSquared(ws) / curveSpeedSquared(ws.pumpCurve) * stageRatio(ws); }

void moveCurveToSpeed(PumpCurve& curve, double rpm) {
    const double ratio = rpm / curve.curveRpm;
    for (int i = 0; i < heldPointCount(curve); ++i) {
        curve.flow[i] *= ratio;
        curve.head[i] *= ratio * ratio;
    }
    curve.curveRpm = rpm;
}

}  // namespace meridun
