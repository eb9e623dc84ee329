// Fonts and text: CreateFontA, TextOutA and GetTextExtentPoint32A, drawn from the DejaVu Sans faces
// built into the program (embedded_fonts.S), so every system lays out and draws the same glyphs.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi/font_faces.h"
#include "platform/gdi/gdi_draw.h"

using namespace platform::core;

namespace {

constexpr int kBoldWeight = 600;
constexpr int kDefaultCellHeight = 16;
constexpr int kMaxPixelSize = 1000;
constexpr std::uint32_t kBackgroundColour = 0x00FFFFFFu;  // there is no SetBkColor: the default white
// Rendered glyphs are kept until they take this much; then the cache starts again.
constexpr std::size_t kGlyphCacheBytes = 8u << 20;
// Shown only where a line is broken, which these functions never do: it takes no room.
constexpr int kSoftHyphen = 0xAD;

struct GlyphKey {
    bool bold;
    int pixels;
    int code;
    bool operator<(const GlyphKey& other) const {
        return std::tie(bold, pixels, code) < std::tie(other.bold, other.pixels, other.code);
    }
};

struct TextCache {
    std::mutex lock;
    std::map<GlyphKey, GlyphImage> glyphs;
    std::size_t bytes = 0;
};

TextCache& Cache() {
    static TextCache* cache = new TextCache;  // lives as long as the process
    return *cache;
}

bool IsBold(const HFONT__& font) {
    if (font.weight >= kBoldWeight) return true;
    std::string face(font.face, strnlen(font.face, sizeof font.face));
    for (char& c : face) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return face.find("bold") != std::string::npos;
}

struct Sizing {
    const FontFace* face = nullptr;
    bool bold = false;
    int pixels = 0;  // the em in pixels
};

// The face and em size for a font object; no face when the embedded fonts cannot be read.
Sizing SizingFor(const HFONT__& object) {
    Sizing sizing;
    sizing.bold = IsBold(object);
    sizing.face = sizing.bold ? BoldFace() : RegularFace();
    if (sizing.face == nullptr) return sizing;
    int height = object.height != 0 ? object.height : kDefaultCellHeight;
    if (height < 0) {
        sizing.pixels = std::min(-height, kMaxPixelSize);
        return sizing;
    }
    // A positive height is the whole cell: scale the em so ascent plus descent fit it.
    height = std::min(height, kMaxPixelSize);
    const int cell = FaceMetrics(*sizing.face, height).height;
    sizing.pixels = cell <= 0 ? height : std::max(1, (height * height + cell / 2) / cell);
    return sizing;
}

// The length of the well-formed UTF-8 sequence at text[0] (at most `left` bytes) and its code, or 0
// when there is none there: a stray continuation byte, a cut or overlong sequence, a surrogate, a
// code past U+10FFFF.
int Utf8Sequence(const unsigned char* text, int left, int& code) {
    const unsigned char lead = text[0];
    int length = 0;
    int least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (length > left) return 0;
    for (int i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (text[i] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// The characters up to the first NUL. The texts are UTF-8 (the translations' letters: ł, ś, ş, ğ,
// ı); a byte that starts no well-formed sequence is a Latin-1 character, as every text was once,
// whose code is the Unicode one.
std::vector<int> Codes(LPCSTR text, int length) {
    std::vector<int> codes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int end = 0;
    while (end < length && bytes[end] != '\0') ++end;
    codes.reserve(static_cast<std::size_t>(end));
    for (int i = 0; i < end;) {
        int code = 0;
        const int sequence = bytes[i] < 0x80 ? 0 : Utf8Sequence(bytes + i, end - i, code);
        codes.push_back(sequence > 0 ? code : bytes[i]);
        i += sequence > 0 ? sequence : 1;
    }
    return codes;
}

const GlyphImage& Glyph(TextCache& cache, const Sizing& sizing, int code) {
    const GlyphKey key{sizing.bold, sizing.pixels, code};
    auto found = cache.glyphs.find(key);
    if (found != cache.glyphs.end()) return found->second;
    GlyphImage image = RenderGlyph(*sizing.face, code, sizing.pixels);
    cache.bytes += image.coverage.size() + sizeof image;
    return cache.glyphs.emplace(key, std::move(image)).first->second;
}

struct PlacedGlyph {
    const GlyphImage* image;
    int pen;  // from the left of the text's box
};

// A line of text: each glyph's pen position and the box that holds every pen step and every
// outline. The box is the cell, widened for outlines that reach out of it: to the left (the text
// then moves right), to the right and below (a low underscore).
struct Layout {
    int ascent = 0;
    int width = 0;
    int height = 0;
    std::vector<PlacedGlyph> glyphs;
};

Layout Lay(TextCache& cache, const Sizing& sizing, const std::vector<int>& codes) {
    // Emptied only here, before a layout, which holds on to the glyphs it uses.
    if (cache.bytes > kGlyphCacheBytes) {
        cache.glyphs.clear();
        cache.bytes = 0;
    }
    Layout layout;
    const FontMetrics metrics = FaceMetrics(*sizing.face, sizing.pixels);
    layout.ascent = metrics.ascent;
    layout.height = metrics.height;
    int pen = 0;
    int left = 0;
    int right = 0;
    for (int code : codes) {
        if (code == kSoftHyphen) continue;
        const GlyphImage& image = Glyph(cache, sizing, code);
        if (!image.outline.Empty()) {
            left = std::min(left, pen + image.outline.left);
            right = std::max(right, pen + image.outline.right);
            layout.height = std::max(layout.height, metrics.ascent + image.outline.bottom);
        }
        layout.glyphs.push_back({&image, pen});
        pen += image.advance;
        right = std::max(right, pen);
    }
    for (PlacedGlyph& glyph : layout.glyphs) glyph.pen -= left;
    layout.width = right - left;
    return layout;
}

// The coverage of the whole line in its box, row after row.
std::vector<std::uint8_t> Coverage(const Layout& layout) {
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(layout.width) * layout.height, 0);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        const PixelBox& picture = glyph.image->picture;
        const int width = picture.right - picture.left;
        for (int row = picture.top; row < picture.bottom; ++row) {
            const int y = layout.ascent + row;
            if (y < 0 || y >= layout.height) continue;
            const std::uint8_t* in = glyph.image->coverage.data() + static_cast<std::size_t>(row - picture.top) * width;
            for (int col = picture.left; col < picture.right; ++col) {
                const int x = glyph.pen + col;
                if (x < 0 || x >= layout.width) continue;
                std::uint8_t& a = alpha[static_cast<std::size_t>(y) * layout.width + x];
                a = std::max(a, in[col - picture.left]);  // where glyphs overlap the darker wins
            }
        }
    }
    return alpha;
}

HFONT__* FontOf(HDC__* dc) {
    HFONT__* font = FindFont(dc->font);
    return font != nullptr ? font : DefaultFont();
}

}  // namespace

namespace platform::core {

HFONT__* DefaultFont() {
    static HFONT__* font = [] {
        auto* f = new HFONT__;  // a stock object, never freed
        f->stock = true;
        f->height = kDefaultCellHeight;
        f->weight = 400;
        std::strcpy(f->face, "System");
        RegisterGdiObject(f);
        return f;
    }();
    return font;
}

}  // namespace platform::core

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    auto* font = new HFONT__;
    font->height = height;
    font->weight = weight;
    if (face != nullptr) std::strncpy(font->face, face, sizeof font->face - 1);
    RegisterGdiObject(font);
    return font;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size) {
    HDC__* dc = FindDc(hdc);
    if (dc == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
    const Sizing sizing = SizingFor(*FontOf(dc));
    if (sizing.face == nullptr) return FALSE;
    TextCache& cache = Cache();
    std::lock_guard guard(cache.lock);
    const Layout layout = Lay(cache, sizing, Codes(text, length));
    size->cx = layout.width;
    size->cy = layout.height;
    return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    HDC__* dc = FindDc(hdc);
    if (dc == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
    const std::vector<int> codes = Codes(text, length);
    if (codes.empty()) return TRUE;
    const Sizing sizing = SizingFor(*FontOf(dc));
    if (sizing.face == nullptr) return FALSE;
    TextCache& cache = Cache();
    std::lock_guard guard(cache.lock);
    const Layout layout = Lay(cache, sizing, codes);
    const std::vector<std::uint8_t> alpha = Coverage(layout);

    // The text's box has its top left corner at (x, y), the baseline the ascent below its top.
    const int left = x + dc->originX;
    const int top = y + dc->originY;
    const COLORREF c = dc->textColour;
    const std::uint32_t red = c & 0xFFu;
    const std::uint32_t green = (c >> 8) & 0xFFu;
    const std::uint32_t blue = (c >> 16) & 0xFFu;
    const Box area{left, top, left + layout.width, top + layout.height};
    Surface* target = dc->target;
    const bool opaque = dc->bkMode == OPAQUE;
    ForEachClipPiece(dc, area, [&](const Box& piece) {
        for (int row = piece.top; row < piece.bottom; ++row) {
            const std::uint8_t* in = alpha.data() + static_cast<std::size_t>(row - top) * layout.width;
            std::uint32_t* out = target->Row(row);
            for (int col = piece.left; col < piece.right; ++col) {
                const std::uint32_t a = in[col - left];
                const std::uint32_t under = opaque ? kBackgroundColour : out[col];
                if (a == 0) {
                    out[col] = under;
                    continue;
                }
                const auto mix = [&](std::uint32_t fg, std::uint32_t bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
                out[col] = (mix(red, (under >> 16) & 0xFFu) << 16) | (mix(green, (under >> 8) & 0xFFu) << 8) |
                           mix(blue, under & 0xFFu);
            }
        }
    });
    return TRUE;
}
