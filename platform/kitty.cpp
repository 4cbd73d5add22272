#include "platform/kitty.h"

#include <zlib.h>

#include <string>

#include "platform/renderer.h"

namespace graphics {
namespace {

constexpr char base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int bytesPerPixel = 3;
// The pictures are large areas of one colour: fast compression already
// shrinks them a hundredfold, and the time is the user's wait.
constexpr int compressionLevel = 1;

void appendBase64(const unsigned char* data, std::size_t count, std::string& out) {
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += base64Digits[v >> 18];
        out += base64Digits[(v >> 12) & 63];
        out += base64Digits[(v >> 6) & 63];
        out += base64Digits[v & 63];
    }
    if (count - i == 1) {
        uint32_t v = uint32_t{data[i]} << 16;
        out += base64Digits[v >> 18];
        out += base64Digits[(v >> 12) & 63];
        out += "==";
    } else if (count - i == 2) {
        uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
        out += base64Digits[v >> 18];
        out += base64Digits[(v >> 12) & 63];
        out += base64Digits[(v >> 6) & 63];
        out += '=';
    }
}

}  // namespace

void appendKittyImage(const Framebuffer& picture, uint32_t imageId, std::string& out) {
    const std::size_t pixelCount = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    std::string rgb(pixelCount * bytesPerPixel, '\0');
    for (std::size_t i = 0; i < pixelCount; ++i) {
        uint32_t color = picture.palette[picture.pixels[i] & 15];
        rgb[i * 3] = static_cast<char>(color >> 16);
        rgb[i * 3 + 1] = static_cast<char>((color >> 8) & 0xFF);
        rgb[i * 3 + 2] = static_cast<char>(color & 0xFF);
    }
    uLongf packedLength = compressBound(static_cast<uLong>(rgb.size()));
    std::string packed(packedLength, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLength, reinterpret_cast<const Bytef*>(rgb.data()),
              static_cast<uLong>(rgb.size()), compressionLevel);
    std::string payload;
    payload.reserve((packedLength + 2) / 3 * 4);
    appendBase64(reinterpret_cast<const unsigned char*>(packed.data()), packedLength, payload);

    // The first chunk carries the keys; the others only say whether more follow.
    std::size_t offset = 0;
    do {
        const std::size_t length = payload.size() - offset < kittyChunkBytes ? payload.size() - offset : kittyChunkBytes;
        const bool more = offset + length < payload.size();
        out += "\x1b_G";
        if (offset == 0) {
            out += "a=T,f=24,o=z,s=" + std::to_string(picture.width) + ",v=" + std::to_string(picture.height) +
                   ",i=" + std::to_string(imageId) + ",q=2,C=1,";
        }
        out += more ? "m=1;" : "m=0;";
        out.append(payload, offset, length);
        out += "\x1b\\";
        offset += length;
    } while (offset < payload.size());
}

void appendKittyDelete(uint32_t imageId, std::string& out) {
    out += "\x1b_Ga=d,d=I,i=" + std::to_string(imageId) + ",q=2\x1b\\";
}

}  // namespace graphics
