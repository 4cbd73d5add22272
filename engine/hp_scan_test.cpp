#include "engine/hp_scan.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/curve_fit.h"
#include "tests/support/engine_checks.h"

namespace meridun {
namespace {

using test::makeCase;
using test::sameBits;

void setDivisions(WorkingSet& ws, const char* text) {
    std::memset(ws.calcSettings.scanDivisions, 0, sizeof ws.calcSettings.scanDivisions);
    std::strcpy(ws.calcSettings.scanDivisions, text);
}

// A straight-line curve whose cubic is set by hand: H = c1 + c2 Q.
WorkingSet lineCase(double c1, double c2, double endFlowGpm, const char* divisions) {
    WorkingSet ws = makeCase(test::fourPointCurve, {});
    ws.pumpCurve.flow[ws.pumpCurve.pointCount - 1] = endFlowGpm;
    ws.curveFit = {c1, c2, 0.0, 0.0};
    setDivisions(ws, divisions);
    return ws;
}

// The best flow and horsepower as the scan gives them, bit for bit, for the
// fitted sample curves. Checked once in rational arithmetic on the fitted
// coefficients: each flow is the one the repeated steps reach at the division
// of largest exact horsepower, and each horsepower is within 2.1 units in
// the last place of the exact one.
struct CheckedScan {
    const test::SampleCurve* sample;
    const char* divisions;
    double rpmFactor;
    double bestEfficiencyFlow;
    double maxHydraulicHp;
};

constexpr CheckedScan checkedScans[] = {
    {&test::fourPointCurve, "1", 1.0, 0x1.ep+5, 0x1.745d1745d1dedp-7},
    {&test::fourPointCurve, "1", 0.83, 0x1.8e66666666666p+5, 0x1.a9d34ba6a0e64p-8},
    {&test::fourPointCurve, "7", 1.0, 0x1.9b6db6db6db6dp+5, 0x1.8ff0266e37a5ap-7},
    {&test::fourPointCurve, "7", 0.83, 0x1.557c57c57c57cp+5, 0x1.c95bda2278ed8p-8},
    {&test::fourPointCurve, "250", 1.0, 0x1.8b851eb851ecp+5, 0x1.90e07ec59cfcdp-7},
    {&test::fourPointCurve, "250", 0.83, 0x1.484816f0068d6p+5, 0x1.ca6eb4589c45fp-8},
    {&test::fourPointCurve, "1000", 1.0, 0x1.8b851eb851eebp+5, 0x1.90e07ec59cfcdp-7},
    {&test::fourPointCurve, "1000", 0.83, 0x1.484816f0068c9p+5, 0x1.ca6eb4589c45dp-8},
    {&test::fourPointCurve, "30000", 1.0, 0x1.8bba5e353ffc6p+5, 0x1.90e088e4ed401p-7},
    {&test::fourPointCurve, "30000", 0.83, 0x1.4874491299061p+5, 0x1.ca6ebfebf81e8p-8},
    {&test::submersibleCurve, "1", 1.0, 0x1.bp+4, 0x1.345d2c9aad891p-7},
    {&test::submersibleCurve, "1", 0.83, 0x1.668f5c28f5c29p+4, 0x1.60a3130ae3d61p-8},
    {&test::submersibleCurve, "7", 1.0, 0x1.3492492492492p+4, 0x1.616f60b327013p-7},
    {&test::submersibleCurve, "7", 0.83, 0x1.001d41d41d41dp+4, 0x1.942ddd295d1e6p-8},
    {&test::submersibleCurve, "250", 1.0, 0x1.546a7ef9db23dp+4, 0x1.6628041061f1bp-7},
    {&test::submersibleCurve, "250", 0.83, 0x1.1a8b977857288p+4, 0x1.999407f3f53eap-8},
    {&test::submersibleCurve, "1000", 1.0, 0x1.538d4fdf3b646p+4, 0x1.6628dd4ecb9fdp-7},
    {&test::submersibleCurve, "1000", 0.83, 0x1.19d4024b33df8p+4, 0x1.99950063278cap-8},
    {&test::submersibleCurve, "30000", 1.0, 0x1.539c0ebedff0ap+4, 0x1.6628de72643cdp-7},
    {&test::submersibleCurve, "30000", 0.83, 0x1.19e03f7058a7dp+4, 0x1.999501b09dc34p-8},
    {&test::turbineCurve, "1", 1.0, 0x1.7cp+8, 0x1.8f0fdb0d3c572p-4},
    {&test::turbineCurve, "1", 0.83, 0x1.3b66666666666p+8, 0x1.c85b5ad36ff1dp-5},
    {&test::turbineCurve, "7", 1.0, 0x1.0f6db6db6db6ep+8, 0x1.0cb234356a78fp-3},
    {&test::turbineCurve, "7", 0.83, 0x1.c292492492492p+7, 0x1.33461d484e5a6p-4},
    {&test::turbineCurve, "250", 1.0, 0x1.17ae147ae1483p+8, 0x1.0d1acaebb23ddp-3},
    {&test::turbineCurve, "250", 0.83, 0x1.d044d013a9282p+7, 0x1.33bdb825a0b6cp-4},
    {&test::turbineCurve, "1000", 1.0, 0x1.17ae147ae1451p+8, 0x1.0d1acaebb23dep-3},
    {&test::turbineCurve, "1000", 0.83, 0x1.d044d013a9302p+7, 0x1.33bdb825a0b6dp-4},
    {&test::turbineCurve, "30000", 1.0, 0x1.17d4fdf3b6182p+8, 0x1.0d1ad4566d97fp-3},
    {&test::turbineCurve, "30000", 0.83, 0x1.d085681ecda58p+7, 0x1.33bdc2ea7a613p-4},
};

WorkingSet scanned(const test::SampleCurve& sample, double rpmFactor, const char* divisions) {
    WorkingSet ws = makeCase(sample, {});
    ws.rpm = ws.rpm * rpmFactor;
    EXPECT_EQ(fitDone, fitPumpCurve(ws));
    setDivisions(ws, divisions);
    EXPECT_EQ(scanDone, scanHydraulicHp(ws));
    return ws;
}

// The checked scan of a sample at its entered speed.
const CheckedScan* checkedScanOf(const test::SampleCurve& sample, const char* divisions) {
    for (const CheckedScan& c : checkedScans) {
        if (c.sample == &sample && c.rpmFactor == 1.0 && std::strcmp(c.divisions, divisions) == 0) return &c;
    }
    return nullptr;
}

TEST(ScanHydraulicHp, GivesTheCheckedBestFlowAndHorsepowerBitForBit) {
    for (const CheckedScan& c : checkedScans) {
        SCOPED_TRACE(std::string(c.sample->name) + " divisions " + c.divisions + " rpm x" + std::to_string(c.rpmFactor));
        const WorkingSet ws = scanned(*c.sample, c.rpmFactor, c.divisions);
        // The flow and levels of the operating point are not the scan's.
        Results expected = makeCase(*c.sample, {}).results;
        expected.bestEfficiencyFlow = c.bestEfficiencyFlow;
        expected.maxHydraulicHp = c.maxHydraulicHp;
        test::expectSameResults(ws.results, expected);
    }
}

// A constant head makes the horsepower rise with the flow, so the last flow
// evaluated wins: it must be the end of the curve, not a step short or past.
TEST(ScanHydraulicHp, EvaluatesEveryDivisionUpToTheEndOfTheCurve) {
    struct Case {
        const char* divisions;
        double endFlowGpm;
    };
    const Case cases[] = {{"1", 60.0}, {"3", 60.0}, {"1000", 100.0}, {"30000", 380.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisions);
        WorkingSet ws = lineCase(100.0, 0.0, c.endFlowGpm, c.divisions);
        scanHydraulicHp(ws);
        const double step = c.endFlowGpm / std::strtod(c.divisions, nullptr);
        EXPECT_NEAR(ws.results.bestEfficiencyFlow, c.endFlowGpm, step / 4.0);
        EXPECT_NEAR(ws.results.maxHydraulicHp, c.endFlowGpm * 100.0 / 3960.0 / 100.0, 1e-9);
    }
}

TEST(ScanHydraulicHp, FindsTheTopOfTheHorsepowerCurve) {
    // H = 200 - 2Q on 0 to 100 GPM: horsepower Q (200 - 2Q) / 3960 peaks at 50 GPM.
    WorkingSet ws = lineCase(200.0, -2.0, 100.0, "1000");
    scanHydraulicHp(ws);
    EXPECT_NEAR(ws.results.bestEfficiencyFlow, 50.0, 1e-9);
    EXPECT_NEAR(ws.results.maxHydraulicHp, 50.0 * 100.0 / 3960.0 / 100.0, 1e-12);
}

TEST(ScanHydraulicHp, KeepsTheLowerFlowOfEqualLargestValues) {
    // H = 3 - Q at Q = 0, 1, 2, 3, 4 gives horsepower 0, 2, 2, 0, -4 (/ 3960), exactly.
    WorkingSet ws = lineCase(3.0, -1.0, 4.0, "4");
    scanHydraulicHp(ws);
    EXPECT_EQ(ws.results.bestEfficiencyFlow, 1.0);
    EXPECT_EQ(ws.results.maxHydraulicHp, 2.0 / 3960.0 / 100.0);
}

TEST(ScanHydraulicHp, WithoutPositiveHorsepowerLeavesTheBestFlowAlone) {
    WorkingSet ws = lineCase(-5.0, -1.0, 60.0, "1000");
    ws.results.maxHydraulicHp = 7.0;
    ws.results.bestEfficiencyFlow = 42.0;
    scanHydraulicHp(ws);
    EXPECT_EQ(ws.results.maxHydraulicHp, 0.0);
    EXPECT_EQ(ws.results.bestEfficiencyFlow, 42.0);
}

TEST(ScanHydraulicHp, StartsAfreshAfterAScanOfAStrongerPump) {
    WorkingSet ws = makeCase(test::turbineCurve, {});
    ASSERT_EQ(fitDone, fitPumpCurve(ws));
    scanHydraulicHp(ws);
    const Results strong = ws.results;
    // A fifth of the speed: much less power, at a fifth of the flow.
    ws.rpm = ws.rpm / 5.0;
    ASSERT_EQ(fitDone, fitPumpCurve(ws));
    WorkingSet fresh = ws;
    fresh.results = {};
    scanHydraulicHp(ws);
    scanHydraulicHp(fresh);
    test::expectSameResults(ws.results, fresh.results);
    EXPECT_LT(ws.results.maxHydraulicHp, strong.maxHydraulicHp / 100.0);
}

TEST(ScanHydraulicHp, DoublingTheSpeedDoublesTheBestFlowAndGivesEightTimesThePower) {
    for (const test::SampleCurve* sample : test::sampleCurves) {
        SCOPED_TRACE(sample->name);
        WorkingSet ws = makeCase(*sample, {});
        ASSERT_EQ(fitDone, fitPumpCurve(ws));
        scanHydraulicHp(ws);
        WorkingSet faster = ws;
        faster.rpm = 2.0 * ws.rpm;
        ASSERT_EQ(fitDone, fitPumpCurve(faster));
        scanHydraulicHp(faster);
        // The step doubles exactly; only a near tie at the top could move the winner by one step.
        const double step = 2.0 * curveEndFlow(ws) / 1000.0;
        EXPECT_NEAR(faster.results.bestEfficiencyFlow, 2.0 * ws.results.bestEfficiencyFlow, step * 1.01);
        EXPECT_NEAR(faster.results.maxHydraulicHp, 8.0 * ws.results.maxHydraulicHp, 1e-6 * faster.results.maxHydraulicHp);
    }
}

// The dialogue stores only plain decimal counts from 1 to 30000; any other
// text comes from a hand-edited settings file and is scanned as "1000", as
// the dialogue would have stored it. The text itself stays as loaded.
TEST(ScanHydraulicHp, ScansATextThatIsNoCountInRangeAsAThousand) {
    WorkingSet ws = makeCase(test::submersibleCurve, {});
    ASSERT_EQ(fitDone, fitPumpCurve(ws));
    struct Case {
        const char* text;
        const char* scannedAs;
    };
    const Case cases[] = {
        {"250", "250"},     {"0250", "250"},   {"1", "1"},        {"30000", "30000"}, {"0", "1000"},
        {"-5", "1000"},     {"abc", "1000"},   {"", "1000"},      {"0.4", "1000"},    {"250.0", "1000"},
        {"1e3", "1000"},    {"250parts", "1000"}, {"+250", "1000"}, {"30001", "1000"},
        {"70000", "1000"},  // 4464 as a 16-bit integer, seventy thousand as a real
        {"95536", "1000"},  // 30000 as a 16-bit integer
        {"1e999", "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        WorkingSet odd = ws;
        setDivisions(odd, c.text);
        scanHydraulicHp(odd);
        const CheckedScan* checked = checkedScanOf(test::submersibleCurve, c.scannedAs);
        ASSERT_NE(checked, nullptr);
        Results expected = ws.results;
        expected.bestEfficiencyFlow = checked->bestEfficiencyFlow;
        expected.maxHydraulicHp = checked->maxHydraulicHp;
        test::expectSameResults(odd.results, expected);
        EXPECT_STREQ(odd.calcSettings.scanDivisions, c.text);
    }
}

TEST(ScanHydraulicHp, ReadsNoFurtherThanTheField) {
    WorkingSet ws = makeCase(test::submersibleCurve, {});
    ASSERT_EQ(fitDone, fitPumpCurve(ws));
    WorkingSet thousand = ws;
    setDivisions(thousand, "1000");
    scanHydraulicHp(thousand);
    // Forty digits and no terminator: no count, and nothing read past the end.
    std::memset(ws.calcSettings.scanDivisions, '1', sizeof ws.calcSettings.scanDivisions);
    scanHydraulicHp(ws);
    test::expectSameResults(ws.results, thousand.results);
}

}  // namespace
}  // namespace meridun
