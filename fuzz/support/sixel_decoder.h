// A sixel decoder of the fuzz targets' own, strict where a terminal is
// lenient: the device control string with its raster attributes, colour
// definitions in percent, bands, carriage returns and repeats, and nothing
// else. Each pixel painted becomes the text colour its register was defined
// as; a pixel never painted stays noColor.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/framebuffer.h"

namespace fuzz_support {

inline constexpr uint8_t noColor = 255;

// False with the reason in fault for any byte out of place, a register used
// before it was defined or defined as no text colour, or a sixel outside
// the raster's size.
bool decodeSixel(const std::string& bytes, graphics::Framebuffer& picture, std::string& fault);

// The text colour an RGB value in percent stands for, or -1.
int textColorOfPercent(int red, int green, int blue);

}  // namespace fuzz_support
