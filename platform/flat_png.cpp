#include "platform/flat_png.h"

#include <zlib.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/flat_deflate.h"

namespace graphics {
namespace {

constexpr char signature[] = "\x89PNG\r\n\x1a\n";
constexpr int bitsPerPixel = 4;
constexpr int indexedColour = 3;
constexpr std::size_t noFilter = 0;

void appendBigEndian(uint32_t value, std::string& out) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

// The chunk opened at lengthAt, its data now ending out: the length goes
// in front, the check of its type and data after.
void closeChunk(std::string& out, std::size_t lengthAt) {
    const std::size_t typeAt = lengthAt + 4;
    const uint32_t length = static_cast<uint32_t>(out.size() - typeAt - 4);
    for (int i = 0; i < 4; ++i) out[lengthAt + static_cast<std::size_t>(i)] = static_cast<char>(length >> (24 - 8 * i));
    const auto* typed = reinterpret_cast<const unsigned char*>(out.data() + typeAt);
    appendBigEndian(static_cast<uint32_t>(crc32_z(crc32(0L, Z_NULL, 0), typed, out.size() - typeAt)), out);
}

std::size_t openChunk(const char* type, std::string& out) {
    const std::size_t lengthAt = out.size();
    out.append(4, '\0');
    out.append(type, 4);
    return lengthAt;
}

// Eight pixels into four bytes, the first of each pair in the high half:
// each pair's two bytes made one, then the made bytes drawn together. The
// lanes as a little-endian machine loads them.
uint32_t packEight(const uint8_t* from) {
    uint64_t eight;
    std::memcpy(&eight, from, sizeof eight);
    eight &= 0x0F0F0F0F0F0F0F0Fu;
    uint64_t pairs = ((eight << 4) & 0x00F000F000F000F0u) | ((eight >> 8) & 0x000F000F000F000Fu);
    pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFFu;
    return static_cast<uint32_t>(pairs | pairs >> 16);
}

// Each row behind its filter byte, two pixels a byte.
std::string packedRows(const Framebuffer& picture, std::size_t rowBytes) {
    std::string rows(rowBytes * static_cast<std::size_t>(picture.height), '\0');
    const std::size_t width = static_cast<std::size_t>(picture.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        const uint8_t* from = picture.pixels.data() + y * width;
        auto* to = reinterpret_cast<uint8_t*>(rows.data() + y * rowBytes);
        *to++ = noFilter;
        std::size_t x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (; x + 8 <= width; x += 8, to += 4) {
                const uint32_t four = packEight(from + x);
                std::memcpy(to, &four, sizeof four);
            }
        }
        for (; x + 1 < width; x += 2) *to++ = static_cast<uint8_t>((from[x] & 15) << 4 | (from[x + 1] & 15));
        if (x < width) *to = static_cast<uint8_t>((from[x] & 15) << 4);
    }
    return rows;
}

}  // namespace

std::string encodeFlatPng(const Framebuffer& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        return {};
    }
    std::string out(signature, sizeof signature - 1);
    std::size_t chunk = openChunk("IHDR", out);
    appendBigEndian(static_cast<uint32_t>(picture.width), out);
    appendBigEndian(static_cast<uint32_t>(picture.height), out);
    out += static_cast<char>(bitsPerPixel);
    out += static_cast<char>(indexedColour);
    out.append(3, '\0');  // deflate, adaptive filters, not interlaced
    closeChunk(out, chunk);

    chunk = openChunk("PLTE", out);
    for (uint32_t rgb : picture.palette) {
        for (int shift = 16; shift >= 0; shift -= 8) out += static_cast<char>(rgb >> shift);
    }
    closeChunk(out, chunk);

    const std::size_t rowBytes = 1 + (static_cast<std::size_t>(picture.width) + 1) / 2;
    const std::string rows = packedRows(picture, rowBytes);
    chunk = openChunk("IDAT", out);
    appendFlatDeflate(reinterpret_cast<const uint8_t*>(rows.data()), rows.size(), rowBytes, out);
    closeChunk(out, chunk);

    closeChunk(out, openChunk("IEND", out));
    return out;
}

}  // namespace graphics
