// Drawing the results graph of the case file example into pixels, at the
// smallest picture and at twice its size.
#include <benchmark/benchmark.h>

#include "engine/operating_point.h"
#include "output/results_graph.h"
#include "tests/support/sample_curves.h"

namespace {

meridun::WorkingSet workedCase() {
    constexpr meridun::test::SampleCurve worked = {
        "worked", 4, {0.0, 100.0, 200.0, 300.0}, {250.0, 240.0, 210.0, 150.0}, 2, 3450.0};
    meridun::WorkingSet ws = meridun::test::makeCase(worked, {15.0, 80.0, 40.0});
    meridun::solveOperatingPoint(ws);
    return ws;
}

void RenderResultsGraph(benchmark::State& state) {
    const meridun::WorkingSet ws = workedCase();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        graphics::Framebuffer picture = meridun::renderResultsGraph(ws, width, height);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.counters["pixels"] = static_cast<double>(width) * height;
}
BENCHMARK(RenderResultsGraph)->Args({640, 480})->Args({1280, 960})->Unit(benchmark::kMicrosecond);

}  // namespace
