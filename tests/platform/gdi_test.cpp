// Drawing objects: selection and deletion rules, BitBlt clipping, brushes and device capabilities.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/platform.h"

namespace {

using platform::core::Surface;

// Checks the drawing objects through the calls a program would make, then looks behind the handles
// at the pixels and fields. Bitmaps are created, selected into a memory context, drawn on and
// deleted, and the return value of each step shows whether an object is still in use. The BitBlt
// and FillRect tests draw on a Canvas and compare its pixels with expected values. The rule behind
// most of the cleanup is that a selected object cannot be deleted, so it is deselected, or its
// context deleted, first.
HBITMAP__* AsBitmap(HBITMAP bitmap) { return bitmap; }

// A memory context with its own bitmap, every pixel set to fill.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;

    // The bitmap is filled through its surface before it is selected, so no drawing call takes
    // part in setting up the starting colour. The object that SelectObject hands back is kept for
    // the destructor.
    Canvas(int width, int height, std::uint32_t fill) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        std::fill(AsBitmap(bitmap)->surface.pixels.begin(), AsBitmap(bitmap)->surface.pixels.end(), fill);
        previous = SelectObject(dc, bitmap);
    }
    // Order matters: DeleteObject refuses a bitmap that a context still holds, so the old object
    // goes back in and the context is deleted before the bitmap.
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Surface& surface() { return AsBitmap(bitmap)->surface; }
    // x and y are not checked, so callers must stay inside the bitmap.
    std::uint32_t At(int x, int y) { return surface().Row(y)[x]; }
};

// Fills the canvas with a pattern where each pixel names its own position.
void FillWithPositions(Canvas& canvas) {
    Surface& s = canvas.surface();
    // Pixel (3, 2) becomes 0x010203. The leading 0x01 keeps every value different from a zero
    // background, and values stay distinct while the width is at most 256.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) s.Row(y)[x] = static_cast<std::uint32_t>(0x010000 + y * 256 + x);
}

TEST(GdiObjects, NewMemoryContextHoldsOneByOneBitmapAndFreshBitmapsAreZero) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 5, 3);
    ASSERT_NE(bitmap, nullptr);
    // Selecting returns the object held before, which is the way to get hold of the context's
    // initial bitmap and measure it.
    HGDIOBJ placeholder = SelectObject(dc, bitmap);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(placeholder, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 32);
    for (std::uint32_t p : AsBitmap(bitmap)->surface.pixels) EXPECT_EQ(p, 0u);
    // Putting the placeholder back frees the bitmap, so the DeleteObject below can succeed.
    EXPECT_EQ(SelectObject(dc, placeholder), bitmap);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, GetObjectRefusesNonBitmapsAndShortBuffers) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    BITMAP info{};
    EXPECT_EQ(GetObjectA(brush, sizeof info, &info), 0);
    EXPECT_EQ(GetObjectA(nullptr, sizeof info, &info), 0);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    // One byte too few is refused outright with 0 rather than filled in part. A null buffer, as in
    // the next call, asks for the size needed.
    EXPECT_EQ(GetObjectA(bitmap, sizeof info - 1, &info), 0);
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof info));
    DeleteObject(brush);
    DeleteObject(bitmap);
}

