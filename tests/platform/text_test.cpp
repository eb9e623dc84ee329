// Fonts and text: sizes from the font height, bold faces, drawing in the text colour within the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/font_faces.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/platform.h"

namespace {

HFONT Font(int height, int weight, const char* face) {
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, face);
}

struct TextCanvas {
    explicit TextCanvas(int width = 200, int height = 60) : width(width), height(height) {}
    int width;
    int height;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    ~TextCanvas() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    SIZE Extent(HFONT font, const char* text) {
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size));
        SelectObject(dc, old);
        return size;
    }
    // The box around every pixel that is not the background colour.
    RECT Inked(std::uint32_t background) {
        RECT box{width, height, -1, -1};
        const auto& s = bitmap->surface;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (s.Row(y)[x] != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    // Draws in white (or the colour given) with the font, then puts the context's font back.
    bool Draw(HFONT font, int x, int y, const char* text, int mode = TRANSPARENT, COLORREF colour = RGB(255, 255, 255)) {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, mode);
        SetTextColor(dc, colour);
        const bool drawn = TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
        SelectObject(dc, old);
        return drawn;
    }
    // The sum of the red channel: how much ink there is.
    long InkTotal() const {
        long total = 0;
        for (std::uint32_t p : bitmap->surface.pixels) total += (p >> 16) & 0xFFu;
        return total;
    }
    void Fill(std::uint32_t colour) { std::fill(bitmap->surface.pixels.begin(), bitmap->surface.pixels.end(), colour); }
};

TEST(Text, ExtentFollowsHeightLengthAndWeight) {
    TextCanvas canvas;
    HFONT small = Font(-12, 0, "Arial");
    HFONT large = Font(-24, 0, "Arial");
    HFONT bold = Font(-24, 700, "Arial");
    HFONT boldByName = Font(-24, 0, "Arial Bold");
    HFONT cell = Font(24, 0, "Arial");
    const SIZE s = canvas.Extent(small, "Pintaloo");
    const SIZE l = canvas.Extent(large, "Pintaloo");
    EXPECT_GT(s.cx, 0);
    EXPECT_NEAR(l.cx, 2 * s.cx, 3);
    EXPECT_GT(canvas.Extent(large, "Pintaloo 20").cx, l.cx);
    EXPECT_GT(canvas.Extent(bold, "Pintaloo").cx, l.cx);
    EXPECT_EQ(canvas.Extent(boldByName, "Pintaloo").cx, canvas.Extent(bold, "Pintaloo").cx);
    // A positive height is the whole cell, a negative one only the characters.
    EXPECT_NEAR(canvas.Extent(cell, "Pintaloo").cy, 24, 1);
    EXPECT_GT(l.cy, 24);
    for (HFONT f : {small, large, bold, boldByName, cell}) EXPECT_TRUE(DeleteObject(f));
}

TEST(Text, DrawsInTheTextColourInsideTheClipOnly) {
    TextCanvas canvas;
    HFONT font = Font(-20, 700, "Arial");
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    canvas.dc->clip.assign(1, RECT{0, 0, 30, 60});
    ASSERT_TRUE(TextOutA(canvas.dc, 10, 5, "WWWW", 4));
    const RECT inked = canvas.Inked(0);
    EXPECT_GE(inked.left, 10);
    EXPECT_GE(inked.top, 5);
    EXPECT_EQ(inked.right, 30) << "cut at the clip";
    EXPECT_LT(inked.bottom, 5 + 30);
    bool fullRed = false;
    for (std::uint32_t p : canvas.bitmap->surface.pixels) {
        EXPECT_EQ(p & 0x00FFFFu, 0u) << "only shades of the text colour over black";
        fullRed = fullRed || p == 0xFF0000u;
    }
    EXPECT_TRUE(fullRed);
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(TextOutA(canvas.dc, 0, 0, "", 0));
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "x", 1));
}

TEST(Text, NonAsciiCharactersDraw) {
    TextCanvas canvas;
    SetTextColor(canvas.dc, RGB(255, 255, 255));
    SetBkMode(canvas.dc, TRANSPARENT);
    const char text[] = "\xC4\xD6\xDC";  // capital umlauts in the single-byte set
    ASSERT_TRUE(TextOutA(canvas.dc, 0, 0, text, 3));
    EXPECT_GT(canvas.Inked(0).right, 10);
}

