#include "entry/current_data_view.h"

#include <cmath>

#include "platform/console/console.h"
#include "shell/screen_kit.h"

namespace meridun {

int16_t viewCurrentData(const WorkingSet& ws) {
    const PumpCurve& curve = ws.pumpCurve;
    const WellData& well = ws.wellData;

    console::setRegion(2, 2, 79, 23);
    console::clearRegion();
    console::setTextColor(ws.colorScheme.foreground);
    console::setRegion(2, 2, 79, 23);
    console::writeFormat("        %d PUMP CURVE POINTS\n\n\r", curve.pointCount);

    // A curve without its own stages and speed cannot be scaled: as entered.
    const bool scalable = curve.curveStages >= 1 && curve.curveRpm > 0.0 && std::isfinite(curve.curveRpm);
    const double stageRatio = scalable ? static_cast<double>(ws.stages) / curve.curveStages : 1.0;
    const double speedSquared = scalable ? (ws.rpm * ws.rpm) / (curve.curveRpm * curve.curveRpm) : 1.0;
    const double speed = scalable ? ws.rpm : 1.0;
    const double curveSpeed = scalable ? curve.curveRpm : 1.0;
    const int count = heldPointCount(curve);
    for (int k = 1; k <= count; ++k) {
        const double head = (curve.head[k - 1] * stageRatio) * speedSquared;
        const double flow = (curve.flow[k - 1] * speed) / curveSpeed;
        console::writeFormat("  H%2d = %7.2f, Q%2d = %7.2f", k, head, k, flow);
        // The 20th point is on the region's last row: a line feed would scroll.
        if (k != maxCurvePoints) console::writeText("\n\r");
    }

    console::setRegion(38, 2, 79, 23);
    console::writeText("             WELL DATA\n\n\r");
    console::writeFormat("        %d stages, %6.1f RPM\n\r", ws.stages, ws.rpm);
    console::writeFormat("Specific Capacity    =  %7.2f GPM/ft\n\r", well.specificCapacity);
    console::writeFormat("Standing Water Level =  %7.2f feet\n\r", well.standingWaterLevel);
    console::writeFormat("Outlet Pressure      =  %7.2f psi\n\n\r", well.outletPressure);

    console::setRegion(1, 1, console::screenColumns, console::screenRows);
    showStatusAndWait(ws.colorScheme.outline, "Current data entered, press a key to continue...");
    return 0;
}

}  // namespace meridun
