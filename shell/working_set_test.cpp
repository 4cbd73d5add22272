#include "shell/working_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

TEST(WorkingSet, StartUpValues) {
    meridun::WorkingSet ws;
    // Start from garbage so that a value the start-up forgets shows.
    std::memset(static_cast<void*>(&ws), 0x5A, sizeof ws);
    meridun::setStartUpValues(ws);

    EXPECT_EQ(ws.wellData.specificCapacity, 666.0);
    EXPECT_EQ(ws.wellData.standingWaterLevel, 0.0);
    EXPECT_EQ(ws.wellData.outletPressure, 0.0);
    EXPECT_EQ(ws.calcSettings.accuracy, 0.0001);
    EXPECT_EQ(ws.calcSettings.iterationLimit, 1000);
    EXPECT_STREQ(ws.calcSettings.scanDivisions, "1000");
    const meridun::ColorScheme& c = ws.colorScheme;
    EXPECT_EQ((std::array{c.background, c.outline, c.foreground, c.messageColor, c.graphColor, c.alarmColor}),
              (std::array<int16_t, 6>{1, 14, 10, 15, 2, 12}));
    EXPECT_EQ(ws.curveMissing, 1);
    EXPECT_EQ(ws.wellDataMissing, 1);
    EXPECT_EQ(ws.graphicsOff, 0);
    EXPECT_EQ(ws.stages, 0);
    EXPECT_EQ(ws.rpm, 0.0);
    EXPECT_EQ(ws.pumpCurve.pointCount, 0);
    EXPECT_EQ(ws.pumpCurve.curveStages, 0);
    EXPECT_EQ(ws.pumpCurve.curveRpm, 0.0);
    EXPECT_EQ(ws.results.maxHydraulicHp, 0.0);
    EXPECT_EQ(ws.results.bestEfficiencyFlow, 0.0);
}

TEST(WorkingSet, AFreshSetHoldsZeros) {
    const meridun::WorkingSet ws;
    for (int i = 0; i < meridun::maxCurvePoints; ++i) {
        EXPECT_EQ(ws.pumpCurve.head[i], 0.0);
        EXPECT_EQ(ws.pumpCurve.flow[i], 0.0);
    }
    EXPECT_EQ(ws.curveFit.c1 + ws.curveFit.c2 + ws.curveFit.c3 + ws.curveFit.c4, 0.0);
    EXPECT_EQ(ws.results.flowRate, 0.0);
    EXPECT_EQ(ws.results.pumpingWaterLevel, 0.0);
    EXPECT_EQ(ws.dataFile, nullptr);
}

}  // namespace
