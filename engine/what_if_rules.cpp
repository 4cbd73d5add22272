#include "engine/what_if_rules.h"

#include <cmath>

#include "engine/curve_fit.h"
#include "engine/hp_scan.h"
#include "engine/operating_point.h"

namespace meridun {

int16_t usableStages(int16_t typed) { return typed < fewestStages ? fewestStages : typed; }

double outletPressureForFlow(const WorkingSet& ws, double flowGpm) {
    const WellData& well = ws.wellData;
    // Pump head less drawdown less standing level, in psi.
    return (evalHead(ws.curveFit, flowGpm) - flowGpm / well.specificCapacity - well.standingWaterLevel) /
           feetPerPsi;
}

FlowChange setFlowRate(WorkingSet& ws, double flowGpm) {
    const PumpCurve& curve = ws.pumpCurve;
    // Without a point there is nothing the flow could be within.
    if (curve.pointCount < 1 || flowGpm > curve.flow[lastPointIndex(curve)]) {
        ws.results.flowRate = flowGpm;
        return FlowChange::outOfRange;
    }
    if (ws.wellData.specificCapacity == 0.0) return FlowChange::badData;
    // A flow far below the curve (-1e160) or a well of next to no capacity
    // overflows the pressure: refused like a well of none.
    const double pressurePsi = outletPressureForFlow(ws, flowGpm);
    if (!std::isfinite(pressurePsi)) return FlowChange::badData;
    ws.results.flowRate = flowGpm;
    ws.wellData.outletPressure = pressurePsi;
    return FlowChange::accepted;
}

Optimization optimizeOutletPressure(WorkingSet& ws, void (*afterFit)(const WorkingSet&)) {
    // Tested first, so that a refusal leaves even the fit as it was.
    if (ws.wellData.specificCapacity == 0.0) return Optimization::badData;
    if (fitPumpCurve(ws) != fitDone) return Optimization::badData;
    if (afterFit != nullptr) afterFit(ws);
    scanHydraulicHp(ws);
    const double pressurePsi = outletPressureForFlow(ws, ws.results.bestEfficiencyFlow);
    if (!std::isfinite(pressurePsi)) return Optimization::badData;
    ws.wellData.outletPressure = pressurePsi;
    return Optimization::done;
}

}  // namespace meridun
