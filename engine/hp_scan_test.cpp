#include "engine/hp_scan.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/curve_fit.h"
#include "engine/engine_test_support.h"

namespace meridun {
namespace {

using test::makeCase;
using test::sameBits;

void setDivisions(WorkingSet& ws, const char* text) {
    std::memset(ws.calcSettings.scanDivisions, 0, sizeof ws.calcSettings.scanDivisions);
    std::strcpy(ws.calcSettings.scanDivisions, text);
}

// The scan once more, step by step, for a well-formed text.
Results referenceScan(const WorkingSet& ws, const char* text) {
    Results r = ws.results;
    const double d = std::strtod(text, nullptr);
    const long n = std::strtol(text, nullptr, 10);
    const PumpCurve& pc = ws.pumpCurve;
    const double step = (pc.flow[pc.pointCount - 1] * ws.rpm / pc.curveRpm) / d;
    double best = 0.0;
    double q = 0.0;
    for (long done = 0; done < n + 1; ++done) {
        double hp = evalHead(ws.curveFit, q) * q;
        hp = hp / 3960.0;
        if (hp > best) {
            best = hp;
            r.bestEfficiencyFlow = q;
        }
        q += step;
    }
    r.maxHydraulicHp = best / 100.0;
    return r;
}

// A straight-line curve whose cubic is set by hand: H = c1 + c2 Q.
WorkingSet lineCase(double c1, double c2, double endFlowGpm, const char* divisions) {
    WorkingSet ws = makeCase(test::fourPointCurve, {});
    ws.pumpCurve.flow[ws.pumpCurve.pointCount - 1] = endFlowGpm;
    ws.curveFit = {c1, c2, 0.0, 0.0};
    setDivisions(ws, divisions);
    return ws;
}

TEST(ScanHydraulicHp, AgreesBitForBitWithTheWrittenScan) {
    const char* divisionTexts[] = {"1", "7", "1000", "30000"};
    const double rpmFactors[] = {1.0, 0.83};
    for (const test::SampleCurve* sample : test::sampleCurves) {
        for (const char* text : divisionTexts) {
            for (double factor : rpmFactors) {
                SCOPED_TRACE(std::string(sample->name) + " divisions " + text + " rpm x" + std::to_string(factor));
                WorkingSet ws = makeCase(*sample, {});
                ws.rpm = ws.rpm * factor;
                ASSERT_EQ(fitDone, fitPumpCurve(ws));
                setDivisions(ws, text);
                const Results expected = referenceScan(ws, text);
                EXPECT_EQ(scanDone, scanHydraulicHp(ws));
                test::expectSameResults(ws.results, expected);
            }
        }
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
        test::expectSameResults(odd.results, referenceScan(ws, c.scannedAs));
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
