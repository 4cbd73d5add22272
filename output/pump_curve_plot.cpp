/*
 * Paints the pump and efficiency curves, the entered points and the captions into a memory canvas
 * and hands back its framebuffer. The public functions all go through drawPicture and differ only
 * in the units of the axis figures and in whether the key prompt is added. Colour, line width and
 * text justification stay in force on the canvas until set again, so each drawing call depends on
 * the settings made before it, and later shapes cover earlier ones.
 */
#include "output/pump_curve_plot.h"

#include <cmath>
#include <utility>

#include "output/plot_geometry.h"
#include "platform/graphics/canvas.h"

namespace meridun {

namespace {

using graphics::HorizontalJustify;
using graphics::VerticalJustify;

// Twice the steps of the results graph, as the curves here span the full width instead of half of
// it.
constexpr int traceSteps = 200;
constexpr int pointRadius = 4;
constexpr int markerRadius = 6;

// The picture as on screen, or without the key prompt for a file.
graphics::Framebuffer drawPicture(const WorkingSet& ws, const GraphUnits& units, int pixelWidth, int pixelHeight,
                                  const graphics::Palette& palette, bool keyPrompt) {
    const ColorScheme& colors = ws.colorScheme;
    const PumpCurve& curve = ws.pumpCurve;
    // The whole screen is the plot.
    graphics::Canvas canvas;
    graphics::startCanvas(canvas, pixelWidth, pixelHeight, palette, colors.graphColor);
    // The largest coordinate, not the size: a width of 640 gives X = 639, which puts the head axis
    // at X / 10 = 63.9, drawn at 63.
    const double X = graphics::largestX(canvas);
    const double Y = graphics::largestY(canvas);

    graphics::setColor(canvas, colors.outline);
    const CurveScales scales = curveScales(ws);

    graphics::setLineWidth(canvas, graphics::thickWidth);
    drawBorder(canvas, X, Y);

    graphics::setLineWidth(canvas, graphics::normalWidth);
    const PlotArea area = plotArea(X, Y, scales);
    drawAxes(canvas, area);

    // Scale labels at the axis ends, placed by their top left corner.
    drawFormatted(canvas, {truncatePixel(X / 10 + graphics::scaled(canvas, 5)), truncatePixel(Y / 20)}, units.axisHead,
                  scales.axisHead * units.perFoot);
    drawFormatted(canvas, {truncatePixel(X - X / 5), truncatePixel(Y - Y / 20)}, units.axisFlow,
                  scales.axisFlow * units.perGpm);

    // Has to follow the two scale labels, which are placed by a corner, and holds for the texts
    // from here on.
    graphics::setTextJustify(canvas, HorizontalJustify::centre, VerticalJustify::centre);
    graphics::drawText(canvas, {truncatePixel(X / 2), truncatePixel(Y / 40)},
                       "Here are the pump and efficiency curves");

    tracePumpCurve(canvas, ws, area, scales, traceSteps);

    // The points as entered, not converted, so a change of stages or speed
    // moves the curve away from them.
    graphics::setColor(canvas, colors.foreground);
    // Without a usable scale on both axes a point has no place, so the circles are left out while
    // the caption stays.
    if (area.flowScaleUsable && area.headScaleUsable) {
        for (int i = 0; i < heldPointCount(curve); ++i) {
            // Flow 0 falls on the head axis and head 0 on the flow axis; y shrinks as head grows
            // because pixel rows count downwards.
            const double x = curve.flow[i] * area.xScale + 0.1 * X;
            const double y = 0.9 * Y - curve.head[i] * area.yScale;
            // Converting an infinity or NaN to an integer pixel is undefined, so such a point is
            // skipped.
            if (std::isfinite(x) && std::isfinite(y)) {
                graphics::drawCircle(canvas, {plotRound(x), plotRound(y)}, pointRadius);
            }
        }
    }
    graphics::drawText(canvas, {truncatePixel(X / 2), truncatePixel(17 * Y / 20)},
                       "Small circles indicate original data points");

    graphics::setColor(canvas, colors.messageColor);
    drawBestEfficiencyMarker(canvas, ws, area, markerRadius);
    traceEfficiencyCurve(canvas, ws, area, scales, traceSteps);

    if (keyPrompt) {
        graphics::setColor(canvas, colors.outline);
        graphics::drawText(canvas, {truncatePixel(X / 2), truncatePixel(19 * Y / 20)}, "Press any key to continue...");
    }
    // The picture is a member of a local object, so a plain return would not move it by itself.
    return std::move(canvas.picture);  // a copy of megabytes otherwise
}

}  // namespace

graphics::Framebuffer renderPumpCurve(const WorkingSet& ws, int pixelWidth, int pixelHeight,
                                   const graphics::Palette& palette) {
    return drawPicture(ws, GraphUnits{}, pixelWidth, pixelHeight, palette, true);
}

graphics::Framebuffer renderPumpCurveForFile(const WorkingSet& ws, int pixelWidth, int pixelHeight,
                                          const graphics::Palette& palette) {
    return drawPicture(ws, GraphUnits{}, pixelWidth, pixelHeight, palette, false);
}

graphics::Framebuffer renderPumpCurveIn(const WorkingSet& ws, const GraphUnits& units, int pixelWidth,
                                    int pixelHeight, const graphics::Palette& palette) {
    return drawPicture(ws, units, pixelWidth, pixelHeight, palette, false);
}

}  // namespace meridun
