/*
 * Creates one face in a fixed set of sizes up front and hands the fonts out by entry number; each
 * font is deleted along with its set.
 */
#include "screen/font_set.h"

// -round(points * 96 / 72); no entry falls on a half.
const int FontHeights[73] = {
    0,   -1,  -3,  -4,  -5,  -7,  -8,  -9,  -11, -12, -13, -15, -16, -17, -19, -20, -21, -23, -24,
    -25, -27, -28, -29, -31, -32, -33, -35, -36, -37, -39, -40, -41, -43, -44, -45, -47, -48, -49,
    -51, -52, -53, -55, -56, -57, -59, -60, -61, -63, -64, -65, -67, -68, -69, -71, -72, -73, -75,
    -76, -77, -79, -80, -81, -83, -84, -85, -87, -88, -89, -91, -92, -93, -95, -96,
};

SizedFont::SizedFont(int points, const char* face)
    : font(CreateFontA(FontHeights[points], 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, face)) {}

SizedFont::~SizedFont() {
    if (font != nullptr) DeleteObject(font);
}

FontSet::FontSet(const char* face) : face(face) {
    // Built in place because a SizedFont cannot be copied.
    for (int entry = 0; entry < SizeCount; ++entry) fonts[entry].emplace(Sizes[entry], face);
}

FontSet::~FontSet() = default;

HFONT FontSet::Font(int entry) const {
    if (entry < 0 || entry >= SizeCount) return nullptr;
    return fonts[entry]->Handle();
}
