#include "platform/terminal/picture_geometry.h"

#include "platform/console/console.h"
#include "platform/terminal/renderer.h"

namespace terminal {
namespace {

// Wide enough for a cell count times any size a reply can carry.
int clampPixels(long long pixels) {
    if (pixels < 1) return 1;
    return pixels > largestPicturePixels ? largestPicturePixels : static_cast<int>(pixels);
}

}  // namespace

PixelSize pictureSizeFor(PixelSize textArea, std::optional<PixelSize> terminalLimit) {
    PixelSize size = {clampPixels(textArea.width), clampPixels(textArea.height)};
    if (terminalLimit && terminalLimit->width > 0 && terminalLimit->width < size.width) {
        size.width = terminalLimit->width;
    }
    if (terminalLimit && terminalLimit->height > 0 && terminalLimit->height < size.height) {
        size.height = terminalLimit->height;
    }
    return size;
}

PictureGeometry pictureGeometryFor(int columns, int rows, int windowPixelWidth, int windowPixelHeight,
                                   const TerminalTraits& replies) {
    PictureGeometry g;
    Placement at = placementFor(columns, rows);
    g.column = at.column;
    g.row = at.row;
    if (columns <= 0 || rows <= 0) return g;

    int cellWidth = 0;
    int cellHeight = 0;
    if (windowPixelWidth > 0 && windowPixelHeight > 0) {
        cellWidth = windowPixelWidth / columns;
        cellHeight = windowPixelHeight / rows;
    } else if (replies.cellPixelWidth > 0 && replies.cellPixelHeight > 0) {
        cellWidth = replies.cellPixelWidth;
        cellHeight = replies.cellPixelHeight;
    } else if (replies.windowPixelWidth > 0 && replies.windowPixelHeight > 0) {
        cellWidth = replies.windowPixelWidth / columns;
        cellHeight = replies.windowPixelHeight / rows;
    }
    if (cellWidth <= 0 || cellHeight <= 0) return g;

    const int usedColumns = columns < console::screenColumns ? columns : console::screenColumns;
    int usedRows = rows - g.row - 1;  // a picture reaching the last row may scroll it
    if (usedRows > console::screenRows) usedRows = console::screenRows;
    if (usedRows < 1) usedRows = 1;
    g.pixelWidth = clampPixels(static_cast<long long>(usedColumns) * cellWidth);
    g.pixelHeight = clampPixels(static_cast<long long>(usedRows) * cellHeight);
    return g;
}

}  // namespace terminal
