// File names between the file system (UTF-8) and the console, whose screen
// and keyboard speak code page 437, so that every listed name can be typed
// back and found.
#pragma once

#include <string>

namespace files {

// A UTF-8 name as code page 437 bytes for the screen: "?" for a character the
// code page has no glyph for, for a byte that is not UTF-8, and for a
// character that would land on a byte the console acts on (bell, backspace,
// line feed, carriage return), so a name can never move the cursor.
std::string nameForScreen(const char* utf8Name);

// A typed name, in code page 437 bytes, as the UTF-8 name to open. Bytes
// below 128 stay as they are.
std::string nameFromScreen(const char* typedName);

}  // namespace files
