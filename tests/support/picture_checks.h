// Pictures for the encoder tests and a way back from the bytes the encoders
// and outside decoders produce to colour numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/framebuffer.h"

namespace picture_test {

// Random blocks, lines and single pixels of all 16 colours: runs of every
// length, bands with many colours and bands with one.
graphics::Framebuffer patterned(int width, int height, uint32_t seed);

// The colour number of the VGA colour nearest to an RGB value, or -1 when
// none is within a rounding error of it.
int vgaColorOf(uint8_t r, uint8_t g, uint8_t b);

// An 8-bit RGB, RGBA or palette PNG, without interlacing, as RGB rows.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};
bool readPng(const std::string& bytes, RgbImage& image, std::string& error);

std::string readFile(const std::string& path);

}  // namespace picture_test
