/*
 * Turns a calculated working set into the numbers and text lines that the outputs show.
 * computeResultFigures evaluates the fitted curve at the operating flow and takes along the points
 * from convertCurve; tableFigureLines then formats these figures together with values read
 * straight from the working set. Both calls therefore need the same working set, fitted, scanned
 * and solved beforehand.
 */
#include "output/result_figures.h"

#include <cstdarg>

#include "engine/affinity.h"
#include "engine/curve_fit.h"
#include "engine/hp_scan.h"

namespace meridun {

// Slots past pointCount keep the zeros they start with. Twice the speed with half the stages turns
// 250 feet into 250 * 4 / 2 = 500, and 300 GPM into 600.
ConvertedCurve convertCurve(const WorkingSet& ws) {
    const PumpCurve& curve = ws.pumpCurve;
    ConvertedCurve converted;
    const int16_t count = static_cast<int16_t>(heldPointCount(curve));
    converted.pointCount = count;
    // Until a curve has been entered whole its own stages and speed may be 0
    // (a report printed then): the points are shown as they stand.
    if (!convertible(curve)) {
        for (int i = 0; i < count; ++i) {
            converted.head[i] = curve.head[i];
            converted.flow[i] = curve.flow[i];
        }
        return converted;
    }
    for (int i = 0; i < count; ++i) {
        converted.head[i] = convertedHead(ws, curve.head[i]);
        converted.flow[i] = convertedFlow(ws, curve.flow[i]);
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

namespace {

// The attribute has the compiler check the arguments against the format: parameter 2 is the
// format, the values start at 3.
[[gnu::format(printf, 2, 3)]] void putLine(FigureLine& line, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    formatting::formatList(line.text, sizeof line.text, format, args);
    va_end(args);
}

}  // namespace

std::array<FigureLine, figureLineCount> tableFigureLines(const WorkingSet& ws, const ResultFigures& figures) {
    const WellData& well = ws.wellData;
    const CurveFit& fit = ws.curveFit;
    // Filled by enum index, so the order on screen is that of FigureLineIndex, not that of the
    // calls below.
    std::array<FigureLine, figureLineCount> lines;
    putLine(lines[stagesLine], "       %d stages, %6.1f RPM", ws.stages, ws.rpm);
    putLine(lines[headLine], "Total Dynamic Head   =  %7.2f feet", figures.operatingHeadFeet);
    putLine(lines[pressureLine], "Outlet Pressure      =  %7.2f psi", well.outletPressure);
    // Zero pressure raises the alarm too, not just a negative one.
    lines[pressureLine].alarm = well.outletPressure <= 0.0;
    putLine(lines[standingLevelLine], "Standing Water Level =  %7.2f feet", well.standingWaterLevel);
    putLine(lines[pumpingLevelLine], "Pumping Water Level  =  %7.2f feet", ws.results.pumpingWaterLevel);
    putLine(lines[drawdownLine], "Drawdown Rate        =  %7.2f GPM/ft", well.specificCapacity);
    putLine(lines[flowLine], "Flow Rate            = %8.1f GPM", ws.results.flowRate);
    lines[flowLine].alarm = figures.outOfRange;
    putLine(lines[horsepowerLine], "Hydraulic Horsepower =  %7.2f bhp", figures.hydraulicHp);
    // The value, a space and a literal percent sign.
    putLine(lines[percentLine], "Percent of Max Eff.  =  %7.2f %%", figures.percentOfMax);
    putLine(lines[c1Line], "         C1 = %11.4e", fit.c1);
    putLine(lines[c2Line], "         C2 = %11.4e", fit.c2);
    putLine(lines[c3Line], "         C3 = %11.4e", fit.c3);
    putLine(lines[c4Line], "         C4 = %11.4e", fit.c4);
    return lines;
}

}  // namespace meridun
