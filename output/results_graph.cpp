#include "output/results_graph.h"

#include <cmath>
#include <utility>

#include "engine/affinity.h"
#include "engine/curve_fit.h"
#include "output/plot_geometry.h"
#include "output/result_figures.h"
#include "platform/graphics/canvas.h"

namespace meridun {

namespace {

using graphics::HorizontalJustify;
using graphics::VerticalJustify;

constexpr int traceSteps = 100;
constexpr int markerRadius = 5;

}  // namespace

namespace {

// The picture as on screen, or without the key prompt for a file.
graphics::Framebuffer drawPicture(const WorkingSet& ws, const GraphUnits& units, int pixelWidth, int pixelHeight,
                                  const graphics::Palette& palette, bool keyPrompt) {
    const ColorScheme& colors = ws.colorScheme;
    const PumpCurve& curve = ws.pumpCurve;
    const Results& results = ws.results;
    graphics::Canvas canvas;
    graphics::startCanvas(canvas, pixelWidth, pixelHeight, palette, colors.background);
    const double X = graphics::largestX(canvas);
    const double Y = graphics::largestY(canvas);
    const double W = X / 2;
    const double V = Y / 2;

    graphics::setColor(canvas, colors.outline);
    const CurveScales scales = curveScales(ws);

    // The plot quarter, filled and outlined.
    graphics::setLineWidth(canvas, graphics::thickWidth);
    graphics::setSolidFill(canvas, colors.graphColor);
    const graphics::Point plotCorners[] = {
        {1, 1}, {truncatePixel(W), 1}, {truncatePixel(W), truncatePixel(V)}, {1, truncatePixel(V)}};
    graphics::fillPolygon(canvas, plotCorners, 4);

    drawBorder(canvas, X, Y);
    graphics::drawLine(canvas, {truncatePixel(W), 0}, {truncatePixel(W), truncatePixel(V)});
    graphics::drawLine(canvas, {truncatePixel(W), truncatePixel(V)}, {0, truncatePixel(V)});

    graphics::setLineWidth(canvas, graphics::normalWidth);
    const PlotArea area = plotArea(W, V, scales);
    drawAxes(canvas, area);

    graphics::setTextJustify(canvas, HorizontalJustify::centre, VerticalJustify::centre);
    graphics::drawText(canvas, {truncatePixel(W / 2), truncatePixel(V / 20)}, "Pump and efficiency curves");

    // The operating point beside the flow axis.
    // The same figures as the table of results, a zero best output included.
    const ResultFigures figures = computeResultFigures(ws);
    const double operatingHead = figures.operatingHeadFeet;
    graphics::setColor(canvas, colors.messageColor);
    graphics::setTextJustify(canvas, HorizontalJustify::left, VerticalJustify::centre);
    drawFormatted(canvas, {truncatePixel(W / 10 + graphics::scaled(canvas, 10)), truncatePixel(16 * V / 20)}, units.headAtDuty,
                  operatingHead * units.perFoot);
    drawFormatted(canvas, {truncatePixel(W / 10 + graphics::scaled(canvas, 10)), truncatePixel(17 * V / 20)}, units.flowAtDuty,
                  results.flowRate * units.perGpm);

    // The table of results in the lower left quarter.
    const bool outOfRange = figures.outOfRange;
    const int tableX = truncatePixel(X / 4);
    graphics::setTextJustify(canvas, HorizontalJustify::centre, VerticalJustify::centre);
    graphics::drawText(canvas, {tableX, truncatePixel(11 * Y / 20)}, "TABLE OF RESULTS");
    graphics::setColor(canvas, colors.foreground);
    drawFormatted(canvas, {tableX, truncatePixel(12 * Y / 20)}, units.headLine,
                  operatingHead * units.perFoot);
    drawFormatted(canvas, {tableX, truncatePixel(13 * Y / 20)}, units.standingLevelLine,
                  ws.wellData.standingWaterLevel * units.perFoot);
    drawFormatted(canvas, {tableX, truncatePixel(14 * Y / 20)}, units.pumpingLevelLine,
                  results.pumpingWaterLevel * units.perFoot);
    drawFormatted(canvas, {tableX, truncatePixel(15 * Y / 20)}, units.capacityLine,
                  ws.wellData.specificCapacity * units.perGpm / units.perFoot);
    graphics::setColor(canvas, ws.wellData.outletPressure <= 0.0 ? colors.alarmColor : colors.foreground);
    drawFormatted(canvas, {tableX, truncatePixel(16 * Y / 20)}, units.pressureLine,
                  ws.wellData.outletPressure * units.perPsi);
    graphics::setColor(canvas, outOfRange ? colors.alarmColor : colors.foreground);
    drawFormatted(canvas, {tableX, truncatePixel(17 * Y / 20)}, units.flowLine,
                  results.flowRate * units.perGpm);
    graphics::setColor(canvas, colors.foreground);
    drawFormatted(canvas, {tableX, truncatePixel(18 * Y / 20)}, units.powerLine,
                  figures.hydraulicHp * units.perHp);
    drawFormatted(canvas, {tableX, truncatePixel(19 * Y / 20)}, "Percent of Max Eff.  =  %7.2f    %%",
                  figures.percentOfMax);

    graphics::setColor(canvas, colors.messageColor);
    if (outOfRange) {
        graphics::drawText(canvas, {truncatePixel(W / 2), truncatePixel(19 * V / 20)},
                           "The pump is operating out of range!");
    }

    // The right half: the curve points at the current stages and speed.
    const int rightX = truncatePixel(3 * X / 4);
    drawFormatted(canvas, {rightX, truncatePixel(2 * Y / 40)}, "%d PUMP CURVE POINTS", curve.pointCount);
    graphics::setColor(canvas, colors.foreground);
    const int points = heldPointCount(curve);
    for (int i = 1; i <= points; ++i) {
        drawFormatted(canvas, {rightX, truncatePixel((i + 3) * Y / 40)}, "H%2d = %7.2f, Q%2d = %8.1f", i,
                      curve.head[i - 1] * scales.headScale * units.perFoot, i,
                      convertedFlow(ws, curve.flow[i - 1]) * units.perGpm);
    }

    graphics::setColor(canvas, colors.messageColor);
    graphics::drawText(canvas, {rightX, truncatePixel(25 * Y / 40)}, "CUBIC PUMP CURVE EQUATION");
    graphics::setColor(canvas, colors.foreground);
    graphics::drawText(canvas, {rightX, truncatePixel(27 * Y / 40)}, "H = C1 + C2Q + C3Q^2 + C4Q^3  where");
    // Each coefficient in head units over the power of the flow unit it goes with.
    const double perGpm = units.perGpm;
    drawFormatted(canvas, {rightX, truncatePixel(29 * Y / 40)}, "Coefficient #1        = %11.4e",
                  ws.curveFit.c1 * units.perFoot);
    drawFormatted(canvas, {rightX, truncatePixel(31 * Y / 40)}, "Coefficient #2        = %11.4e",
                  ws.curveFit.c2 * units.perFoot / perGpm);
    drawFormatted(canvas, {rightX, truncatePixel(33 * Y / 40)}, "Coefficient #3        = %11.4e",
                  ws.curveFit.c3 * units.perFoot / (perGpm * perGpm));
    drawFormatted(canvas, {rightX, truncatePixel(35 * Y / 40)}, "Coefficient #4        = %11.4e",
                  ws.curveFit.c4 * units.perFoot / (perGpm * perGpm * perGpm));
    drawFormatted(canvas, {rightX, truncatePixel(37 * Y / 40)}, "%d stages, motor speed =  %6.1f RPM", ws.stages,
                  ws.rpm);

    graphics::setColor(canvas, colors.outline);
    tracePumpCurve(canvas, ws, area, scales, traceSteps);

    // Lines from both axes to the operating point on the curve.
    graphics::setColor(canvas, colors.foreground);
    if (!outOfRange && area.flowScaleUsable && area.headScaleUsable) {
        const double x = flowX(area, results.flowRate);
        const double y = headY(area, operatingHead);
        if (std::isfinite(x) && std::isfinite(y)) {
            const graphics::Point point = {plotRound(x), plotRound(y)};
            graphics::drawLine(canvas, {truncatePixel(W / 10), point.y}, point);
            graphics::drawLine(canvas, point, {point.x, truncatePixel(9 * V / 10)});
        }
    }

    graphics::setColor(canvas, colors.messageColor);
    drawBestEfficiencyMarker(canvas, ws, area, markerRadius);
    traceEfficiencyCurve(canvas, ws, area, scales, traceSteps);

    if (keyPrompt) {
        graphics::setColor(canvas, colors.outline);
        graphics::drawText(canvas, {rightX, truncatePixel(39 * Y / 40)}, "Press any key to continue...");
    }
    return std::move(canvas.picture);  // a copy of megabytes otherwise
}

}  // namespace

graphics::Framebuffer renderResultsGraph(const WorkingSet& ws, int pixelWidth, int pixelHeight,
                                   const graphics::Palette& palette) {
    return drawPicture(ws, GraphUnits{}, pixelWidth, pixelHeight, palette, true);
}

graphics::Framebuffer renderResultsGraphForFile(const WorkingSet& ws, int pixelWidth, int pixelHeight,
                                          const graphics::Palette& palette) {
    return drawPicture(ws, GraphUnits{}, pixelWidth, pixelHeight, palette, false);
}

graphics::Framebuffer renderResultsGraphIn(const WorkingSet& ws, const GraphUnits& units, int pixelWidth,
                                    int pixelHeight, const graphics::Palette& palette) {
    return drawPicture(ws, units, pixelWidth, pixelHeight, palette, false);
}

}  // namespace meridun
