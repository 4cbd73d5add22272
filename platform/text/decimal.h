// Numbers in the control strings sent to the terminal, written straight into
// the frame being built: no format string, no locale.
#pragma once

namespace formatting {

inline constexpr int longestDecimal = 10;  // digits of the largest int

// Writes value in decimal at to, a negative value as 0; returns the bytes
// written, at most longestDecimal.
int writeDecimal(char* to, int value);

}  // namespace formatting
