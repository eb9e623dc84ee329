// Fonts and text: sizes from the font height, bold faces, drawing in the text colour within the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/core/gdi_objects.h"
#include "platform/platform.h"

namespace {

HFONT Font(int height, int weight, const char* face) {
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, face);
}

struct TextCanvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 200, 60);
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
        RECT box{200, 60, -1, -1};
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

}  // namespace
