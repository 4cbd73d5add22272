#include "engine/affinity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace meridun {
namespace {

// Two stages at 3450 RPM taken to three stages at 1750 RPM: 142.83 feet then
// lands on 55.125 in one order and a bit or two above it in the others, so
// "%.2f" shows 55.12 or 55.13 by the order alone. The hex figures were worked
// in each written order, one rounding a step.
WorkingSet tieCase() {
    WorkingSet ws;
    ws.pumpCurve.pointCount = 4;
    ws.pumpCurve.curveStages = 2;
    ws.pumpCurve.curveRpm = 3450.0;
    ws.stages = 3;
    ws.rpm = 1750.0;
    return ws;
}

constexpr double tieHead = 142.83;

TEST(AffinityTest, EachHeadOrderKeepsItsOwnLastBits) {
    const WorkingSet ws = tieCase();
    EXPECT_EQ(convertedHead(ws, tieHead), 0x1.b9p+5);  // 55.125 exactly
    EXPECT_EQ(convertedHeadByRatios(ws, tieHead), 0x1.b900000000001p+5);
    EXPECT_EQ(tieHead * headScale(ws), 0x1.b900000000002p+5);
}

TEST(AffinityTest, AFlowIsMultipliedBeforeItIsDividedUnlessTheCurveMoves) {
    WorkingSet ws = tieCase();
    EXPECT_EQ(convertedFlow(ws, 1.01), 0x1.064ea7b2d4386p-1);
    // Moving the curve takes the ratio first: one bit more on this flow, and
    // on a head of 100 feet one bit more than the listed order gives.
    PumpCurve& curve = ws.pumpCurve;
    curve.flow[0] = 1.01;
    curve.head[0] = 100.0;
    ws.stages = curve.curveStages;
    EXPECT_EQ(convertedHead(ws, 100.0), 0x1.9bad9fc056084p+4);
    moveCurveToSpeed(curve, 1750.0);
    EXPECT_EQ(curve.flow[0], 0x1.064ea7b2d4387p-1);
    EXPECT_EQ(curve.head[0], 0x1.9bad9fc056085p+4);
    EXPECT_EQ(curve.curveRpm, 1750.0);
    EXPECT_EQ(curve.flow[1], 0.0);  // a zero point stays at zero
}

TEST(AffinityTest, OnlyACurveWithItsOwnStagesAndAFiniteSpeedConverts) {
    struct Case {
        int16_t curveStages;
        double curveRpm;
        bool convertible;
    };
    const Case cases[] = {
        {1, 1.0, true},
        {2, 3450.0, true},
        {0, 3450.0, false},
        {-1, 3450.0, false},
        {2, 0.0, false},
        {2, -3450.0, false},
        {2, std::numeric_limits<double>::infinity(), false},
        {2, std::nan(""), false},
    };
    for (const Case& c : cases) {
        PumpCurve curve;
        curve.curveStages = c.curveStages;
        curve.curveRpm = c.curveRpm;
        EXPECT_EQ(convertible(curve), c.convertible) << c.curveStages << " stages at " << c.curveRpm;
    }
}

}  // namespace
}  // namespace meridun
