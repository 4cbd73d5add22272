#include "engine/curve_fit.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/engine_checks.h"

namespace meridun {
namespace {

using test::makeCase;
using test::sameBits;
using test::SampleCurve;

// --- The least-squares cubic by Householder QR in long double ---

struct LongFit {
    long double c[cubicTermCount];
    long double at(long double q) const { return ((c[3] * q + c[2]) * q + c[1]) * q + c[0]; }
};

LongFit qrFit(const WorkingSet& ws) {
    const PumpCurve& pc = ws.pumpCurve;
    const int m = pc.pointCount;
    const long double r = static_cast<long double>(ws.rpm) / pc.curveRpm;
    const long double s = static_cast<long double>(ws.stages) / pc.curveStages;
    long double a[maxCurvePoints][cubicTermCount];
    long double y[maxCurvePoints];
    for (int i = 0; i < m; ++i) {
        const long double q = pc.flow[i] * r;
        a[i][0] = 1.0L;
        for (int k = 1; k < cubicTermCount; ++k) a[i][k] = a[i][k - 1] * q;
        y[i] = pc.head[i] * r * r * s;
    }
    for (int k = 0; k < cubicTermCount; ++k) {
        long double norm = 0.0L;
        for (int i = k; i < m; ++i) norm += a[i][k] * a[i][k];
        norm = std::sqrt(norm);
        const long double alpha = a[k][k] > 0 ? -norm : norm;
        long double v[maxCurvePoints] = {};
        for (int i = k; i < m; ++i) v[i] = a[i][k];
        v[k] -= alpha;
        long double vv = 0.0L;
        for (int i = k; i < m; ++i) vv += v[i] * v[i];
        for (int j = k; j < cubicTermCount; ++j) {
            long double dot = 0.0L;
            for (int i = k; i < m; ++i) dot += v[i] * a[i][j];
            for (int i = k; i < m; ++i) a[i][j] -= 2.0L * dot / vv * v[i];
        }
        long double dot = 0.0L;
        for (int i = k; i < m; ++i) dot += v[i] * y[i];
        for (int i = k; i < m; ++i) y[i] -= 2.0L * dot / vv * v[i];
    }
    LongFit fit{};
    for (int k = cubicTermCount - 1; k >= 0; --k) {
        long double sum = y[k];
        for (int j = k + 1; j < cubicTermCount; ++j) sum -= a[k][j] * fit.c[j];
        fit.c[k] = sum / a[k][k];
    }
    return fit;
}

struct Conversion {
    const char* name;
    int16_t stagesAdded;
    double rpmFactor;
};

constexpr Conversion conversions[] = {
    {"asEntered", 0, 1.0},
    {"oneStageMoreSlower", 1, 0.87},
    {"faster", 0, 1.2},
    {"threeStagesMore", 3, 1.0},
    {"twoStagesMoreSlower", 2, 0.93},
    {"sevenStagesMoreFaster", 7, 1.13},
};

WorkingSet converted(const SampleCurve& sample, const Conversion& conversion) {
    WorkingSet ws = makeCase(sample, {});
    ws.stages = static_cast<int16_t>(ws.stages + conversion.stagesAdded);
    ws.rpm = ws.rpm * conversion.rpmFactor;
    return ws;
}

// The coefficients as the fit gives them, bit for bit: a change in the order
// of its operations moves the last bits of every figure the program shows.
// Each set was checked once against the exact least-squares solution, worked
// in rational arithmetic from the same doubles: the fitted heads at the
// points agree with it to 4e-13 of the shut-off head.
struct CheckedFit {
    const SampleCurve* sample;
    const char* conversion;
    CurveFit fit;
};

constexpr CheckedFit checkedFits[] = {
    {&test::fourPointCurve, "asEntered", {0x1.2bffffffffffcp+7, -0x1.00000000008p-3, -0x1.3333333332cp-6, 0x0p+0}},
    {&test::fourPointCurve, "oneStageMoreSlower", {0x1.c623d70a3d718p+7, -0x1.bd70a3d70dp-3, -0x1.33333333328p-5, 0x0p+0}},
    {&test::fourPointCurve, "faster", {0x1.b000000000008p+7, -0x1.3333333333p-3, -0x1.3333333333cp-6, 0x1p-54}},
    {&test::fourPointCurve, "threeStagesMore", {0x1.2bffffffffffcp+9, -0x1.00000000008p-1, -0x1.3333333332cp-4, 0x0p+0}},
    {&test::fourPointCurve, "twoStagesMoreSlower", {0x1.85347ae147adcp+8, -0x1.651eb851ecp-2, -0x1.cccccccccccp-5, 0x0p+0}},
    {&test::fourPointCurve, "sevenStagesMoreFaster", {0x1.7f11eb851eb88p+10, -0x1.2147ae147b8p+0, -0x1.33333333328p-3, -0x1p-52}},
    {&test::submersibleCurve, "asEntered", {0x1.30faa11e6efe8p+8, -0x1.525dc102da8p+0, -0x1.88413e42708p-4, -0x1.99421725c18p-9}},
    {&test::submersibleCurve, "oneStageMoreSlower", {0x1.fbd84fb3acf6p+7, -0x1.43d104be5ecp+0, -0x1.af7af7af7ep-4, -0x1.02b9f717dd8p-8}},
    {&test::submersibleCurve, "faster", {0x1.b72b775f063cp+8, -0x1.960a1ad0398p+0, -0x1.88413e42708p-4, -0x1.550c689f76cp-9}},
    {&test::submersibleCurve, "threeStagesMore", {0x1.8c7904a7904b8p+8, -0x1.b7e047b6e88p+0, -0x1.fdee6a8992p-4, -0x1.0a048f0bbe4p-8}},
    {&test::submersibleCurve, "twoStagesMoreSlower", {0x1.3c8818a929278p+8, -0x1.799de09dce8p+0, -0x1.d6b4b11c86p-4, -0x1.08099b522acp-8}},
    {&test::submersibleCurve, "sevenStagesMoreFaster", {0x1.4b037858ec338p+9, -0x1.450031d5ce8p+1, -0x1.4d6aa81edf8p-3, -0x1.33d95c2c418p-8}},
    {&test::turbineCurve, "asEntered", {0x1.06965253225d8p+8, 0x1.335004d6bp-5, -0x1.b30ee92fb78p-11, -0x1.0f73dd92fdcp-20}},
    {&test::turbineCurve, "oneStageMoreSlower", {0x1.f0e1702188fp+7, 0x1.4e33d20fdap-5, -0x1.0fe951bdd1p-10, -0x1.8604a26655p-20}},
    {&test::turbineCurve, "faster", {0x1.7a2024a0ac5ep+8, 0x1.70c66c34d2p-5, -0x1.b30ee92fb84p-11, -0x1.c46bc69fa88p-21}},
    {&test::turbineCurve, "threeStagesMore", {0x1.cb8710117c25p+8, 0x1.0ce6043bdbp-4, -0x1.7cad0c09c08p-10, -0x1.db0ac3c13dp-20}},
    {&test::turbineCurve, "twoStagesMoreSlower", {0x1.54aae0ffcbe4p+8, 0x1.acb37763d9p-5, -0x1.464b2ee3cbcp-10, -0x1.b5d3a771338p-20}},
    {&test::turbineCurve, "sevenStagesMoreFaster", {0x1.cd08c036d852p+9, 0x1.dd7ca63cf2p-4, -0x1.2b1a4050ce4p-9, -0x1.4a4eaf98cecp-19}},
};

const Conversion* conversionNamed(const std::string& name) {
    for (const Conversion& c : conversions) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

TEST(FitPumpCurve, GivesTheCheckedCoefficientsBitForBit) {
    for (const CheckedFit& c : checkedFits) {
        SCOPED_TRACE(std::string(c.sample->name) + " " + c.conversion);
        const Conversion* conversion = conversionNamed(c.conversion);
        ASSERT_NE(conversion, nullptr);
        WorkingSet ws = converted(*c.sample, *conversion);
        ASSERT_EQ(fitDone, fitPumpCurve(ws));
        test::expectSameFit(ws.curveFit, c.fit);
    }
}

// H = 256 - Q/8 - Q^2/256 - Q^3/65536 every 5 GPM up to 55 GPM: every term is
// a short binary fraction, so the heads are exact and the least-squares
// cubic through twelve of them is the cubic itself. Converted, it must come
// back as the affinity rules turn it: C1 s r^2, C2 s r, C3 s, C4 s / r for
// the speed ratio r and the stage ratio s.
TEST(FitPumpCurve, FitsAKnownCubicBackFromItsPoints) {
    const CurveFit cubic = {256.0, -1.0 / 8.0, -1.0 / 256.0, -1.0 / 65536.0};
    SampleCurve sample = {"knownCubic", 12, {}, {}, 3, 3450.0};
    for (int i = 0; i < sample.pointCount; ++i) {
        const double q = 5.0 * i;
        sample.flow[i] = q;
        sample.head[i] = cubic.c1 + cubic.c2 * q + cubic.c3 * q * q + cubic.c4 * q * q * q;
    }
    for (const Conversion& conversion : conversions) {
        SCOPED_TRACE(conversion.name);
        WorkingSet ws = converted(sample, conversion);
        ASSERT_EQ(fitDone, fitPumpCurve(ws));
        const long double r = static_cast<long double>(ws.rpm) / sample.curveRpm;
        const long double s = static_cast<long double>(ws.stages) / sample.curveStages;
        const long double expected[cubicTermCount] = {cubic.c1 * s * r * r, cubic.c2 * s * r, cubic.c3 * s,
                                                      cubic.c4 * s / r};
        const double fitted[cubicTermCount] = {ws.curveFit.c1, ws.curveFit.c2, ws.curveFit.c3, ws.curveFit.c4};
        for (int j = 0; j < cubicTermCount; ++j) {
            const double e = static_cast<double>(expected[j]);
            EXPECT_NEAR(fitted[j], e, 1e-9 * std::fabs(e)) << "C" << j + 1;
        }
    }
}

// The fitted heads, not the coefficients, are what the normal equations keep
// well; both fits must also leave the same sum of squared residuals.
TEST(FitPumpCurve, MatchesAnIndependentLeastSquaresFit) {
    for (const SampleCurve* sample : test::sampleCurves) {
        for (const Conversion& conversion : conversions) {
            SCOPED_TRACE(std::string(sample->name) + " " + conversion.name);
            WorkingSet ws = converted(*sample, conversion);
            ASSERT_EQ(fitDone, fitPumpCurve(ws));
            const LongFit reference = qrFit(ws);
            const long double r = static_cast<long double>(ws.rpm) / ws.pumpCurve.curveRpm;
            const long double hs = r * r * ws.stages / ws.pumpCurve.curveStages;
            long double fittedSquares = 0.0L;
            long double referenceSquares = 0.0L;
            long double shutOffHead = reference.at(0.0L);
            for (int i = 0; i < ws.pumpCurve.pointCount; ++i) {
                const long double q = ws.pumpCurve.flow[i] * r;
                const long double h = ws.pumpCurve.head[i] * hs;
                const double fitted = evalHead(ws.curveFit, static_cast<double>(q));
                EXPECT_NEAR(fitted, static_cast<double>(reference.at(q)), 1e-7 * static_cast<double>(shutOffHead))
                    << "point " << i + 1;
                fittedSquares += (h - fitted) * (h - fitted);
                referenceSquares += (h - reference.at(q)) * (h - reference.at(q));
            }
            EXPECT_GE(fittedSquares, referenceSquares * (1.0L - 1e-12L));
            EXPECT_LE(fittedSquares, referenceSquares + 1e-10L * shutOffHead * shutOffHead);
        }
    }
}

TEST(FitPumpCurve, PassesThroughFourConvertedPoints) {
    for (const Conversion& conversion : conversions) {
        SCOPED_TRACE(conversion.name);
        WorkingSet ws = converted(test::fourPointCurve, conversion);
        ASSERT_EQ(fitDone, fitPumpCurve(ws));
        const double r = ws.rpm / ws.pumpCurve.curveRpm;
        const double s = static_cast<double>(ws.stages) / ws.pumpCurve.curveStages;
        for (int i = 0; i < 4; ++i) {
            const double head = ws.pumpCurve.head[i] * r * r * s;
            EXPECT_NEAR(evalHead(ws.curveFit, ws.pumpCurve.flow[i] * r), head, 1e-9 * head) << "point " << i + 1;
        }
    }
}

TEST(FitPumpCurve, FollowsTheAffinityRules) {
    for (const SampleCurve* sample : test::sampleCurves) {
        SCOPED_TRACE(sample->name);
        WorkingSet base = makeCase(*sample, {});
        ASSERT_EQ(fitDone, fitPumpCurve(base));
        const CurveFit c = base.curveFit;

        // Twice the speed: C1 x 4, C2 x 2, C3 x 1, C4 / 2.
        WorkingSet faster = base;
        faster.rpm = 2.0 * base.rpm;
        ASSERT_EQ(fitDone, fitPumpCurve(faster));
        const double f[cubicTermCount] = {faster.curveFit.c1, faster.curveFit.c2, faster.curveFit.c3, faster.curveFit.c4};
        const double expected[cubicTermCount] = {c.c1 * 4.0, c.c2 * 2.0, c.c3, c.c4 / 2.0};
        for (int j = 0; j < cubicTermCount; ++j) {
            EXPECT_NEAR(f[j], expected[j], 1e-6 * std::fabs(expected[j])) << "C" << j + 1;
        }

        // Twice the stages scales the right-hand side by an exact power of two,
        // so the coefficients double exactly.
        WorkingSet doubled = base;
        doubled.stages = static_cast<int16_t>(2 * base.stages);
        ASSERT_EQ(fitDone, fitPumpCurve(doubled));
        test::expectSameFit(doubled.curveFit, {2.0 * c.c1, 2.0 * c.c2, 2.0 * c.c3, 2.0 * c.c4});
    }
}

TEST(FitPumpCurve, RefusesBadDataAndKeepsTheLastFit) {
    struct Case {
        const char* name;
        void (*spoil)(WorkingSet&);
    };
    const Case cases[] = {
        {"curveRpmZero", [](WorkingSet& ws) { ws.pumpCurve.curveRpm = 0.0; }},
        {"curveRpmNegative", [](WorkingSet& ws) { ws.pumpCurve.curveRpm = -3450.0; }},
        {"curveStagesZero", [](WorkingSet& ws) { ws.pumpCurve.curveStages = 0; }},
        {"curveStagesNegative", [](WorkingSet& ws) { ws.pumpCurve.curveStages = -2; }},
        {"rpmZeroIsSingular", [](WorkingSet& ws) { ws.rpm = 0.0; }},
        {"noPoints", [](WorkingSet& ws) { ws.pumpCurve.pointCount = 0; }},
        {"allFlowsZero", [](WorkingSet& ws) {
             for (double& q : ws.pumpCurve.flow) q = 0.0;
         }},
    };
    const CurveFit earlier = {123.0, -0.5, 0.25, -0.125};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingSet ws = makeCase(test::submersibleCurve, {});
        ws.curveFit = earlier;
        c.spoil(ws);
        const WorkingSet before = ws;
        EXPECT_EQ(fitFailed, fitPumpCurve(ws));
        test::expectSameWorkingSet(ws, before);
    }
}

// C1 + C2 Q + C3 Q^2 + C4 Q^3 summed in that order, each power built by
// multiplying the flow in, as the figures have always been worked.
TEST(EvalHead, SumsTheTermsInTheWrittenOrder) {
    struct Case {
        CurveFit fit;
        double flow;
        double head;
    };
    const Case cases[] = {
        // 1e16 + 1 rounds back to 1e16, twice; from the cube down the two
        // ones would meet first and give 1e16 + 2.
        {{1e16, 1.0, 1.0, 0.0}, 1.0, 1e16},
        // The 1 is lost against C2 Q before C3 Q^2 cancels it: 3, not 4.
        {{1.0, 1e16, -1e16, 3.0}, 1.0, 3.0},
        // As evaluated today, each within 1.5 units in the last place of the
        // exact value of the cubic at these doubles.
        {{0.1, 0.2, 0.3, 0.7}, 3.0, 0x1.64cccccccccccp+4},
        {{305.2, -0.37, -0.081, -0.0011}, 17.3, 0x1.0cdc6be454a8dp+8},
        {{262.0, 0.05, -0.0009, -9e-7}, 512.0, -0x1.1480918ad75edp+6},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameBits(evalHead(c.fit, c.flow), c.head)) << evalHead(c.fit, c.flow) << " vs " << c.head;
    }
    const CurveFit fit = {305.2, -0.37, -0.081, -0.0011};
    EXPECT_TRUE(sameBits(evalHead(fit, 0.0), fit.c1));
    EXPECT_LT(evalHead(fit, 60.0), 0.0);  // past the zero of the cubic: not clamped
}

// --- invertMatrix ---

struct MatrixCase {
    const char* name;
    double m[cubicTermCount][cubicTermCount];
};

constexpr MatrixCase fullRankMatrices[] = {
    {"zeroDiagonal", {{0, 2, 1, 3}, {4, 0, 1, 2}, {1, 3, 0, 5}, {2, 1, 6, 0}}},
    {"permutation", {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}}},
    // Many equal magnitudes, so the tie rule decides every pivot.
    {"ties", {{1, -2, 2, 1}, {2, 1, -1, 2}, {-2, 2, 1, 1}, {1, 1, 2, -2}}},
    {"normalMatrixLike", {{4, 60, 1400, 36000}, {60, 1400, 36000, 980000},
                          {1400, 36000, 980000, 27600000}, {36000, 980000, 27600000, 796000000}}},
    {"thirds", {{0.1, 0.7, 0.3, 0.9}, {0.7, 0.2, 0.8, 0.6}, {0.3, 0.8, 0.5, 0.4}, {0.9, 0.6, 0.4, 0.3}}},
};