// The fonts the screens ask for and what they measure: the message boxes, the print dialog and the
// dialog fonts were laid out with these extents, so any change moves text on the screen.
struct ExtentCase {
    int height;
    int weight;
    const char* face;
    const char* text;
    SIZE extent;
};

constexpr ExtentCase kLaidOutExtents[] = {
    {-16, 400, "DejaVu Sans", "OK", {24, 19}},
    {-16, 400, "DejaVu Sans", "Cancel", {54, 19}},
    {-16, 400, "DejaVu Sans", "The colouring of this page could not be saved and will be lost.", {493, 19}},
    {-16, 400, "DejaVu Sans", "Folder: /home/child/.local/share/pintaloo/SaveQZ20", {407, 19}},
    {-16, 400, "DejaVu Sans", "\xC4\xD6\xDC \xE9\xE8 \xDF", {76, 19}},
    {-48, 700, "arial bold", "Print the picture", {448, 56}},
    {-32, 700, "arial bold", "Landscape", {193, 38}},
    {-32, 700, "arial bold", "HP_LaserJet_Office...", {373, 38}},
    {-24, 700, "arial bold", "Where to:", {132, 28}},
    {-24, 700, "arial bold", "HP_LaserJet_Office...", {276, 29}},  // the low underscore deepens the cell
    {-48, 700, "arial bold", "Jump", {139, 56}},                   // the J reaches left of its pen
    {-16, 700, "arial bold", "more below (Down key)", {214, 19}},
    {-11, 0, "arial bold", "Portrait", {47, 13}},  // the t's outline ends on a pixel's edge
    {-11, 0, "arial bold", "HP_LaserJet_Office...", {127, 14}},
    {-15, 0, "arial bold", "OK", {26, 18}},
    {16, 0, "System", "Cancel", {44, 16}},
    {24, 0, "Arial", "Pintaloo", {85, 25}},
    {-16, 400, "DejaVu Sans", "", {0, 19}},
};

TEST(Text, ExtentsAreThoseTheScreensWereLaidOutWith) {
    TextCanvas canvas;
    for (const ExtentCase& c : kLaidOutExtents) {
        HFONT font = Font(c.height, c.weight, c.face);
        const SIZE size = canvas.Extent(font, c.text);
        EXPECT_EQ(size.cx, c.extent.cx) << c.height << " " << c.face << " \"" << c.text << "\"";
        EXPECT_EQ(size.cy, c.extent.cy) << c.height << " " << c.face << " \"" << c.text << "\"";
        EXPECT_TRUE(DeleteObject(font));
    }
}

TEST(Text, ExtentStopsAtNulAndSkipsSoftHyphens) {
    TextCanvas canvas;
    HFONT font = Font(-16, 400, "DejaVu Sans");
    const SIZE ab = canvas.Extent(font, "ab");
    HGDIOBJ old = SelectObject(canvas.dc, font);
    SIZE withNul{};
    EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc, "ab\0cd", 5, &withNul));
    EXPECT_EQ(withNul.cx, ab.cx);
    SIZE part{};
    EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc, "abcd", 1, &part));
    EXPECT_EQ(part.cx, canvas.Extent(font, "a").cx) << "only the length given";
    SelectObject(canvas.dc, old);
    EXPECT_EQ(canvas.Extent(font, "a\xAD" "b").cx, ab.cx);
    SIZE unchanged{7, 7};
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, "ab", -1, &unchanged));
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, nullptr, 2, &unchanged));
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "ab", 2, &unchanged));
    EXPECT_EQ(unchanged.cx, 7);
    EXPECT_TRUE(DeleteObject(font));
}

// Drawn text stays inside the box its extent gives, with its top left corner at the point given, and
// fills that box: the first and last glyphs reach its sides, flat-bottomed capitals sit on the baseline.
struct InkCase {
    int height;
    int weight;
    const char* text;
    int baseline;  // below the top of the cell
};

