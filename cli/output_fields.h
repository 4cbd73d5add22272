// Fields of the command line's machine-readable output, quoted once for
// every command that prints CSV or JSON.
#pragma once

#include <string>

namespace meridun {

// A CSV field, quoted (RFC 4180) only where it holds a comma, a quote or a line end.
std::string csvField(const std::string& text);

// A JSON string, its quotes, backslashes and control bytes escaped.
std::string jsonString(const std::string& text);

}  // namespace meridun
