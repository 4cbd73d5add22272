// The results graph of the case file example, drawn and then encoded as the
// terminal gets it (sixel, kitty) and as the graph command writes it (PNG
// file): the work between a key press and the picture's first byte. The
// kitty bytes against base64 of the file's PNG, goal at most 1.2.
#include <benchmark/benchmark.h>

#include "bench/picture_encodings.h"
#include "engine/operating_point.h"
#include "output/results_graph.h"
#include "platform/graphics/png_encode.h"
#include "tests/support/sample_curves.h"

namespace {

graphics::Framebuffer resultsGraph(int width) {
    constexpr meridun::test::SampleCurve worked = {
        "worked", 4, {0.0, 100.0, 200.0, 300.0}, {250.0, 240.0, 210.0, 150.0}, 2, 3450.0};
    meridun::WorkingSet ws = meridun::test::makeCase(worked, {15.0, 80.0, 40.0});
    meridun::solveOperatingPoint(ws);
    return meridun::renderResultsGraph(ws, width, width * 3 / 4);
}

// At the two usual sizes and at the largest a terminal is sent.
const graphics::Framebuffer& picture(int width) {
    static const graphics::Framebuffer small = resultsGraph(640);
    static const graphics::Framebuffer large = resultsGraph(1280);
    static const graphics::Framebuffer largest = resultsGraph(4080);
    return width == 640 ? small : width == 1280 ? large : largest;
}

// The drawing alone, as each key press draws the graph afresh.
void GraphDraw(benchmark::State& state) {
    constexpr meridun::test::SampleCurve worked = {
        "worked", 4, {0.0, 100.0, 200.0, 300.0}, {250.0, 240.0, 210.0, 150.0}, 2, 3450.0};
    meridun::WorkingSet ws = meridun::test::makeCase(worked, {15.0, 80.0, 40.0});
    meridun::solveOperatingPoint(ws);
    const int width = static_cast<int>(state.range(0));
    for (auto _ : state) {
        graphics::Framebuffer drawn = meridun::renderResultsGraph(ws, width, width * 3 / 4);
        benchmark::DoNotOptimize(drawn.pixels.data());
    }
}
BENCHMARK(GraphDraw)->Arg(640)->Arg(1280)->Arg(4080)->Unit(benchmark::kMicrosecond);

void GraphSixel(benchmark::State& state) { bench::timeSixel(state, picture(static_cast<int>(state.range(0)))); }
BENCHMARK(GraphSixel)->Arg(640)->Arg(1280)->Arg(4080)->Unit(benchmark::kMicrosecond);

void GraphKitty(benchmark::State& state) { bench::timeKitty(state, picture(static_cast<int>(state.range(0)))); }
BENCHMARK(GraphKitty)->Arg(640)->Arg(1280)->Arg(4080)->Unit(benchmark::kMicrosecond);

void GraphPngFile(benchmark::State& state) {
    const graphics::Framebuffer& p = picture(static_cast<int>(state.range(0)));
    std::string png;
    for (auto _ : state) {
        png = graphics::encodePng(p);
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(GraphPngFile)->Arg(640)->Arg(1280)->Arg(4080)->Unit(benchmark::kMicrosecond);

}  // namespace
