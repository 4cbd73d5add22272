// Expected rows typed as they read: a row inside the screen frame, the frame's
// edges, the status line.
#pragma once

#include <string>

namespace harness {

// Characters, not bytes: a glyph such as "é" takes one cell.
inline std::size_t cellsOf(const std::string& text) {
    std::size_t cells = 0;
    for (unsigned char c : text) cells += (c & 0xC0) != 0x80;
    return cells;
}

// Text from column 2, padded with blanks to column 79, between the frame's
// sides, with the line end that screenText puts after every row.
inline std::string framed(const std::string& inside) {
    const std::size_t cells = cellsOf(inside);
    return "║" + inside + std::string(cells < 78 ? 78 - cells : 0, ' ') + "║\n";
}

inline const std::string frameTop =
    "╔══════════════════════════════════════════════════════════════════════════════╗\n";
inline const std::string frameBottom =
    "╚══════════════════════════════════════════════════════════════════════════════╝\n";

// The status line (row 25) as rowText gives it.
inline std::string statusText(const std::string& text) {
    const std::size_t cells = cellsOf(text);
    return text + std::string(cells < 80 ? 80 - cells : 0, ' ');
}

// Empty framed rows.
inline std::string emptyRows(int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) rows += framed("");
    return rows;
}

}  // namespace harness