// The inverses as the elimination gives them, in the order of the matrices
// above. Checked once against the exact inverses in rational arithmetic: the
// small integer matrices are within 19 units in the last place of theirs
// (ties: 1/30 of {{1, 7, -5, 5}, {-5, 5, 5, 5}, {7, -1, 5, 5}, {5, 5, 5, -5}}),
// the normal-matrix-like one within 202, the permutation exact.
struct CheckedInverse {
    const char* name;
    double inverse[cubicTermCount][cubicTermCount];
};

constexpr CheckedInverse checkedInverses[] = {
    {"zeroDiagonal",
     {{-0x1.2be2be2be2be4p+0, -0x1.d41d41d41d43p-6, 0x1.6db6db6db6dbap-1, 0x1.999999999999cp-3},
      {-0x1.6666666666668p+1, -0x1.999999999999bp-1, 0x1.0000000000002p+1, 0x1.3333333333334p-1},
      {0x1.b6db6db6db6dep-1, 0x1.2492492492494p-3, -0x1.2492492492494p-1, -0x1p-54},
      {0x1.ea0ea0ea0ea11p+0, 0x1.f15f15f15f161p-2, -0x1.2492492492495p+0, -0x1.999999999999ap-2}}},
    {"permutation",
     {{0x0p+0, 0x1p+0, 0x0p+0, 0x0p+0},
      {0x0p+0, 0x0p+0, 0x0p+0, 0x1p+0},
      {0x1p+0, 0x0p+0, 0x0p+0, 0x0p+0},
      {0x0p+0, 0x0p+0, 0x1p+0, 0x0p+0}}},
    {"ties",
     {{0x1.1111111111111p-5, 0x1.dddddddddddddp-3, -0x1.5555555555555p-3, 0x1.5555555555555p-3},
      {-0x1.5555555555556p-3, 0x1.5555555555555p-3, 0x1.5555555555555p-3, 0x1.5555555555555p-3},
      {0x1.ddddddddddddep-3, -0x1.1111111111113p-5, 0x1.5555555555555p-3, 0x1.5555555555555p-3},
      {0x1.5555555555556p-3, 0x1.5555555555555p-3, 0x1.5555555555555p-3, -0x1.5555555555557p-3}}},
    {"normalMatrixLike",
     {{0x1.f286bca1af2a2p-1, -0x1.2308158ed2344p-3, 0x1.8caa4eafb26d7p-8, -0x1.4b211763ebc84p-14},
      {-0x1.2308158ed2348p-3, 0x1.52757d9321f8p-4, -0x1.9de95d3ce6affp-8, 0x1.03627474abdefp-13},
      {0x1.8caa4eafb26e4p-8, -0x1.9de95d3ce6bp-8, 0x1.247f5d31dd0b2p-11, -0x1.8d5ae8de4e188p-17},
      {-0x1.4b211763ebc8ep-14, 0x1.03627474abdeep-13, -0x1.8d5ae8de4e186p-17, 0x1.1a904a92b4b06p-22}}},
    {"thirds",
     {{0x1.6592b77acdd7p-5, -0x1.895496a0af38p-5, -0x1.2db3cacf9daaep+0, 0x1.895496a0af361p+0},
      {-0x1.895496a0af37p-5, -0x1.e4f56271c0c1p-1, 0x1.4bdf5f1793d59p+0, 0x1.3d589c7030458p-2},
      {-0x1.2db3cacf9daaep+0, 0x1.4bdf5f1793d5ap+0, 0x1.d1f663e5a104ep+0, -0x1.7bebe2f27ab13p+0},
      {0x1.895496a0af35fp+0, 0x1.3d589c7030458p-2, -0x1.7bebe2f27ab12p+0, 0x1.53b1c7e7dd22p-4}}},
};

