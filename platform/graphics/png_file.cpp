/*
 * Encodes the whole picture in memory first, so a failed encoding returns false before path is
 * touched.
 */
#include "platform/graphics/png_file.h"

#include "platform/os/files.h"

namespace graphics {

bool writePngFile(const char* path, const Framebuffer& picture, const std::vector<PngText>& texts) {
    const std::string bytes = encodePng(picture, texts);
    return !bytes.empty() && os::replaceFile(path, bytes.data(), bytes.size());
}

}  // namespace graphics
