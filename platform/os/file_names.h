// File names between the file system (UTF-8) and the console, whose screen
// and keyboard speak code page 437, so that every listed name can be typed
// back and found.
#pragma once

#include <string>

namespace os {

// A UTF-8 name as code page 437 bytes for the screen, to be written as
// glyphs (below 32 too): "?" for a character the code page has no glyph for,
// for a byte that is not UTF-8, and for a control character, which no key
// types back.
std::string nameForScreen(const char* utf8Name);

// A typed name, in code page 437 bytes, as the UTF-8 name to open: every
// byte but the printable ASCII ones becomes the character of its glyph.
std::string nameFromScreen(const char* typedName);

}  // namespace os