TEST(InvertMatrix, GivesTheCheckedInversesBitForBit) {
    static_assert(std::size(checkedInverses) == std::size(fullRankMatrices));
    for (size_t n = 0; n < std::size(fullRankMatrices); ++n) {
        const MatrixCase& c = fullRankMatrices[n];
        SCOPED_TRACE(c.name);
        ASSERT_STREQ(checkedInverses[n].name, c.name);
        double m[cubicTermCount][cubicTermCount];
        std::memcpy(m, c.m, sizeof m);
        ASSERT_EQ(matrixInverted, invertMatrix(m, cubicTermCount));
        for (int i = 0; i < cubicTermCount; ++i) {
            for (int j = 0; j < cubicTermCount; ++j) {
                EXPECT_TRUE(sameBits(m[i][j], checkedInverses[n].inverse[i][j])) << i << "," << j;
            }
        }
    }
}

TEST(InvertMatrix, InverseTimesMatrixIsTheIdentity) {
    for (const MatrixCase& c : fullRankMatrices) {
        SCOPED_TRACE(c.name);
        double inverse[cubicTermCount][cubicTermCount];
        std::memcpy(inverse, c.m, sizeof inverse);
        ASSERT_EQ(matrixInverted, invertMatrix(inverse, cubicTermCount));
        // Residual scaled by the size of the rows and columns involved.
        for (int i = 0; i < cubicTermCount; ++i) {
            for (int j = 0; j < cubicTermCount; ++j) {
                long double product = 0.0L;
                long double scale = 0.0L;
                for (int k = 0; k < cubicTermCount; ++k) {
                    product += static_cast<long double>(inverse[i][k]) * c.m[k][j];
                    scale += std::fabs(static_cast<long double>(inverse[i][k]) * c.m[k][j]);
                }
                EXPECT_NEAR(static_cast<double>(product), i == j ? 1.0 : 0.0, 1e-9 * static_cast<double>(scale))
                    << i << "," << j;
            }
        }
    }
}

