// The two faces the text functions draw with, DejaVu Sans and DejaVu Sans Bold, built into the
// program: their metrics at a pixel size and their glyphs as coverage images.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::core {

// Measured the way the dialogs were laid out: the ascent and descent rounded away from the
// baseline, the cell (ascent plus descent of the design, rounded up) as the line height.
struct FontMetrics {
    int ascent = 0;   // baseline below the top of the cell
    int descent = 0;  // bottom of the cell below the baseline
    int height = 0;   // the cell
};

// Whole pixels relative to the pen on the baseline: x to the right, y downwards (so mostly negative).
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

// One character: how far it moves the pen, the box its outline measures (what text extents count),
// and its picture, coverage 0 to 255 a row after another, whose box may be a pixel wider where the
// outline ends just past a pixel's edge.
struct GlyphImage {
    int advance = 0;
    PixelBox outline;
    PixelBox picture;
    std::vector<std::uint8_t> coverage;
};

struct FontFace;

// Null when the built-in font data cannot be read.
const FontFace* RegularFace();
const FontFace* BoldFace();

FontMetrics FaceMetrics(const FontFace& face, int pixels);
// The glyph for a Unicode character; a character the face lacks gets its missing-glyph box.
GlyphImage RenderGlyph(const FontFace& face, int code, int pixels);

}  // namespace platform::core
