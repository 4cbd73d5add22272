#include "fuzz/support/png_decoder.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace fuzz_support {

namespace {

constexpr uint32_t vgaColors[16] = {
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
};

int textColorOf(uint32_t rgb) {
    for (int color = 0; color < 16; ++color) {
        if (vgaColors[color] == rgb) return color;
    }
    return -1;
}

}  // namespace

bool decodePng(const std::string& bytes, graphics::Framebuffer& picture, std::string& fault) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        fault = std::string("libpng refuses the header: ") + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        fault = std::string("libpng refuses the data: ") + image.message;
        png_image_free(&image);
        return false;
    }
    picture = graphics::Framebuffer{static_cast<int>(image.width), static_cast<int>(image.height),
                                    std::vector<uint8_t>(static_cast<std::size_t>(image.width) * image.height)};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const int color = textColorOf(static_cast<uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]));
        if (color < 0) {
            fault = "a pixel of none of the text colours";
            return false;
        }
        picture.pixels[i] = static_cast<uint8_t>(color);
    }
    return true;
}

}  // namespace fuzz_support
