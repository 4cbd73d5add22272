// Drawing on a Framebuffer the way the graphs need it: a current colour,
// background, line width, fill and text justification, and the primitives
// that use them. Pure code: every picture can be checked by its pixels.
#pragma once

#include <cstdint>

#include "platform/framebuffer.h"

namespace graphics {

// The picture size that fixed pixel sizes are designed for; larger
// pictures draw them a whole number of times bigger.
inline constexpr int designWidth = 640;
inline constexpr int designHeight = 350;

// Line widths before scaling.
inline constexpr int normalWidth = 1;
inline constexpr int thickWidth = 3;

inline constexpr int whiteColor = 15;

// Coordinates further out than this are taken as this: far enough outside
// any picture, and small enough for exact integer line arithmetic.
inline constexpr int coordinateLimit = 1 << 24;

enum class HorizontalJustify : uint8_t { left, centre };
enum class VerticalJustify : uint8_t { top, centre };

struct Point {
    int x = 0;
    int y = 0;
};

struct Canvas {
    Framebuffer picture;
    int scale = 1;  // how many pixels a design pixel is wide and high
    uint8_t color = whiteColor;
    uint8_t background = 0;
    uint8_t fillColor = whiteColor;
    int lineWidth = normalWidth;  // design pixels
    HorizontalJustify horizontal = HorizontalJustify::left;
    VerticalJustify vertical = VerticalJustify::top;
};

// max(1, floor(min(width / 640, height / 350))).
int scaleFor(int pixelWidth, int pixelHeight);

// A picture of the size in colour 0 with the starting state: white lines 1
// pixel wide, solid white fill, text left and top, the scale of its size.
void startCanvas(Canvas& canvas, int pixelWidth, int pixelHeight);

int largestX(const Canvas& canvas);
int largestY(const Canvas& canvas);

// Colours use their low four bits.
void setColor(Canvas& canvas, int color);
// The colour of the picture where nothing has been drawn: pixels still in
// the old background take the new one.
void setBackgroundColor(Canvas& canvas, int color);
// normalWidth or thickWidth, in design pixels.
void setLineWidth(Canvas& canvas, int width);
void setSolidFill(Canvas& canvas, int color);
void setTextJustify(Canvas& canvas, HorizontalJustify horizontal, VerticalJustify vertical);

// Both ends included. A wide line grows across its main direction: up and
// down for a line that is more horizontal, left and right otherwise.
void drawLine(Canvas& canvas, Point from, Point to);
// The polygon closed back to its first corner: its inside in the fill
// colour, then its outline in the current colour and line width.
void fillPolygon(Canvas& canvas, const Point* corners, int count);
// A circle of a radius in design pixels, in the current colour and width.
void drawCircle(Canvas& canvas, Point centre, int radius);
// Text in the 8 x 8 font, placed by the justification; only the lit pixels
// of each glyph are drawn.
void drawText(Canvas& canvas, Point at, const char* text);

// Width in pixels of a text drawn at the canvas's scale.
int textWidth(const Canvas& canvas, const char* text);

// The picture reduced to a smaller size. Each pixel takes the rarest colour
// of the block it stands for (ties to the colour rarer in the whole picture),
// so one-pixel lines and the pixels of glyphs survive where sampling would
// drop them.
Framebuffer reducePicture(const Framebuffer& picture, int pixelWidth, int pixelHeight);

}  // namespace graphics
