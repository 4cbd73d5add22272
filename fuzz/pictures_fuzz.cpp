// Fuzz target for the picture encoders: a random canvas of text colours, of
// any size up to a few hundred pixels, as PNG (the file's and the terminal's
// quick one) and as sixel. Each must decode,
// by a decoder that is not its own, back to the same size and every pixel.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "fuzz/support/fuzz_entry.h"
#include "fuzz/support/png_decoder.h"
#include "fuzz/support/sixel_decoder.h"
#include "platform/graphics/flat_png.h"
#include "platform/graphics/png_encode.h"
#include "platform/graphics/sixel.h"

namespace {

constexpr int maxWidth = 320;
constexpr int maxHeight = 200;
constexpr std::size_t headerBytes = 3;  // the width in two, the height in one

[[noreturn]] void fail(const char* encoder, const std::string& why) {
    std::fprintf(stderr, "%s fault: %s\n", encoder, why.c_str());
    __builtin_trap();
}

// Runs of one colour, each byte a colour and a length, the bytes used over
// again until the canvas is full: long runs, single pixels and bands of many
// colours all come of it.
graphics::Framebuffer canvasFrom(const uint8_t* data, std::size_t size) {
    graphics::Framebuffer canvas;
    if (size < headerBytes) return canvas;
    canvas.width = (data[0] | data[1] << 8) % (maxWidth + 1);
    canvas.height = data[2] % (maxHeight + 1);
    canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height, 0);
    const std::size_t runs = size - headerBytes;
    std::size_t at = 0;
    for (std::size_t i = 0; runs > 0 && at < canvas.pixels.size(); ++i) {
        const uint8_t byte = data[headerBytes + i % runs];
        const std::size_t length = 1 + static_cast<std::size_t>(byte >> 4) * (byte >> 4);
        for (std::size_t k = 0; k < length && at < canvas.pixels.size(); ++k) canvas.pixels[at++] = byte & 15;
    }
    return canvas;
}

void expectSame(const char* encoder, const graphics::Framebuffer& decoded, const graphics::Framebuffer& canvas) {
    if (decoded.width != canvas.width || decoded.height != canvas.height) fail(encoder, "another size");
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
        if (decoded.pixels[i] == fuzz_support::noColor) fail(encoder, "a pixel never painted: " + std::to_string(i));
        if (decoded.pixels[i] != canvas.pixels[i]) fail(encoder, "another colour at pixel " + std::to_string(i));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const graphics::Framebuffer canvas = canvasFrom(data, size);
    std::string fault;

    for (const auto& [encoder, png] : {std::pair{"PNG", graphics::encodePng(canvas)},
                                       std::pair{"quick PNG", graphics::encodeFlatPng(canvas)}}) {
        // A PNG has no picture without pixels: none is made.
        if (canvas.width == 0 || canvas.height == 0) {
            if (!png.empty()) fail(encoder, "a file for a picture without pixels");
        } else {
            graphics::Framebuffer decoded;
            if (!fuzz_support::decodePng(png, decoded, fault)) fail(encoder, fault);
            expectSame(encoder, decoded, canvas);
        }
    }

    std::string sixel = "kept";  // the encoder appends
    graphics::appendSixel(canvas, sixel);
    if (sixel.compare(0, 4, "kept") != 0) fail("sixel", "what was there before is changed");
    graphics::Framebuffer decoded;
    if (!fuzz_support::decodeSixel(sixel.substr(4), decoded, fault)) fail("sixel", fault);
    expectSame("sixel", decoded, canvas);
    return 0;
}
