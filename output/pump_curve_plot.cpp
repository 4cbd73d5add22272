#include "output/pump_curve_plot.h"

#include <cmath>
#include <utility>

#include "engine/curve_fit.h"
#include "engine/hp_scan.h"
#include "output/graph_screen.h"
#include "output/plot_geometry.h"
#include "output/plot_messages.h"
#include "platform/canvas.h"
#include "platform/console.h"
#include "shell/screen_kit.h"

namespace meridun {

namespace {

using graphics::HorizontalJustify;
using graphics::VerticalJustify;

constexpr int traceSteps = 200;
constexpr int pointRadius = 4;
constexpr int markerRadius = 6;

}  // namespace

namespace {

// The picture as on screen, or without the key prompt for a file.
graphics::Framebuffer drawPicture(const WorkingSet& ws, const GraphUnits& units, int pixelWidth, int pixelHeight,
                                  const graphics::Palette& palette, bool keyPrompt) {
    const ColorScheme& colors = ws.colorScheme;
    const PumpCurve& curve = ws.pumpCurve;
    graphics::Canvas canvas;
    graphics::startCanvas(canvas, pixelWidth, pixelHeight, palette);
    const double X = graphics::largestX(canvas);
    const double Y = graphics::largestY(canvas);

    // The whole screen is the plot.
    graphics::setColor(canvas, colors.outline);
    graphics::setBackgroundColor(canvas, colors.graphColor);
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

    graphics::setTextJustify(canvas, HorizontalJustify::centre, VerticalJustify::centre);
    graphics::drawText(canvas, {truncatePixel(X / 2), truncatePixel(Y / 40)},
                       "Here are the pump and efficiency curves");

    tracePumpCurve(canvas, ws, area, scales, traceSteps);

    // The points as entered, not converted, so a change of stages or speed
    // moves the curve away from them.
    graphics::setColor(canvas, colors.foreground);
    if (area.flowScaleUsable && area.headScaleUsable) {
        for (int i = 0; i < heldPointCount(curve); ++i) {
            const double x = curve.flow[i] * area.xScale + 0.1 * X;
            const double y = 0.9 * Y - curve.head[i] * area.yScale;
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

int16_t drawPumpCurve(WorkingSet& ws) {
    console::setTextColor(ws.colorScheme.messageColor);
    if (fitPumpCurve(ws) != fitDone) {
        return reportAndWait(ws, curveFitErrorMessage);
    }
    graphics::PictureFormat format;
    if (!startGraphics(format)) {
        return reportAndWait(ws, "Graphics are not supported, press a key to continue...");
    }
    // Only the marker and the efficiency curve use the scan.
    scanHydraulicHp(ws);
    showGraphUntilKey(ws, renderPumpCurve, format);
    return 0;
}

}  // namespace meridun
