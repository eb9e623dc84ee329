// Fonts and text: CreateFontA, TextOutA and GetTextExtentPoint32A, with glyphs from SDL_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/gdi_draw.h"

using namespace platform::core;

namespace {

// Measures and draws single-byte text with two font files, regular and bold. A font object holds
// only a request (height, weight, face); the glyph font is opened when text is first measured or
// drawn, then shared through a cache of weight and size. Both text calls go from the device
// context to its font object, then to the cached font, and convert the text to UTF-8. Drawing then
// blends the glyphs' coverage into the target surface, one clip piece at a time.
constexpr const char* kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kBoldWeight = 600;
constexpr int kDefaultCellHeight = 16;
constexpr int kMaxPixelSize = 1000;
constexpr std::uint32_t kBackgroundColour = 0x00FFFFFFu;  // there is no SetBkColor: the default white

struct FontCache {
    std::mutex lock;
    bool initTried = false;
    bool ready = false;
    // Keyed by (bold, size in points at 72 dpi, which is the pixel size of the em).
    std::map<std::pair<bool, int>, TTF_Font*> fonts;
};

FontCache& Cache() {
    static FontCache* cache = new FontCache;  // fonts stay open for the life of the process
    return *cache;
}

// The face name matters only here: "Arial Bold" with weight 400 is bold, while other names make no
// difference. strnlen bounds the read, so a name filling the whole array needs no terminator.
bool IsBold(const HFONT__& font) {
    if (font.weight >= kBoldWeight) return true;
    std::string face(font.face, strnlen(font.face, sizeof font.face));
    // tolower is undefined for negative values, which a plain char above 0x7F can be; hence the
    // cast to unsigned char.
    for (char& c : face) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return face.find("bold") != std::string::npos;
}

// Call with cache.lock held, since it reads and changes the map. A failed open is not stored, so
// the next request for that size tries again.
TTF_Font* OpenAt(FontCache& cache, bool bold, int points) {
    const auto key = std::make_pair(bold, points);
    auto found = cache.fonts.find(key);
    if (found != cache.fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(bold ? kBoldFontFile : kRegularFontFile, points);
    if (font != nullptr) cache.fonts.emplace(key, font);
    return font;
}

// The opened font for a font object; null when no glyphs can be had.
TTF_Font* FontFor(const HFONT__& object) {
    FontCache& cache = Cache();
    std::lock_guard guard(cache.lock);
    if (!cache.initTried) {
        // Set before the attempt, so a failed initialisation is not repeated: every later call
        // returns null at once.
        cache.initTried = true;
        cache.ready = TTF_WasInit() != 0 || TTF_Init() == 0;
    }
    if (!cache.ready) return nullptr;
    const bool bold = IsBold(object);
    int height = object.height != 0 ? object.height : kDefaultCellHeight;
    // A negative height is the em size itself: -12 opens the font at 12 points. Zero was replaced
    // above and counts as a cell height of 16.
    if (height < 0) return OpenAt(cache, bold, std::min(-height, kMaxPixelSize));
    // A positive height is the whole cell: scale the em so ascent plus descent fit it.
    height = std::min(height, kMaxPixelSize);
    TTF_Font* probe = OpenAt(cache, bold, height);
    if (probe == nullptr) return nullptr;
    const int cell = TTF_FontHeight(probe);
    if (cell <= 0) return probe;
    // Scales by height / cell, with cell / 2 added to round to nearest. If the probe opened at 16
    // measures 19 pixels, the result is (256 + 9) / 19 = 13 points. The lower bound of 1 keeps
    // tiny heights from rounding to size zero.
    const int points = std::max(1, (height * height + cell / 2) / cell);
    return OpenAt(cache, bold, points);
}

// The program's texts are single-byte Latin-1; SDL_ttf wants UTF-8.
std::string ToUtf8(LPCSTR text, int length) {
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A zero byte ends the text even when length promises more.
        if (c == 0) break;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough: 0xE9
            // becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Never null: a context whose font handle is not found gets the default font.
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

// Only height, weight and face are kept; the other arguments have no effect on the text. No font
// file is opened here, so a missing one shows up only when text is measured or drawn.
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
    TTF_Font* font = FontFor(*FontOf(dc));
    if (font == nullptr) return FALSE;
    int width = 0;
    // Empty text keeps this height and a width of 0; for other text TTF_SizeUTF8 overwrites both.
    int height = TTF_FontHeight(font);
    const std::string utf8 = ToUtf8(text, length);
    if (!utf8.empty() && TTF_SizeUTF8(font, utf8.c_str(), &width, &height) != 0) return FALSE;
    size->cx = width;
    size->cy = height;
    return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    HDC__* dc = FindDc(hdc);
    if (dc == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
    const std::string utf8 = ToUtf8(text, length);
    // Nothing to draw counts as success, even when no font can be opened.
    if (utf8.empty()) return TRUE;
    TTF_Font* font = FontFor(*FontOf(dc));
    if (font == nullptr) return FALSE;

    // Rendered in white because only the alpha channel is used below; the text colour is mixed in
    // there.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (glyphs == nullptr) return FALSE;
    // The conversion guarantees 32-bit pixels with alpha in the top byte, which the shift by 24
    // relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (argb == nullptr) return FALSE;
    if (SDL_LockSurface(argb) != 0) {
        SDL_FreeSurface(argb);
        return FALSE;
    }

    // A COLORREF has red in its low byte while the screen has it in bits 16 to 23, so pure red
    // 0x000000FF is written as 0x00FF0000.
    const COLORREF c = dc->textColour;
    const std::uint32_t red = c & 0xFFu;
    const std::uint32_t green = (c >> 8) & 0xFFu;
    const std::uint32_t blue = (c >> 16) & 0xFFu;
    const int left = x + dc->originX;
    const int top = y + dc->originY;
    const Box area{left, top, left + argb->w, top + argb->h};
    Surface* target = dc->target;
    const bool opaque = dc->bkMode == OPAQUE;
    // Pieces use the same coordinates as area, and subtracting left and top turns them into glyph
    // positions; this needs each piece to lie inside area.
    ForEachClipPiece(dc, area, [&](const Box& piece) {
        for (int row = piece.top; row < piece.bottom; ++row) {
            // pitch counts bytes and may exceed the row's pixels, so the step is taken on a byte
            // pointer before the cast.
            const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                     static_cast<std::size_t>(row - top) * argb->pitch);
            std::uint32_t* out = target->Row(row);
            for (int col = piece.left; col < piece.right; ++col) {
                const std::uint32_t alpha = in[col - left] >> 24;
                // Opaque mode blends over white instead of the existing pixel, so the text's whole
                // box is filled, including where alpha is 0.
                const std::uint32_t under = opaque ? kBackgroundColour : out[col];
                if (alpha == 0) {
                    out[col] = under;
                    continue;
                }
                // Adding 127 rounds to nearest. Black over white at alpha 128 gives (0 + 255 * 127
                // + 127) / 255 = 127; alpha 255 gives the text colour exactly.
                const auto mix = [&](std::uint32_t fg, std::uint32_t bg) { return (fg * alpha + bg * (255 - alpha) + 127) / 255; };
                out[col] = (mix(red, (under >> 16) & 0xFFu) << 16) | (mix(green, (under >> 8) & 0xFFu) << 8) |
                           mix(blue, under & 0xFFu);
            }
        }
    });
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return TRUE;
}