constexpr InkCase kInkCases[] = {
    {-16, 400, "HEN", 15},
    {-16, 400, "LIMIT", 15},
    {-24, 700, "HILL", 23},
    {-48, 700, "EMBER", 45},
    {16, 0, "HEM", 13},
};

TEST(Text, GlyphsFillTheirBoxAndSitOnTheBaseline) {
    for (const InkCase& c : kInkCases) {
        TextCanvas canvas(400, 120);
        HFONT font = Font(c.height, c.weight, "DejaVu Sans");
        const SIZE size = canvas.Extent(font, c.text);
        constexpr int x = 17, y = 9;
        ASSERT_TRUE(canvas.Draw(font, x, y, c.text));
        const RECT ink = canvas.Inked(0);
        SCOPED_TRACE(c.text);
        EXPECT_GE(ink.left, x);
        EXPECT_LE(ink.left, x + 6) << "the first capital starts near the left";
        EXPECT_LE(ink.right, x + size.cx);
        EXPECT_GE(ink.right, x + size.cx - 6) << "the last capital ends near the right";
        EXPECT_GE(ink.top, y);
        EXPECT_EQ(ink.bottom, y + c.baseline) << "capitals end on the baseline";
        // Strokes are solid somewhere: a horizontal bar of the E, H or M is fully covered.
        bool solid = false;
        for (std::uint32_t p : canvas.bitmap->surface.pixels) solid = solid || p == 0xFFFFFFu;
        EXPECT_TRUE(solid);
        EXPECT_TRUE(DeleteObject(font));
    }
}

TEST(Text, OutlinesReachingOutOfTheCellWidenItAndAreDrawnInside) {
    TextCanvas canvas(400, 80);
    HFONT font = Font(-24, 700, "arial bold");
    const SIZE low = canvas.Extent(font, "gy_");
    ASSERT_TRUE(canvas.Draw(font, 5, 5, "gy_"));
    EXPECT_EQ(low.cy, 29);
    EXPECT_EQ(canvas.Inked(0).bottom, 5 + low.cy) << "the underscore's last row is drawn, not cut at the cell";

    // A J's hook reaches left of the pen: the text moves right so that it starts where it is put.
    TextCanvas left(400, 80);
    HFONT large = Font(-48, 700, "arial bold");
    const SIZE jump = left.Extent(large, "Jump");
    ASSERT_TRUE(left.Draw(large, 20, 5, "Jump"));
    const RECT ink = left.Inked(0);
    EXPECT_EQ(ink.left, 20);
    EXPECT_LE(ink.right, 20 + jump.cx);
    TextCanvas spaced(400, 80);
    ASSERT_TRUE(spaced.Draw(large, 20, 5, " Jump"));
    EXPECT_EQ(left.InkTotal(), spaced.InkTotal()) << "none of the hook is cut off";
    for (HFONT f : {font, large}) EXPECT_TRUE(DeleteObject(f));
}

TEST(Text, AGlyphNeverWipesOutTheOneBeforeIt) {
    // Glyph pictures overlap where letters reach into each other (the j under the underscore).
    HFONT font = Font(-48, 700, "arial bold");
    TextCanvas pair(300, 80);
    TextCanvas first(300, 80);
    ASSERT_TRUE(pair.Draw(font, 10, 5, "_j"));
    ASSERT_TRUE(first.Draw(font, 10, 5, "_"));
    const auto& both = pair.bitmap->surface.pixels;
    for (std::size_t i = 0; i < both.size(); ++i)
        ASSERT_GE(both[i] & 0xFFu, first.bitmap->surface.pixels[i] & 0xFFu) << "pixel " << i;
    EXPECT_GT(pair.InkTotal(), first.InkTotal());
    EXPECT_TRUE(DeleteObject(font));
}

TEST(Text, DrawsRelativeToTheContextsOrigin) {
    // A window's context draws at the window's place on the screen.
    HFONT font = Font(-16, 400, "DejaVu Sans");
    TextCanvas plain;
    TextCanvas moved;
    moved.dc->originX = 30;
    moved.dc->originY = 12;
    ASSERT_TRUE(plain.Draw(font, 5, 3, "Where to:"));
    ASSERT_TRUE(moved.Draw(font, 5, 3, "Where to:"));
    const RECT a = plain.Inked(0);
    const RECT b = moved.Inked(0);
    EXPECT_EQ(b.left - a.left, 30);
    EXPECT_EQ(b.top - a.top, 12);
    EXPECT_EQ(b.right - b.left, a.right - a.left);
    EXPECT_TRUE(DeleteObject(font));
}