TEST(GdiObjects, DeleteObjectRules) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP selected = CreateCompatibleBitmap(dc, 4, 4);
    HBITMAP loose = CreateCompatibleBitmap(dc, 4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    HGDIOBJ placeholder = SelectObject(dc, selected);
    // Its address is a valid pointer that no call ever handed out as a handle, so it must be
    // turned down by lookup.
    int notAnObject = 0;

    // The rows run in order on shared objects: "same bitmap again" expects FALSE because the row
    // before it has just deleted that bitmap.
    struct Case {
        const char* what;
        HGDIOBJ object;
        BOOL result;
    } cases[] = {
        {"stock null brush", GetStockObject(NULL_BRUSH), FALSE},
        {"stock white brush", GetStockObject(WHITE_BRUSH), FALSE},
        {"unknown handle", &notAnObject, FALSE},
        {"null handle", nullptr, FALSE},
        {"bitmap still selected", selected, FALSE},
        {"a context (DeleteDC frees those)", dc, FALSE},
        {"free bitmap", loose, TRUE},
        {"same bitmap again", loose, FALSE},
        {"brush", brush, TRUE},
    };
    for (const Case& c : cases) EXPECT_EQ(DeleteObject(c.object), c.result) << c.what;

    EXPECT_NE(GetStockObject(NULL_BRUSH), nullptr) << "stock objects survive DeleteObject";
    // Until now the context held this bitmap and the table saw it refused. Swapping the
    // placeholder in is all that changes the answer.
    SelectObject(dc, placeholder);
    EXPECT_TRUE(DeleteObject(selected)) << "deselected bitmap can go";
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiObjects, DeletingContextReleasesItsBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    SelectObject(dc, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    // The context is deleted with the bitmap still selected. That ends the selection but leaves
    // the bitmap alive, so the caller still has to delete it.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, BitmapSelectedElsewhereCannotBeSelected) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
    ASSERT_NE(SelectObject(first, bitmap), nullptr);
    // A bitmap belongs to one context at a time. The refused call returns null, and deleting the
    // first context is what lets the second one take the bitmap further down.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "reselecting into the same context is harmless";
    DeleteDC(first);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    DeleteDC(second);
    DeleteObject(bitmap);
}

TEST(GdiObjects, SelectReturnsPreviousBrushAndFont) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    HGDIOBJ oldFont = SelectObject(dc, font);
    EXPECT_NE(oldFont, nullptr);
    // Each kind of object has its own slot, so selecting a font returns the font that was there
    // and selecting a brush returns the brush. Both are swapped out before they are deleted.
    EXPECT_EQ(SelectObject(dc, oldFont), font);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    EXPECT_NE(oldBrush, nullptr);
    EXPECT_FALSE(DeleteObject(brush)) << "a selected brush stays alive";
    EXPECT_EQ(SelectObject(dc, oldBrush), brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    DeleteDC(dc);
}

TEST(GdiObjects, UnusableBitmapSizesGiveNull) {
    // The last size is just 200000 pixels in total, so it is the long side that has to be refused,
    // not the area.
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {100000, 2}}) {
        EXPECT_EQ(CreateCompatibleBitmap(nullptr, w, h), nullptr) << w << "x" << h;
    }
}

struct BlitCase {
    const char* what;
    // These are in the order BitBlt takes them. Expected values are written as x * 16 + y, so 0x21
    // is source column 2, row 1. With the destination at (-2, -1) and the source at (0, 0),
    // destination pixel (0, 0) therefore receives 0x21.
    int x, y, width, height, srcX, srcY;
    // Expected destination, 6 x 4, as source positions (x, y) or -1 for untouched.
    int expected[4][6];
};

// Source 4 x 3 with each pixel naming its position; destination 6 x 4, clipped to columns 0..4.
const BlitCase kBlitCases[] = {
    {"inside", 1, 1, 2, 2, 1, 0,
     {{-1, -1, -1, -1, -1, -1}, {-1, 0x10, 0x20, -1, -1, -1}, {-1, 0x11, 0x21, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}}},
    {"source partly left and above", 0, 0, 3, 3, -1, -1,
     {{-1, -1, -1, -1, -1, -1}, {-1, 0x00, 0x10, -1, -1, -1}, {-1, 0x01, 0x11, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}}},
    {"source partly right and below", 0, 0, 4, 4, 2, 1,
     {{0x21, 0x31, -1, -1, -1, -1}, {0x22, 0x32, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}}},
    {"destination partly outside left and top", -2, -1, 4, 3, 0, 0,
     {{0x21, 0x31, -1, -1, -1, -1}, {0x22, 0x32, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}}},
    {"clip rectangle cuts the right column off", 3, 2, 4, 3, 0, 0,
     {{-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, 0x00, 0x10, -1}, {-1, -1, -1, 0x01, 0x11, -1}}},
    {"entirely outside", 7, 0, 2, 2, 0, 0,
     {{-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}}},
};

TEST(BitBlt, ClipsToSourceSurfaceAndDestinationClip) {
    // The largest source value is 0x32, so this colour cannot be mistaken for a copied pixel.
    constexpr std::uint32_t kUntouched = 0xABCDEF;
    for (const BlitCase& c : kBlitCases) {
        Canvas source(4, 3, 0);
        Surface& s = source.surface();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) s.Row(y)[x] = static_cast<std::uint32_t>(x * 16 + y);
        Canvas dest(6, 4, kUntouched);
        // The right edge is exclusive, so column 5 lies on the surface but outside the clip. A
        // blit of width 4 at column 3 covers columns 3 to 6 and may change only 3 and 4.
        dest.dc->clip.assign(1, RECT{0, 0, 5, 4});
        // Success is expected even when clipping leaves nothing to draw, as in the "entirely
        // outside" case.
        EXPECT_TRUE(BitBlt(dest.dc, c.x, c.y, c.width, c.height, source.dc, c.srcX, c.srcY, SRCCOPY)) << c.what;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                const int want = c.expected[y][x];
                EXPECT_EQ(dest.At(x, y), want < 0 ? kUntouched : static_cast<std::uint32_t>(want))
                    << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(BitBlt, HonoursEveryClipRectangleAndTheContextOrigin) {
    Canvas source(8, 4, 0x111111);
    Canvas dest(8, 4, 0);
    // Two separate strips, as a window partly covered by another has.
    dest.dc->clip = {RECT{0, 0, 2, 4}, RECT{5, 0, 8, 4}};
    // The origin moves the drawing but not the clip, whose rectangles are in surface coordinates.
    // Six columns from 0 land on 1 to 6, and the strips 0 to 1 and 5 to 7 let through columns 1, 5
    // and 6.
    dest.dc->originX = 1;
    ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 6, 1, source.dc, 0, 0, SRCCOPY));
    const std::uint32_t row[8] = {0, 0x111111, 0, 0, 0, 0x111111, 0x111111, 0};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dest.At(x, 0), row[x]) << x;
    EXPECT_EQ(dest.At(1, 1), 0u);
}

