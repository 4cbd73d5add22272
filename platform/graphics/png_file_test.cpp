/*
 * Encodes a small picture of every colour, decodes it with libpng and compares colours, then
 * checks refusals and the written file. The file test compares with a second encoding, so it
 * relies on equal pictures giving equal bytes.
 */
#include "platform/graphics/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/text/palette.h"

namespace {

// Every colour, on an odd width so that the last byte of a row is half used.
graphics::Framebuffer sampler() {
    graphics::Framebuffer picture{17, 3, {}};
    // Rows start at colours 0, 5 and 10, so swapped rows would show; column 16 wraps round to its
    // row's first colour.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(static_cast<uint8_t>((x + 5 * y) % 16));
    return picture;
}

// Decoded by libpng's own reader into plain RGB.
std::vector<uint8_t> decodeRgb(const std::string& png, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    // Set after the header read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which depends on it: 17 * 3 * 3 = 153 bytes for the sampler.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

TEST(PngFile, DecodesBackToTheSameColours) {
    const graphics::Framebuffer picture = sampler();
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = decodeRgb(graphics::encodePng(picture), width, height);
    // A failed decode leaves both at 0, so the test stops here before it indexes an empty rgb.
    ASSERT_EQ(width, picture.width);
    ASSERT_EQ(height, picture.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t expected = colors::vgaRgb(picture.pixels[i]);
        const uint32_t actual = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
        ASSERT_EQ(actual, expected) << "pixel " << i;
    }
}

TEST(PngFile, RefusesAPictureWithoutPixelsAndAPathThatCannotBeWritten) {
    EXPECT_TRUE(graphics::encodePng(graphics::Framebuffer{}).empty());
    // Sixteen pixels by its size, but only three given.
    EXPECT_TRUE(graphics::encodePng(graphics::Framebuffer{4, 4, std::vector<uint8_t>(3)}).empty());
    EXPECT_FALSE(graphics::writePngFile("/nonexistent-directory/graph.png", sampler()));
}

TEST(PngFile, WritesTheFile) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "meridun-png-test.png";
    ASSERT_TRUE(graphics::writePngFile(path.c_str(), sampler()));
    std::ifstream in(path, std::ios::binary);
    // Without the extra parentheses this would declare a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, graphics::encodePng(sampler()));
    std::filesystem::remove(path);
}

}  // namespace