TEST(Text, CentredByItsExtentTheInkIsCentred) {
    // The message box and the print dialog centre labels with the extent; the ink must follow.
    for (const char* label : {"OK", "Cancel", "Print", "Landscape"}) {
        TextCanvas canvas(300, 60);
        HFONT font = Font(-24, 700, "arial bold");
        const SIZE size = canvas.Extent(font, label);
        ASSERT_TRUE(canvas.Draw(font, (300 - size.cx) / 2, (60 - size.cy) / 2, label));
        const RECT ink = canvas.Inked(0);
        EXPECT_NEAR(ink.left, 300 - ink.right, 4) << label;
        EXPECT_TRUE(DeleteObject(font));
    }
}

TEST(Text, OpaqueTextPaintsItsWholeBoxAndNothingElse) {
    TextCanvas canvas;
    canvas.Fill(0x123456u);
    HFONT font = Font(-16, 400, "DejaVu Sans");
    const SIZE size = canvas.Extent(font, "Paper:");
    ASSERT_TRUE(canvas.Draw(font, 30, 20, "Paper:", OPAQUE, RGB(0, 0, 0)));
    const auto& s = canvas.bitmap->surface;
    bool paper = false;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const bool inside = x >= 30 && x < 30 + size.cx && y >= 20 && y < 20 + size.cy;
            if (!inside) ASSERT_EQ(s.Row(y)[x], 0x123456u) << x << "," << y;
            else paper = paper || s.Row(y)[x] == 0xFFFFFFu;
        }
    EXPECT_TRUE(paper) << "the box is painted white behind the glyphs";
    EXPECT_TRUE(DeleteObject(font));
}

TEST(Text, DrawsOnlyWhereClipAndSurfaceAllow) {
    HFONT font = Font(-24, 700, "arial bold");
    {
        // A clip that leaves the lower half: nothing above it.
        TextCanvas canvas;
        canvas.dc->clip.assign(1, RECT{0, 20, 200, 60});
        ASSERT_TRUE(canvas.Draw(font, 5, 5, "HHHH"));
        const RECT ink = canvas.Inked(0);
        EXPECT_EQ(ink.top, 20);
        EXPECT_EQ(ink.bottom, 5 + 23);
    }
    {
        // Text starting left of and above the surface draws its visible part in the same place.
        TextCanvas whole;
        TextCanvas cut;
        ASSERT_TRUE(whole.Draw(font, 0, 0, "WAVE"));
        ASSERT_TRUE(cut.Draw(font, -10, -8, "WAVE"));
        for (int y = 0; y + 8 < 60; ++y)
            for (int x = 0; x + 10 < 200; ++x)
                ASSERT_EQ(cut.bitmap->surface.Row(y)[x], whole.bitmap->surface.Row(y + 8)[x + 10]) << x << "," << y;
    }
    EXPECT_TRUE(DeleteObject(font));
}

