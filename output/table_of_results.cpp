#include "output/table_of_results.h"

#include "output/result_figures.h"
#include "platform/console.h"
#include "shell/screen_kit.h"

namespace meridun {

namespace {

void showFigures(const WorkingSet& ws, const ResultFigures& figures) {
    const ColorScheme& colors = ws.colorScheme;
    const WellData& well = ws.wellData;
    const CurveFit& fit = ws.curveFit;
    console::setRegion(4, 2, 79, 23);
    console::setTextColor(colors.messageColor);
    console::writeText("          TABLE OF RESULTS\n\n\r");
    console::setTextColor(colors.foreground);
    console::writeFormat("       %d stages, %6.1f RPM\n\n\r", ws.stages, ws.rpm);
    console::setTextColor(colors.foreground);
    console::writeFormat("Total Dynamic Head   =  %7.2f feet\n\r", figures.operatingHeadFeet);
    console::setTextColor(well.outletPressure <= 0.0 ? colors.alarmColor : colors.foreground);
    console::writeFormat("Outlet Pressure      =  %7.2f psi\n\r", well.outletPressure);
    console::setTextColor(colors.foreground);
    console::writeFormat("Standing Water Level =  %7.2f feet\n\r", well.standingWaterLevel);
    console::setTextColor(colors.foreground);
    console::writeFormat("Pumping Water Level  =  %7.2f feet\n\r", ws.results.pumpingWaterLevel);
    console::setTextColor(colors.foreground);
    console::writeFormat("Drawdown Rate        =  %7.2f GPM/ft\n\r", well.specificCapacity);
    console::setTextColor(figures.outOfRange ? colors.alarmColor : colors.foreground);
    console::writeFormat("Flow Rate            = %8.1f GPM\n\r", ws.results.flowRate);
    console::setTextColor(colors.foreground);
    console::writeFormat("Hydraulic Horsepower =  %7.2f bhp\n\r", figures.hydraulicHp);
    console::setTextColor(colors.foreground);
    console::writeText("Percent of Max Eff.  =  ");
    console::writeFormat("%7.2f", figures.percentOfMax);
    console::writeText(" %\n\n\r");
    console::setTextColor(colors.messageColor);
    console::writeText("     CUBIC PUMP CURVE EQUATION\n\n\r");
    console::setTextColor(colors.foreground);
    console::writeText("H = C1 + C2Q + C3Q^2 + C4Q^3  where\n\n\r");
    console::setTextColor(colors.foreground);
    console::writeFormat("         C1 = %11.4e\n\r", fit.c1);
    console::setTextColor(colors.foreground);
    console::writeFormat("         C2 = %11.4e\n\r", fit.c2);
    console::setTextColor(colors.foreground);
    console::writeFormat("         C3 = %11.4e\n\r", fit.c3);
    console::setTextColor(colors.foreground);
    console::writeFormat("         C4 = %11.4e\n\r", fit.c4);
}

void showPoints(const WorkingSet& ws, const ConvertedCurve& curve) {
    const ColorScheme& colors = ws.colorScheme;
    console::setRegion(46, 2, 79, 23);
    console::setTextColor(colors.messageColor);
    console::writeFormat("        %d PUMP CURVE POINTS\n\n\r", ws.pumpCurve.pointCount);
    console::setTextColor(colors.foreground);
    for (int i = 0; i < curve.pointCount; ++i) {
        const int number = i + 1;
        console::writeFormat("  H%2d = %7.2f, Q%2d = %7.2f", number, curve.head[i], number, curve.flow[i]);
        // The twentieth point is on the window's last row: a line end would scroll it.
        if (number < maxCurvePoints) console::writeText("\n\r");
    }
}

}  // namespace

int16_t showTableOfResults(const WorkingSet& ws) {
    const ColorScheme& colors = ws.colorScheme;
    const ResultFigures figures = computeResultFigures(ws);
    clearArea(2, 2, 79, 23);
    showFigures(ws, figures);
    showPoints(ws, figures.curve);

    console::setRegion(1, 1, console::screenColumns, console::screenRows);
    console::setTextColor(colors.outline);
    console::moveCursor(1, statusRow);
    console::clearToEndOfLine();
    console::writeText("Press any key to return to calculation menu...");
    if (figures.outOfRange) {
        // The warning alone takes the status line.
        console::moveCursor(1, statusRow);
        console::setTextColor(colors.messageColor);
        console::clearToEndOfLine();
        console::writeText("The pump is operating out of its range!");
    }
    waitForKey();
    return 0;
}

}  // namespace meridun
