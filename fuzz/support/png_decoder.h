// PNG bytes back to text colours through libpng's own reader, for checking
// the PNG encoder with a decoder that is not its own.
#pragma once

#include <string>

#include "platform/graphics/framebuffer.h"

namespace fuzz_support {

// False with the reason in fault when libpng refuses the bytes or a pixel
// is none of the sixteen text colours exactly.
bool decodePng(const std::string& bytes, graphics::Framebuffer& picture, std::string& fault);

}  // namespace fuzz_support
