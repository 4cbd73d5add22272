#include "engine/curve_fit.h"

#include <array>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/engine_test_support.h"

namespace meridun {
namespace {

using test::makeCase;
using test::sameBits;
using test::SampleCurve;

using Matrix = std::array<std::array<double, cubicTermCount>, cubicTermCount>;

// --- The fit once more, written independently, operation by operation ---

// Gauss-Jordan with full pivoting, plainly: greater-or-equal pivot search,
// exact-zero test, division by the pivot, columns restored last pass first.
bool referenceInvert(Matrix& a, int n) {
    std::array<int, cubicTermCount> used{};
    std::array<std::array<int, 2>, cubicTermCount> pivots{};  // row, column per pass
    for (int pass = 0; pass < n; ++pass) {
        double big = 0.0;
        int pr = 0;
        int pc = 0;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                if (used[r] != 1 && used[c] == 0 && std::fabs(a[r][c]) >= big) {
                    big = std::fabs(a[r][c]);
                    pr = r;
                    pc = c;
                }
            }
        }
        ++used[pc];
        pivots[pass] = {pr, pc};
        if (pr != pc) std::swap(a[pr], a[pc]);
        const double p = a[pc][pc];
        a[pc][pc] = 1.0;
        if (p == 0.0) return false;
        for (double& x : a[pc]) x = x / p;
        for (int r = 0; r < n; ++r) {
            if (r == pc) continue;
            const double d = a[r][pc];
            a[r][pc] = 0.0;
            for (int c = 0; c < n; ++c) a[r][c] = a[r][c] - a[pc][c] * d;
        }
    }
    for (int pass = n - 1; pass >= 0; --pass) {
        const auto [pr, pc] = pivots[pass];
        if (pr == pc) continue;
        for (auto& row : a) std::swap(row[pr], row[pc]);
    }
    return true;
}

bool referenceFit(const WorkingSet& ws, CurveFit& out) {
    const PumpCurve& pc = ws.pumpCurve;
    const double cs = static_cast<double>(pc.curveStages);
    const double st = static_cast<double>(ws.stages);
    if (pc.curveRpm <= 0.0 || cs <= 0.0) return false;
    const double hs = (ws.rpm * ws.rpm) / (pc.curveRpm * pc.curveRpm) * (st / cs);
    std::array<std::array<double, cubicTermCount>, maxCurvePoints> x{};
    for (int i = 0; i < pc.pointCount; ++i) {
        x[i][0] = 1.0;
        for (int k = 1; k < cubicTermCount; ++k) {
            double v = x[i][k - 1] * ws.rpm;
            v = v / pc.curveRpm;
            x[i][k] = v * pc.flow[i];
        }
    }
    Matrix m{};
    std::array<double, cubicTermCount> b{};
    for (int j = 0; j < cubicTermCount; ++j) {
        for (int i = 0; i < pc.pointCount; ++i) {
            for (int k = 0; k < cubicTermCount; ++k) m[j][k] += (x[i][j] * x[i][k]) * 1.0;
            b[j] += ((x[i][j] * pc.head[i]) * 1.0) * hs;
        }
    }
    if (!referenceInvert(m, cubicTermCount)) return false;
    std::array<double, cubicTermCount> c{};
    for (int i = 0; i < cubicTermCount; ++i) {
        for (int k = 0; k < cubicTermCount; ++k) c[i] += m[i][k] * b[k];
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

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

TEST(FitPumpCurve, AgreesBitForBitWithTheWrittenOrderOfOperations) {
    for (const SampleCurve* sample : test::sampleCurves) {
        for (const Conversion& conversion : conversions) {
            SCOPED_TRACE(std::string(sample->name) + " " + conversion.name);
            WorkingSet ws = converted(*sample, conversion);
            CurveFit expected{};
            ASSERT_TRUE(referenceFit(ws, expected));
            ASSERT_EQ(fitDone, fitPumpCurve(ws));
            test::expectSameFit(ws.curveFit, expected);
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

TEST(EvalHead, SumsTheTermsInTheWrittenOrder) {
    struct Case {
        CurveFit fit;
        double flow;
    };
    // Terms of very different sizes, so that another order rounds differently.
    const Case cases[] = {
        {{1e16, 1.0, 1.0, 0.0}, 1.0},
        {{1.0, 1e16, -1e16, 3.0}, 1.0},
        {{0.1, 0.2, 0.3, 0.7}, 3.0},
        {{305.2, -0.37, -0.081, -0.0011}, 17.3},
        {{262.0, 0.05, -0.0009, -9e-7}, 512.0},
    };
    for (const Case& c : cases) {
        const double q = c.flow;
        double sum = c.fit.c2 * q;
        sum = sum + c.fit.c1;
        double square = c.fit.c3 * q;
        square = square * q;
        sum = sum + square;
        double cube = c.fit.c4 * q;
        cube = cube * q;
        cube = cube * q;
        sum = sum + cube;
        EXPECT_TRUE(sameBits(evalHead(c.fit, q), sum)) << evalHead(c.fit, q) << " vs " << sum;
    }
    const CurveFit fit = {305.2, -0.37, -0.081, -0.0011};
    EXPECT_TRUE(sameBits(evalHead(fit, 0.0), fit.c1));
    EXPECT_LT(evalHead(fit, 60.0), 0.0);  // past the zero of the cubic: not clamped
}

// --- invertMatrix ---

Matrix toArray(const double (&m)[cubicTermCount][cubicTermCount]) {
    Matrix a{};
    for (int i = 0; i < cubicTermCount; ++i) {
        for (int j = 0; j < cubicTermCount; ++j) a[i][j] = m[i][j];
    }
    return a;
}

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

TEST(InvertMatrix, AgreesBitForBitWithAPlainElimination) {
    for (const MatrixCase& c : fullRankMatrices) {
        SCOPED_TRACE(c.name);
        double m[cubicTermCount][cubicTermCount];
        std::memcpy(m, c.m, sizeof m);
        Matrix expected = toArray(c.m);
        ASSERT_TRUE(referenceInvert(expected, cubicTermCount));
        ASSERT_EQ(matrixInverted, invertMatrix(m, cubicTermCount));
        for (int i = 0; i < cubicTermCount; ++i) {
            for (int j = 0; j < cubicTermCount; ++j) {
                EXPECT_TRUE(sameBits(m[i][j], expected[i][j])) << i << "," << j;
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
