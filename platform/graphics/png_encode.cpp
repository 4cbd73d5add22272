#include <png.h>

#include <csetjmp>
#include <vector>

#include "platform/graphics/png_encode.h"

namespace graphics {

namespace {

constexpr int bitsPerPixel = 4;  // sixteen colours, two pixels a byte

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

// Kept out of line: built inside encodePng, the vector's own loop variables
// would live across its setjmp.
[[gnu::noinline]] std::vector<png_text> textChunks(const std::vector<PngText>& texts) {
    std::vector<png_text> chunks;
    for (const PngText& text : texts) {
        png_text chunk{};
        chunk.compression = PNG_TEXT_COMPRESSION_NONE;
        chunk.key = const_cast<png_charp>(text.keyword.c_str());
        chunk.text = const_cast<png_charp>(text.text.c_str());
        chunk.text_length = text.text.size();
        chunks.push_back(chunk);
    }
    return chunks;
}

}  // namespace

std::string encodePng(const Framebuffer& picture, const std::vector<PngText>& texts) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        return {};
    }
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return {};
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Rows packed before setjmp, so that nothing with a destructor is live
    // across a longjmp from libpng.
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) + 1) / 2;
    std::vector<png_byte> packed(rowBytes * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* from = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        png_byte* to = packed.data() + static_cast<std::size_t>(y) * rowBytes;
        int x = 0;
        for (; x + 1 < picture.width; x += 2) *to++ = static_cast<png_byte>((from[x] & 15) << 4 | (from[x + 1] & 15));
        if (x < picture.width) *to = static_cast<png_byte>((from[x] & 15) << 4);
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) rows[static_cast<std::size_t>(y)] = &packed[static_cast<std::size_t>(y) * rowBytes];
    png_color palette[paletteSize];
    for (int i = 0; i < paletteSize; ++i) {
        const uint32_t rgb = picture.palette[static_cast<std::size_t>(i)];
        palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)};
    }
    const std::vector<png_text> chunks = textChunks(texts);

    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 bitsPerPixel, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, paletteSize);
    if (!chunks.empty()) png_set_text(png, info, const_cast<png_text*>(chunks.data()), static_cast<int>(chunks.size()));
    // Flat colours compress best unfiltered: on the graphs themselves
    // smaller than with any filter, at the default level in about a
    // millisecond at 640 x 480.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace graphics