TEST(BitBlt, SourceHoldingOnlyItsPlaceholderDrawsNothing) {
    HDC empty = CreateCompatibleDC(nullptr);
    Canvas dest(3, 3, 0x123456);
    // The initial one by one bitmap does not count as a source: even pixel (0, 0), which it could
    // cover, keeps its colour, and the call still succeeds.
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 3, 3, empty, 0, 0, SRCCOPY));
    for (std::uint32_t p : dest.surface().pixels) EXPECT_EQ(p, 0x123456u);
    DeleteDC(empty);
}

TEST(BitBlt, OverlappingCopyWithinOneSurfaceReadsOldPixels) {
    Canvas canvas(5, 5, 0);
    FillWithPositions(canvas);
    // A copy by value, taken before the blit, because the canvas is both source and destination.
    // Copying forwards in place would put pixel (0, 0) into (1, 1) and then carry it on to (2, 2),
    // which must get the old (1, 1), 0x010101.
    const Surface before = canvas.surface();
    ASSERT_TRUE(BitBlt(canvas.dc, 1, 1, 4, 4, canvas.dc, 0, 0, SRCCOPY));
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x) EXPECT_EQ(canvas.At(x, y), before.Row(y - 1)[x - 1]) << x << "," << y;
}

TEST(BitBlt, RefusesBadArguments) {
    Canvas a(2, 2, 0);
    Canvas b(2, 2, 0);
    int bogus = 0;
    EXPECT_FALSE(BitBlt(a.dc, 0, 0, 2, 2, reinterpret_cast<HDC>(&bogus), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, b.dc, 0, 0, SRCCOPY));
    // Both contexts are usable here, so the refusal comes from the raster operation, which is not
    // SRCCOPY.
    EXPECT_FALSE(BitBlt(a.dc, 0, 0, 2, 2, b.dc, 0, 0, 0x00EE0086u));
}

TEST(FillRect, FillsClippedRectangleWithBrushColourAndNullBrushDrawsNothing) {
    Canvas canvas(4, 4, 0);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Reaches past the top and right edges. On a 4 x 4 canvas columns 2 and 3 of rows 0 and 1 are
    // left, and the checks probe both sides of that border.
    const RECT rect{2, -1, 9, 2};
    EXPECT_EQ(FillRect(canvas.dc, &rect, red), 1);
    // RGB() keeps red in the low byte while surface pixels keep it in bits 16 to 23, so the fill
    // has to swap the channels.
    EXPECT_EQ(canvas.At(2, 0), 0xFF0000u);
    EXPECT_EQ(canvas.At(3, 1), 0xFF0000u);
    EXPECT_EQ(canvas.At(1, 0), 0u);
    EXPECT_EQ(canvas.At(2, 2), 0u);
    const RECT all{0, 0, 4, 4};
    // The stock null brush is a real brush that paints nothing, so the call reports success. A
    // null handle is no brush and gives 0.
    EXPECT_EQ(FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
    EXPECT_EQ(canvas.At(0, 3), 0u);
    EXPECT_EQ(FillRect(canvas.dc, &all, nullptr), 0);
    DeleteObject(red);
}

TEST(GdiObjects, DeviceCapsOfScreenAndMemoryContexts) {
    HDC dc = CreateCompatibleDC(nullptr);
    // The context holds just its one by one bitmap, so these sizes describe the screen, not the
    // selected surface.
    const std::pair<int, int> caps[] = {{HORZRES, 1024}, {VERTRES, 768}, {BITSPIXEL, 32},
                                        {LOGPIXELSX, 96}, {LOGPIXELSY, 96}};
    for (auto [index, value] : caps) EXPECT_EQ(GetDeviceCaps(dc, index), value) << index;
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
    DeleteDC(dc);
}

}  // namespace
