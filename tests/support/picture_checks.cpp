#include "tests/support/picture_checks.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/text/palette.h"

namespace picture_test {

graphics::Framebuffer patterned(int width, int height, uint32_t seed) {
    graphics::Framebuffer p{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height, 1)};
    std::mt19937 random(seed);
    auto set = [&](int x, int y, int color) {
        if (x >= 0 && y >= 0 && x < width && y < height) p.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<uint8_t>(color);
    };
    for (int i = 0; i < 40; ++i) {  // blocks
        int x0 = static_cast<int>(random() % width), y0 = static_cast<int>(random() % height);
        int w = 1 + static_cast<int>(random() % (width / 3 + 1)), h = 1 + static_cast<int>(random() % (height / 3 + 1));
        int color = static_cast<int>(random() % 16);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) set(x, y, color);
    }
    for (int i = 0; i < 30; ++i) {  // lines, one pixel wide
        int color = static_cast<int>(random() % 16);
        int y = static_cast<int>(random() % height);
        for (int x = 0; x < width; ++x) set(x, y + (x % 7 == 0 ? 1 : 0), color);
        int x = static_cast<int>(random() % width);
        for (int yy = 0; yy < height; ++yy) set(x, yy, color);
    }
    for (int i = 0; i < width * height / 20; ++i) {
        set(static_cast<int>(random() % width), static_cast<int>(random() % height), static_cast<int>(random() % 16));
    }
    return p;
}

int vgaColorOf(uint8_t r, uint8_t g, uint8_t b) {
    for (int color = 0; color < 16; ++color) {
        uint32_t rgb = colors::vgaRgb(color);
        int dr = static_cast<int>(rgb >> 16) - r, dg = static_cast<int>((rgb >> 8) & 0xFF) - g,
            db = static_cast<int>(rgb & 0xFF) - b;
        if (std::abs(dr) <= 3 && std::abs(dg) <= 3 && std::abs(db) <= 3) return color;
    }
    return -1;
}

namespace {

uint32_t bigEndian(const std::string& s, std::size_t at) {
    return (uint32_t{static_cast<uint8_t>(s[at])} << 24) | (uint32_t{static_cast<uint8_t>(s[at + 1])} << 16) |
           (uint32_t{static_cast<uint8_t>(s[at + 2])} << 8) | static_cast<uint8_t>(s[at + 3]);
}

int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

bool readPng(const std::string& bytes, RgbImage& image, std::string& error) {
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        error = "not a PNG";
        return false;
    }
    int depth = 0, type = 0, interlace = 0;
    std::string palette, data;
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        uint32_t length = bigEndian(bytes, at);
        std::string kind = bytes.substr(at + 4, 4);
        if (at + 12 + length > bytes.size()) break;
        std::string body = bytes.substr(at + 8, length);
        if (kind == "IHDR") {
            image.width = static_cast<int>(bigEndian(body, 0));
            image.height = static_cast<int>(bigEndian(body, 4));
            depth = static_cast<uint8_t>(body[8]);
            type = static_cast<uint8_t>(body[9]);
            interlace = static_cast<uint8_t>(body[12]);
        } else if (kind == "PLTE") {
            palette = body;
        } else if (kind == "IDAT") {
            data += body;
        }
        at += 12 + length;
    }
    const int channels = type == 2 ? 3 : type == 6 ? 4 : type == 3 ? 1 : 0;
    if (depth != 8 || channels == 0 || interlace != 0) {
        error = "PNG of depth " + std::to_string(depth) + ", type " + std::to_string(type) + " not read here";
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) * channels;
    std::vector<uint8_t> raw((stride + 1) * image.height);
    uLongf rawLength = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawLength, reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size())) !=
            Z_OK ||
        rawLength != raw.size()) {
        error = "PNG data does not inflate to its size";
        return false;
    }
    std::vector<uint8_t> previous(stride, 0), row(stride);
    image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* line = raw.data() + y * (stride + 1);
        const int filter = line[0];
        for (std::size_t i = 0; i < stride; ++i) {
            int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
            int b = previous[i];
            int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
            int predictor = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth(a, b, c) : 0;
            row[i] = static_cast<uint8_t>(line[1 + i] + predictor);
        }
        for (int x = 0; x < image.width; ++x) {
            uint8_t* out = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            if (type == 3) {
                std::size_t entry = row[x] * 3u;
                if (entry + 2 >= palette.size()) {
                    error = "palette index out of range";
                    return false;
                }
                for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(palette[entry + k]);
            } else {
                for (int k = 0; k < 3; ++k) out[k] = row[x * channels + k];
            }
        }
        previous = row;
    }
    return true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace picture_test
