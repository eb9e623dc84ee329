// The built-in DejaVu faces, read with stb_truetype. Sizes are worked in 1/64 pixel and rounded the
// way the program's dialogs were first laid out, so that text keeps its width and its line height:
// each advance to the nearest whole pixel, the ascent and descent outwards.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <cstdint>

#include "platform/gdi/font_faces.h"

// The font files, from embedded_fonts.S.
extern "C" const unsigned char pintaloo_dejavu_sans[];
extern "C" const unsigned char pintaloo_dejavu_sans_end[];
extern "C" const unsigned char pintaloo_dejavu_sans_bold[];
extern "C" const unsigned char pintaloo_dejavu_sans_bold_end[];

namespace platform::core {

struct FontFace {
    stbtt_fontinfo info{};
    int unitsPerEm = 0;
    int ascender = 0;
    int descender = 0;  // negative: below the baseline
};

namespace {

// Font units to 1/64 pixel at an em of `pixels`: a 16.16 scale first, each step rounded half away
// from zero.
std::int64_t ToSixtyFourths(const FontFace& face, std::int64_t units, int pixels) {
    const std::int64_t scale = ((std::int64_t{pixels} * 64 << 16) + face.unitsPerEm / 2) / face.unitsPerEm;
    const std::int64_t magnitude = ((units < 0 ? -units : units) * scale + 0x8000) >> 16;
    return units < 0 ? -magnitude : magnitude;
}

int RoundUp(std::int64_t sixtyFourths) { return static_cast<int>((sixtyFourths + 63) >> 6); }
int RoundNearest(std::int64_t sixtyFourths) { return static_cast<int>((sixtyFourths + 32) >> 6); }

bool Load(FontFace& face, const unsigned char* begin, const unsigned char* end) {
    if (end <= begin || stbtt_GetFontOffsetForIndex(begin, 0) != 0) return false;
    if (stbtt_InitFont(&face.info, begin, 0) == 0) return false;
    face.unitsPerEm = ttUSHORT(face.info.data + face.info.head + 18);
    if (face.unitsPerEm <= 0) return false;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&face.info, &face.ascender, &face.descender, &lineGap);
    return face.ascender > face.descender;
}

const FontFace* Loaded(const unsigned char* begin, const unsigned char* end) {
    auto* face = new FontFace;  // read once, kept for the life of the process
    if (Load(*face, begin, end)) return face;
    delete face;
    return nullptr;
}

}  // namespace

const FontFace* RegularFace() {
    static const FontFace* face = Loaded(pintaloo_dejavu_sans, pintaloo_dejavu_sans_end);
    return face;
}

const FontFace* BoldFace() {
    static const FontFace* face = Loaded(pintaloo_dejavu_sans_bold, pintaloo_dejavu_sans_bold_end);
    return face;
}

FontMetrics FaceMetrics(const FontFace& face, int pixels) {
    FontMetrics metrics;
    metrics.ascent = RoundUp(ToSixtyFourths(face, face.ascender, pixels));
    metrics.descent = -RoundUp(ToSixtyFourths(face, face.descender, pixels));
    metrics.height = RoundUp(ToSixtyFourths(face, std::int64_t{face.ascender} - face.descender, pixels));
    return metrics;
}

GlyphImage RenderGlyph(const FontFace& face, int code, int pixels) {
    GlyphImage image;
    const int glyph = stbtt_FindGlyphIndex(&face.info, code);
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
    image.advance = RoundNearest(ToSixtyFourths(face, advance, pixels));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetGlyphBox(&face.info, glyph, &x0, &y0, &x1, &y1) == 0) return image;  // nothing to draw
    // The outline's box in whole pixels: widened sideways; its top and bottom to the nearest pixel,
    // where hinting would snap them.
    image.outline.left = static_cast<int>(ToSixtyFourths(face, x0, pixels) >> 6);
    image.outline.right = RoundUp(ToSixtyFourths(face, x1, pixels));
    image.outline.top = -RoundNearest(ToSixtyFourths(face, y1, pixels));
    image.outline.bottom = -RoundNearest(ToSixtyFourths(face, y0, pixels));
    const float scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(pixels));
    PixelBox& p = image.picture;
    stbtt_GetGlyphBitmapBox(&face.info, glyph, scale, scale, &p.left, &p.top, &p.right, &p.bottom);
    if (p.Empty()) {
        p = PixelBox{};
        return image;
    }
    const int width = p.right - p.left;
    image.coverage.assign(static_cast<std::size_t>(width) * (p.bottom - p.top), 0);
    stbtt_MakeGlyphBitmap(&face.info, image.coverage.data(), width, p.bottom - p.top, width, scale, scale, glyph);
    return image;
}

}  // namespace platform::core