TEST(Text, LargeSizesLeaveLaterTextUnchanged) {
    // Huge glyphs fill the glyph store past its limit; what is drawn before and after must agree, and
    // a line whose glyphs overflow it keeps them all (emptied under the line, the A is read after
    // it was freed: the address sanitizer reports it, a plain build draws a wrong or no A).
    TextCanvas before;
    TextCanvas after;
    HFONT small = Font(-16, 400, "DejaVu Sans");
    HFONT huge = Font(-1000, 700, "arial bold");
    const SIZE first = before.Extent(small, "Pintaloo 20");
    ASSERT_TRUE(before.Draw(small, 3, 3, "Pintaloo 20"));
    const SIZE alphabet = after.Extent(huge, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(after.Extent(huge, "ABCDEFGHIJKLMNOPQRSTUVWXYZ").cx, alphabet.cx);
    EXPECT_GT(alphabet.cx, 26 * 500);
    // The apex of the huge A, drawn alone and at the head of the alphabet.
    TextCanvas alone;
    TextCanvas headed;
    ASSERT_TRUE(alone.Draw(huge, -300, -250, "A"));
    ASSERT_TRUE(headed.Draw(huge, -300, -250, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_GT(alone.InkTotal(), 0);
    EXPECT_EQ(headed.bitmap->surface.pixels, alone.bitmap->surface.pixels);
    const SIZE again = after.Extent(small, "Pintaloo 20");
    EXPECT_EQ(again.cx, first.cx);
    ASSERT_TRUE(after.Draw(small, 3, 3, "Pintaloo 20"));
    EXPECT_EQ(after.bitmap->surface.pixels, before.bitmap->surface.pixels);
    for (HFONT f : {small, huge}) EXPECT_TRUE(DeleteObject(f));
}

}  // namespace

// The texts are UTF-8; a byte that starts no well-formed sequence is the Latin-1 character it was.
// Each text must draw exactly as the valid UTF-8 of what it stands for.
TEST(Text, ReadsUtf8AndTakesAnythingElseAsLatin1) {
    struct Case {
        const char* what;
        const char* text;
        const char* drawnAs;  // well-formed UTF-8
    };
    const Case cases[] = {
        {"UTF-8 é is the Latin-1 é", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {"a sequence cut by the end", "a\xC3", "a\xC3\x83"},
        {"a lead byte before a plain one", "\xC3(", "\xC3\x83("},
        {"a stray continuation byte", "\xA9x", "\xC2\xA9x"},
        {"an overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        {"a four-byte lead cut short", "\xF0\x9F" "a", "\xC3\xB0\xC2\x9F" "a"},
    };
    HFONT font = Font(-16, 400, "DejaVu Sans");
    for (const Case& test : cases) {
        TextCanvas drawn(120, 30);
        TextCanvas expected(120, 30);
        for (TextCanvas* canvas : {&drawn, &expected}) {
            SelectObject(canvas->dc, font);
            SetTextColor(canvas->dc, RGB(255, 255, 255));
            SetBkMode(canvas->dc, TRANSPARENT);
        }
        ASSERT_TRUE(TextOutA(drawn.dc, 2, 2, test.text, static_cast<int>(std::strlen(test.text))));
        ASSERT_TRUE(TextOutA(expected.dc, 2, 2, test.drawnAs, static_cast<int>(std::strlen(test.drawnAs))));
        EXPECT_EQ(drawn.Extent(font, test.text).cx, expected.Extent(font, test.drawnAs).cx) << test.what;
        EXPECT_EQ(drawn.bitmap->surface.pixels, expected.bitmap->surface.pixels) << test.what;
    }
    DeleteObject(font);
}

// Every letter the catalogues' languages write, and the typography their translations use, has a
// glyph of its own in both faces, not the missing-glyph box.
TEST(Text, BothFacesHaveTheTranslationsLetters) {
    const char32_t letters[] = U"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"  // Polish
                               U"çğıöşüÇĞİÖŞÜ"         // Turkish
                               U"àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ"  // French
                               U"áéíñóúüÁÉÍÑÓÚ¡¿"  // Spanish
                               U"àèéìòù"            // Italian
                               U"ãõâêôáéíóúçÃÕ"    // Portuguese
                               U"äöüßÄÖÜ"          // German
                               U"ĳĲ"               // Dutch
                               U"«»„“”‚‘’–—…·";    // quotes and dashes
    for (const platform::core::FontFace* face : {platform::core::RegularFace(), platform::core::BoldFace()}) {
        ASSERT_NE(face, nullptr);
        const platform::core::GlyphImage missing = platform::core::RenderGlyph(*face, 0x10FFFD, 32);
        for (const char32_t* letter = letters; *letter != 0; ++letter) {
            const platform::core::GlyphImage glyph = platform::core::RenderGlyph(*face, static_cast<int>(*letter), 32);
            EXPECT_FALSE(glyph.coverage == missing.coverage && glyph.advance == missing.advance)
                << "U+" << std::hex << static_cast<int>(*letter);
        }
    }
}
