// The timed loops of the picture benchmarks, over whatever picture each
// benchmark draws: sixel bytes, and kitty bytes against base64 of the
// 16-colour PNG they carry (goal within 1.2 of it).
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/kitty.h"
#include "platform/graphics/png_encode.h"
#include "platform/graphics/sixel.h"

namespace bench {

inline void timeSixel(benchmark::State& state, const graphics::Framebuffer& picture) {
    std::string out;
    for (auto _ : state) {
        out.clear();
        graphics::appendSixel(picture, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

inline void timeKitty(benchmark::State& state, const graphics::Framebuffer& picture) {
    std::string out;
    for (auto _ : state) {
        out.clear();
        graphics::appendKittyImage(picture, 1, out);
        benchmark::DoNotOptimize(out.data());
    }
    const double base64Bytes = static_cast<double>((graphics::encodePng(picture).size() + 2) / 3 * 4);
    state.counters["bytes"] = static_cast<double>(out.size());
    state.counters["pngBase64"] = base64Bytes;
    state.counters["ratio"] = static_cast<double>(out.size()) / base64Bytes;
}

}  // namespace bench
