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
    // Until a curve has been entered whole its own stages and speed may be 0
    // (a report printed then): the points are shown as they stand.
    if (curve.curveStages < 1 || !(curve.curveRpm > 0.0)) {
        for (int i = 0; i < count; ++i) {
            converted.head[i] = curve.head[i];
            converted.flow[i] = curve.flow[i];
        }
        return converted;
    }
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

std::array<FigureLine, figureLineCount> tableFigureLines(const WorkingSet& ws, const ResultFigures& figures) {
    const WellData& well = ws.wellData;
    const CurveFit& fit = ws.curveFit;
    std::array<FigureLine, figureLineCount> lines;
    auto put = [&lines](FigureLineIndex index, const char* format, auto value) {
        console::formatInto(lines[index].text, sizeof lines[index].text, format, value);
    };
    console::formatInto(lines[stagesLine].text, sizeof lines[stagesLine].text, "       %d stages, %6.1f RPM", ws.stages,
                        ws.rpm);
    put(headLine, "Total Dynamic Head   =  %7.2f feet", figures.operatingHeadFeet);
    put(pressureLine, "Outlet Pressure      =  %7.2f psi", well.outletPressure);
    lines[pressureLine].alarm = well.outletPressure <= 0.0;
    put(standingLevelLine, "Standing Water Level =  %7.2f feet", well.standingWaterLevel);
    put(pumpingLevelLine, "Pumping Water Level  =  %7.2f feet", ws.results.pumpingWaterLevel);
    put(drawdownLine, "Drawdown Rate        =  %7.2f GPM/ft", well.specificCapacity);
    put(flowLine, "Flow Rate            = %8.1f GPM", ws.results.flowRate);
    lines[flowLine].alarm = figures.outOfRange;
    put(horsepowerLine, "Hydraulic Horsepower =  %7.2f bhp", figures.hydraulicHp);
    // The value, a space and a literal percent sign.
    put(percentLine, "Percent of Max Eff.  =  %7.2f %%", figures.percentOfMax);
    put(c1Line, "         C1 = %11.4e", fit.c1);
    put(c2Line, "         C2 = %11.4e", fit.c2);
    put(c3Line, "         C3 = %11.4e", fit.c3);
    put(c4Line, "         C4 = %11.4e", fit.c4);
    return lines;
}

}  // namespace meridun