TEST(InvertMatrix, WorksOnTheTopLeftBlockOnly) {
    double m[cubicTermCount][cubicTermCount] = {{0, 2, 7, 7}, {4, 1, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}};
    ASSERT_EQ(matrixInverted, invertMatrix(m, 2));
    // The inverse of {{0, 2}, {4, 1}} is {{-1/8, 1/4}, {1/2, 0}}.
    EXPECT_DOUBLE_EQ(m[0][0], -0.125);
    EXPECT_DOUBLE_EQ(m[0][1], 0.25);
    EXPECT_DOUBLE_EQ(m[1][0], 0.5);
    EXPECT_DOUBLE_EQ(m[1][1], 0.0);
    for (int i = 0; i < cubicTermCount; ++i) {
        for (int j = 0; j < cubicTermCount; ++j) {
            if (i >= 2 || j >= 2) {
                EXPECT_EQ(m[i][j], 7.0) << i << "," << j;
            }
        }
    }
}

TEST(InvertMatrix, ReportsAnExactlyZeroPivot) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const MatrixCase singular[] = {
        {"zero", {}},
        {"repeatedRow", {{1, 2, 0, 0}, {1, 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        {"zeroColumn", {{1, 0, 2, 3}, {4, 0, 5, 6}, {7, 0, 8, 1}, {2, 0, 3, 4}}},
        {"nothingButNan", {{nan, nan, nan, nan}, {nan, nan, nan, nan}, {nan, nan, nan, nan}, {nan, nan, nan, nan}}},
    };
    for (const MatrixCase& c : singular) {
        SCOPED_TRACE(c.name);
        double m[cubicTermCount][cubicTermCount];
        std::memcpy(m, c.m, sizeof m);
        EXPECT_EQ(matrixSingular, invertMatrix(m, cubicTermCount));
    }
    // A nearly singular matrix has no tolerance applied: it is inverted.
    double nearly[cubicTermCount][cubicTermCount] = {{1, 2, 0, 0}, {1, 2 + 1e-15, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(matrixInverted, invertMatrix(nearly, cubicTermCount));
}

}  // namespace
}  // namespace meridun
