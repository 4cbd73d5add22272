#include "platform/kitty.h"

#include <string>

#include "platform/flat_png.h"

namespace graphics {
namespace {

constexpr char base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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

// A PNG of four bits a pixel, a few kilobytes where the RGB was tens; made
// by the quick encoder, as the key that asked for it waits.
void appendKittyImage(const Framebuffer& picture, uint32_t imageId, std::string& out) {
    const std::string png = encodeFlatPng(picture);
    if (png.empty()) return;
    std::string payload;
    payload.reserve((png.size() + 2) / 3 * 4);
    appendBase64(reinterpret_cast<const unsigned char*>(png.data()), png.size(), payload);

    // The first chunk carries the keys; the others only say whether more follow.
    std::size_t offset = 0;
    do {
        const std::size_t length = payload.size() - offset < kittyChunkBytes ? payload.size() - offset : kittyChunkBytes;
        const bool more = offset + length < payload.size();
        out += "\x1b_G";
        if (offset == 0) {
            out += "a=T,f=100,i=" + std::to_string(imageId) + ",q=2,C=1,";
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
