#include "output/plot_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <vector>

#include "tests/support/graph_checks.h"

namespace meridun {
namespace {

TEST(PixelConversion, PlotRoundingKeepsFiveDigitsBeforeDroppingTheFraction) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int plotted;
        int truncated;
    };
    const Case cases[] = {
        {287.996, 288, 287},
        {287.994, 287, 287},  // 287.99
        {31.95, 31, 31},
        {0.99999, 0, 0},
        {-0.4, 0, 0},         // towards zero
        {-17.99996, -18, -17},
        {99999.6, 100000, 99999},
        {123456.7, 123460, 123456},
        {1e30, graphics::coordinateLimit, graphics::coordinateLimit},
        {-1e30, -graphics::coordinateLimit, -graphics::coordinateLimit},
        {infinity, graphics::coordinateLimit, graphics::coordinateLimit},
        {-infinity, -graphics::coordinateLimit, -graphics::coordinateLimit},
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plotRound(c.value), c.plotted) << c.value;
        EXPECT_EQ(truncatePixel(c.value), c.truncated) << c.value;
    }
}

// What plotRound means, done the slow way: printed with "%.5g", read back
// and truncated.
int printedAndTruncated(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5g", value);
    return static_cast<int>(std::trunc(std::strtod(text, nullptr)));
}

// Every decade's boundary of rounding up, just below, on and just above it,
// and a sweep of the pixel range, agree with the printed form.
TEST(PixelConversion, PlotRoundingAgreesWithThePrintedFormEverywhereOnAPicture) {
    std::vector<double> values;
    for (double whole : {0.0, 1.0, 7.0, 10.0, 99.0, 100.0, 287.0, 999.0, 1000.0, 4079.0, 9999.0}) {
        for (double step : {0.5, 0.05, 0.005, 0.0005, 0.00005, 0.000005}) {
            const double boundary = whole + 1.0 - step;
            for (double near : {std::nextafter(boundary, 0.0), boundary, std::nextafter(boundary, 2e4),
                                boundary - 1e-7, boundary + 1e-7}) {
                values.push_back(near);
                values.push_back(-near);
            }
        }
    }
    for (int i = -200000; i <= 200000; ++i) values.push_back(i * 0.0250001);
    for (double value : values) EXPECT_EQ(plotRound(value), printedAndTruncated(value)) << std::setprecision(17) << value;
}

TEST(CurveScales, AxisMaximaNeverFallBelowTheEnteredCurve) {
    struct Case {
        double rpm;
        int16_t stages;
        double speedRatio, headScale, endFlow, axisFlow, axisHead;
    };
    const Case cases[] = {
        {3450.0, 2, 1.0, 1.0, 300.0, 300.0, 250.0},
        {1725.0, 2, 0.5, 0.25, 150.0, 300.0, 250.0},   // lower speed: the entered maxima
        {6900.0, 2, 2.0, 4.0, 600.0, 600.0, 1000.0},
        {3450.0, 1, 1.0, 0.5, 300.0, 300.0, 250.0},    // fewer stages: only the head axis keeps H1
        {3450.0, 4, 1.0, 2.0, 300.0, 300.0, 500.0},
        {1725.0, 8, 0.5, 1.0, 150.0, 300.0, 250.0},
    };
    for (const Case& c : cases) {
        WorkingSet ws = test::makeCase(test::workedExampleCurve, test::workedExampleWell);
        ws.rpm = c.rpm;
        ws.stages = c.stages;
        const CurveScales scales = curveScales(ws);
        EXPECT_DOUBLE_EQ(scales.speedRatio, c.speedRatio) << c.rpm << " " << c.stages;
        EXPECT_DOUBLE_EQ(scales.headScale, c.headScale) << c.rpm << " " << c.stages;
        EXPECT_DOUBLE_EQ(scales.endFlow, c.endFlow) << c.rpm << " " << c.stages;
        EXPECT_DOUBLE_EQ(scales.axisFlow, c.axisFlow) << c.rpm << " " << c.stages;
        EXPECT_DOUBLE_EQ(scales.axisHead, c.axisHead) << c.rpm << " " << c.stages;
    }
}

TEST(PlotArea, MaximaMapToNineTenthsAndOneTenthAndUnusableScalesAreFlagged) {
    CurveScales scales = {1.0, 1.0, 1.0, 300.0, 300.0, 250.0};
    PlotArea area = plotArea(319.5, 239.5, scales);
    EXPECT_DOUBLE_EQ(flowX(area, 0.0), 31.95);
    EXPECT_DOUBLE_EQ(flowX(area, 300.0), 0.9 * 319.5);
    EXPECT_DOUBLE_EQ(headY(area, 0.0), 0.9 * 239.5);
    EXPECT_NEAR(headY(area, 250.0), 0.1 * 239.5, 1e-12);
    EXPECT_TRUE(area.flowScaleUsable && area.headScaleUsable);

    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e-320}) {
        scales.axisFlow = bad;
        scales.axisHead = 250.0;
        EXPECT_FALSE(plotArea(319.5, 239.5, scales).flowScaleUsable) << bad;
        EXPECT_TRUE(plotArea(319.5, 239.5, scales).headScaleUsable) << bad;
        scales.axisFlow = 300.0;
        scales.axisHead = bad;
        EXPECT_FALSE(plotArea(319.5, 239.5, scales).headScaleUsable) << bad;
    }
}

}  // namespace
}  // namespace meridun
