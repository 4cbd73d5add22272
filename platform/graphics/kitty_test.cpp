#include "platform/graphics/kitty.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "platform/graphics/flat_png.h"
#include "platform/text/palette.h"
#include "tests/support/picture_checks.h"

namespace {

using graphics::Framebuffer;

struct Chunk {
    std::string keys;
    std::string payload;
};

// Splits the output into its escape sequences; anything else is a failure.
std::vector<Chunk> chunksOf(const std::string& out) {
    std::vector<Chunk> chunks;
    std::size_t at = 0;
    while (at < out.size()) {
        EXPECT_EQ(out.compare(at, 3, "\x1b_G"), 0) << "at byte " << at;
        std::size_t end = out.find("\x1b\\", at);
        std::size_t semicolon = out.find(';', at);
        if (end == std::string::npos || semicolon > end) {
            ADD_FAILURE() << "unterminated sequence at byte " << at;
            break;
        }
        chunks.push_back({out.substr(at + 3, semicolon - at - 3), out.substr(semicolon + 1, end - semicolon - 1)});
        at = end + 2;
    }
    return chunks;
}

std::string fromBase64(const std::string& text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        std::size_t value = digits.find(c);
        EXPECT_NE(value, std::string::npos) << "not base64: " << c;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return bytes;
}

TEST(Kitty, PayloadDecodesToThePixels) {
    for (Framebuffer picture : {picture_test::patterned(640, 480, 7), picture_test::patterned(5, 3, 8)}) {
        std::string out;
        graphics::appendKittyImage(picture, 42, out);
        std::vector<Chunk> chunks = chunksOf(out);
        ASSERT_FALSE(chunks.empty());
        EXPECT_EQ(chunks[0].keys, std::string("a=T,f=100,i=42,q=2,C=1,") + (chunks.size() > 1 ? "m=1" : "m=0"));
        std::string payload;
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_LE(chunks[i].payload.size(), graphics::kittyChunkBytes);
            if (i > 0) {
                EXPECT_EQ(chunks[i].keys, i + 1 < chunks.size() ? "m=1" : "m=0");
            }
            if (i + 1 < chunks.size()) {
                EXPECT_EQ(chunks[i].payload.size() % 4, 0u);
            }
            payload += chunks[i].payload;
        }
        // Decoded by libpng's own reader, as the terminal decodes it.
        const std::string png = fromBase64(payload);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
        ASSERT_EQ(static_cast<int>(image.width), picture.width);
        ASSERT_EQ(static_cast<int>(image.height), picture.height);
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
        int wrong = 0;
        for (std::size_t i = 0; i < picture.pixels.size() && wrong < 5; ++i) {
            uint32_t expected = colors::vgaRgb(picture.pixels[i]);
            uint32_t got = (uint32_t{rgb[i * 3]} << 16) | (uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
            if (got != expected) {
                ++wrong;
                ADD_FAILURE() << "pixel " << i << " is " << std::hex << got << ", not " << expected;
            }
        }
    }
}

TEST(Kitty, LargePicturesAreSentInSeveralChunks) {
    std::string out;
    graphics::appendKittyImage(picture_test::patterned(1280, 960, 9), 7, out);
    EXPECT_GT(chunksOf(out).size(), 2u);
}

// The protocol's PNG is the quick encoder's, far smaller than the RGB it
// replaces.
TEST(Kitty, PayloadIsThePngInBase64) {
    const Framebuffer picture = picture_test::patterned(640, 480, 3);
    std::string out;
    graphics::appendKittyImage(picture, 1, out);
    std::string payload;
    for (const Chunk& chunk : chunksOf(out)) payload += chunk.payload;
    const std::string png = graphics::encodeFlatPng(picture);
    EXPECT_EQ(fromBase64(payload), png);
    EXPECT_LE(payload.size(), (png.size() + 2) / 3 * 4);
}

TEST(Kitty, NoPixelsNothingSent) {
    std::string out;
    graphics::appendKittyImage(Framebuffer{}, 1, out);
    EXPECT_EQ(out, "");
}

TEST(Kitty, DeleteNamesTheImage) {
    std::string out;
    graphics::appendKittyDelete(31, out);
    EXPECT_EQ(out, "\x1b_Ga=d,d=I,i=31,q=2\x1b\\");
}

}  // namespace
