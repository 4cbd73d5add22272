// The bytes and encoding time of a graph-like 16-colour picture in sixel,
// against img2sixel with a 16-colour palette on the same pixels (written as
// a PPM file; its time includes starting the process), and in the kitty
// graphics protocol against base64 of the 16-colour PNG it carries.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/picture_encodings.h"
#include "platform/graphics/framebuffer.h"
#include "platform/text/palette.h"

namespace {

// A filled plot area in a frame, axes, a grid, three curves of one and three
// pixels and rows of text-like marks, drawn finer on a larger picture.
graphics::Framebuffer graphLike(int width, int height) {
    graphics::Framebuffer p{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height, 0)};
    auto set = [&](int x, int y, int color) {
        if (x >= 0 && y >= 0 && x < width && y < height) p.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<uint8_t>(color);
    };
    const int s = width / 640 > 0 ? width / 640 : 1;
    const int right = width / 2, bottom = height / 2;
    for (int y = 1; y < bottom; ++y)
        for (int x = 1; x < right; ++x) set(x, y, 2);
    for (int x = 0; x <= right; ++x) set(x, 0, 14), set(x, bottom, 14);
    for (int y = 0; y <= bottom; ++y) set(0, y, 14), set(right, y, 14);
    for (int i = 1; i < 10; ++i) {
        for (int x = 31 * s; x < right; x += 2) set(x, i * bottom / 10, 7);
        for (int y = 1; y < bottom; y += 2) set(31 * s + i * (right - 31 * s) / 10, y, 7);
    }
    for (int t = 0; t < 3 * s; ++t) {
        for (int x = 31 * s; x < right; ++x) set(x, 215 * s + t, 15), set(31 * s + t, x * bottom / right, 15);
    }
    const int colors[3] = {12, 11, 13};
    for (int c = 0; c < 3; ++c) {
        for (int x = 31 * s; x < right; ++x) {
            double u = static_cast<double>(x - 31 * s) / (right - 31 * s);
            int y = static_cast<int>(bottom * (0.2 + 0.25 * c + 0.5 * u * u - 0.3 * u));
            for (int w = 0; w < (c == 0 ? 3 : 1) * s; ++w) set(x, y + w, colors[c]);
        }
    }
    for (int line = 0; line < 24; ++line) {  // text: eight-pixel glyph cells
        const int top = bottom + 8 * s + line * 10 * s;
        for (int ch = 0; ch < 40; ++ch) {
            for (int gy = 0; gy < 7 * s; ++gy)
                for (int gx = 0; gx < 7 * s; ++gx)
                    if (((ch * 7 + line * 3 + gx / s * 5 + gy / s * 3) % 4) == 0) set(8 * s + ch * 8 * s + gx, top + gy, 10 + line % 4);
        }
    }
    return p;
}

const graphics::Framebuffer& picture(int width) {
    static graphics::Framebuffer small = graphLike(640, 480);
    static graphics::Framebuffer large = graphLike(1280, 960);
    return width == 640 ? small : large;
}

void Sixel(benchmark::State& state) { bench::timeSixel(state, picture(static_cast<int>(state.range(0)))); }
BENCHMARK(Sixel)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

void Kitty(benchmark::State& state) { bench::timeKitty(state, picture(static_cast<int>(state.range(0)))); }
BENCHMARK(Kitty)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

// The same pixels through img2sixel, start of its process to its end.
void Img2sixel(benchmark::State& state) {
    const graphics::Framebuffer& p = picture(static_cast<int>(state.range(0)));
    const std::string base = "/tmp/meridun-bench-" + std::to_string(::getpid());
    {
        std::ofstream ppm(base + ".ppm", std::ios::binary);
        ppm << "P6\n" << p.width << " " << p.height << "\n255\n";
        for (uint8_t color : p.pixels) {
            uint32_t rgb = colors::vgaRgb(color);
            ppm.put(static_cast<char>(rgb >> 16)).put(static_cast<char>((rgb >> 8) & 0xFF)).put(static_cast<char>(rgb & 0xFF));
        }
    }
    const std::string command = "img2sixel -p 16 '" + base + ".ppm' > '" + base + ".six'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("img2sixel did not run (libsixel-bin)");
            break;
        }
    }
    std::ifstream six(base + ".six", std::ios::binary | std::ios::ate);
    state.counters["bytes"] = static_cast<double>(six.tellg());
    if (std::getenv("MERIDUN_KEEP_BENCH_FILES") == nullptr) {
        std::remove((base + ".ppm").c_str());
        std::remove((base + ".six").c_str());
    }
}
BENCHMARK(Img2sixel)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
