// Speed of the engine: the fit, the scan and whole calculations.
#include <cstring>

#include <benchmark/benchmark.h>

#include "engine/curve_fit.h"
#include "engine/hp_scan.h"
#include "engine/operating_point.h"
#include "tests/support/sample_curves.h"

namespace meridun {
namespace {

constexpr WellData irrigationWell = {25.0, 60.0, 30.0};

void fitTwentyPoints(benchmark::State& state) {
    WorkingSet ws = test::makeCase(test::turbineCurve, irrigationWell);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fitPumpCurve(ws));
        benchmark::DoNotOptimize(ws.curveFit);
    }
}
BENCHMARK(fitTwentyPoints);

void scanThirtyThousandDivisions(benchmark::State& state) {
    WorkingSet ws = test::makeCase(test::turbineCurve, irrigationWell);
    fitPumpCurve(ws);
    std::strcpy(ws.calcSettings.scanDivisions, "30000");
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanHydraulicHp(ws));
        benchmark::DoNotOptimize(ws.results);
    }
}
BENCHMARK(scanThirtyThousandDivisions);

void calculate(benchmark::State& state, const WorkingSet& start, CalcOutcome expected) {
    WorkingSet check = start;
    if (solveOperatingPoint(check) != expected) {
        state.SkipWithError("the case does not end as intended");
        return;
    }
    for (auto _ : state) {
        WorkingSet ws = start;
        benchmark::DoNotOptimize(solveOperatingPoint(ws));
        benchmark::DoNotOptimize(ws.results);
    }
}

// A domestic submersible at the start-up accuracy, limit and divisions.
void calculationAtStartUpSettings(benchmark::State& state) {
    calculate(state, test::makeCase(test::submersibleCurve, {1.5, 120.0, 40.0}), CalcOutcome::solved);
}
BENCHMARK(calculationAtStartUpSettings);

// The most the parameters menu allows, on a well whose drawdown (2 ft per
// GPM) outruns the fall of the pump's curve: the flow swings between the end
// of the bracket and nearly nothing and never settles, and every second
// bisection has to close in on a crossing next to zero flow.
void slowestCalculation(benchmark::State& state) {
    WorkingSet ws = test::makeCase(test::fourPointCurve, {0.5, 0.0, 0.0});
    ws.calcSettings.accuracy = 1e-10;
    ws.calcSettings.iterationLimit = 30000;
    std::strcpy(ws.calcSettings.scanDivisions, "30000");
    calculate(state, ws, CalcOutcome::notConverged);
}
BENCHMARK(slowestCalculation)->Unit(benchmark::kMillisecond);

// The same limits on a swing that stays well inside the curve.
void swingingWellCalculation(benchmark::State& state) {
    WorkingSet ws = test::makeCase(test::fourPointCurve, {0.35, 0.0, -43.3});
    ws.calcSettings.accuracy = 1e-10;
    ws.calcSettings.iterationLimit = 30000;
    std::strcpy(ws.calcSettings.scanDivisions, "30000");
    calculate(state, ws, CalcOutcome::notConverged);
}
BENCHMARK(swingingWellCalculation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace meridun
