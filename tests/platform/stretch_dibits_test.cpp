// StretchDIBits: pixel results for 8-bit pages with their colour table, 24/32-bit images, stretching
// both ways, clipping, and the arguments it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/platform.h"

namespace {

using platform::core::Surface;

// Draws small images built in memory with StretchDIBits and compares the pixels that land on a
// surface, written as 0x00RRGGBB. A Target owns a context with its own bitmap selected, and At
// reads that bitmap's surface directly, so results don't depend on another drawing call. Dib8
// packs a valid 8-bit image whose header a test may then alter before passing Info() and bits to
// the call. Tables of cases build a fresh image and target each round, so nothing carries over
// from one case to the next.
struct Target {
    // Must stay declared before bitmap: members are initialised in declaration order, and the
    // constructor hands dc to CreateCompatibleBitmap.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ previous;
    Target(int width, int height, std::uint32_t fill) : bitmap(CreateCompatibleBitmap(dc, width, height)) {
        std::fill(bitmap->surface.pixels.begin(), bitmap->surface.pixels.end(), fill);
        previous = SelectObject(dc, bitmap);
    }
    ~Target() {
        // The old object goes back first, because GDI does not allow a bitmap to be deleted while
        // it is still selected into a context.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    std::uint32_t At(int x, int y) const { return bitmap->surface.Row(y)[x]; }
};

// An 8-bit image in memory: header, colour table, bottom-up rows padded to 4 bytes.
struct Dib8 {
    // A byte buffer, because BITMAPINFO itself declares room for just one colour. It starts
    // zeroed, so table entries a test does not supply are black.
    std::vector<std::uint8_t> info;
    std::vector<std::uint8_t> bits;
    int width;
    int height;

    // rows[0] is the top row as seen; colours[i] is 0x00RRGGBB.
    Dib8(const std::vector<std::vector<std::uint8_t>>& rows, const std::vector<std::uint32_t>& colours)
        : info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)), width(static_cast<int>(rows[0].size())),
          height(static_cast<int>(rows.size())) {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        // A positive height marks the rows as stored bottom-up.
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 8;
        header.biCompression = BI_RGB;
        std::memcpy(info.data(), &header, sizeof header);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // RGBQUAD stores blue, green, red, so the low byte goes first: 0xFF0000 becomes {0, 0,
            // 0xFF, 0}.
            RGBQUAD q{static_cast<BYTE>(colours[i]), static_cast<BYTE>(colours[i] >> 8),
                      static_cast<BYTE>(colours[i] >> 16), 0};
            std::memcpy(info.data() + sizeof header + i * sizeof q, &q, sizeof q);
        }
        // Rounds up to a multiple of 4: a width of 3 gives 6 / 4 * 4 = 4, and a width of 4 gives 7
        // / 4 * 4 = 4.
        const int stride = (width + 3) / 4 * 4;
        bits.assign(static_cast<std::size_t>(stride) * height, 0xEE);  // padding must never show
        // Flips the rows: with two rows of stride 4, rows[0] lands at byte 4 and rows[1] at byte
        // 0. Copying only width bytes leaves the padding filler in place. Each row must be as long
        // as rows[0], which set the width.
        for (int y = 0; y < height; ++y) std::memcpy(&bits[static_cast<std::size_t>(height - 1 - y) * stride], rows[y].data(), width);
    }
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
    // Returns a reference into info, so a test can change a field after the image is built.
    BITMAPINFOHEADER& Header() { return Info()->bmiHeader; }
};

constexpr std::uint32_t C0 = 0x000000, C1 = 0xFF0000, C2 = 0x00FF00, C3 = 0x0000FF, C4 = 0x808080;
const std::vector<std::uint32_t> kColours = {C0, C1, C2, C3, C4};
// Not one of kColours, so an untouched pixel can't be mistaken for a drawn one.
constexpr std::uint32_t kBack = 0x5A5A5A;
constexpr std::uint32_t _ = kBack;

struct DibCase {
    const char* what;
    // srcY counts up from the image's bottom row, while destY counts down from the target's top.
    int destX, destY, destW, destH, srcX, srcY, srcW, srcH;
    // Follows the source height, not the rows painted: 2 for the image stretched to four rows,
    // shrunk to one, or cut by the bottom edge. An empty destination gives 0.
    int result;
    std::vector<std::vector<std::uint32_t>> expected;  // 6 x 4 target
};

// The image, as seen (top row first), 4 x 2:   1 2 3 4
//                                               0 1 2 3
const std::vector<std::vector<std::uint8_t>> kImage = {{1, 2, 3, 4}, {0, 1, 2, 3}};

// The stretched cases fit sampling at pixel centres, source column = (2x + 1) * srcW / (2 *
// destW). From 4 to 6 columns, x = 1 gives 3 * 4 / 12 = 1, hence C2 in the second place. Halved, x
// = 0 and 1 give columns 1 and 3, and the single row samples the lower source row, hence C1 and
// C3.
const DibCase kDibCases[] = {
    {"one to one at an offset", 1, 1, 4, 2, 0, 0, 4, 2, 2,
     {{_, _, _, _, _, _}, {_, C1, C2, C3, C4, _}, {_, C0, C1, C2, C3, _}, {_, _, _, _, _, _}}},
    {"one to one, bottom row of the source only (measured from the bottom)", 0, 0, 4, 1, 0, 0, 4, 1, 1,
     {{C0, C1, C2, C3, _, _}, {_, _, _, _, _, _}, {_, _, _, _, _, _}, {_, _, _, _, _, _}}},
    {"one to one, clipped by the target's right and bottom edges", 3, 3, 4, 2, 0, 0, 4, 2, 2,
     {{_, _, _, _, _, _}, {_, _, _, _, _, _}, {_, _, _, _, _, _}, {_, _, _, C1, C2, C3}}},
    {"one to one, source rectangle reaching past the image", 0, 0, 4, 2, 2, 0, 4, 2, 2,
     {{C3, C4, _, _, _, _}, {C2, C3, _, _, _, _}, {_, _, _, _, _, _}, {_, _, _, _, _, _}}},
    {"stretched up 1.5x wide, 2x high", 0, 0, 6, 4, 0, 0, 4, 2, 2,
     {{C1, C2, C2, C3, C4, C4}, {C1, C2, C2, C3, C4, C4}, {C0, C1, C1, C2, C3, C3}, {C0, C1, C1, C2, C3, C3}}},
    {"stretched down to half", 0, 0, 2, 1, 0, 0, 4, 2, 2,
     {{C1, C3, _, _, _, _}, {_, _, _, _, _, _}, {_, _, _, _, _, _}, {_, _, _, _, _, _}}},
    {"nothing to draw", 0, 0, 0, 2, 0, 0, 4, 2, 0,
     {{_, _, _, _, _, _}, {_, _, _, _, _, _}, {_, _, _, _, _, _}, {_, _, _, _, _, _}}},
};

// Reads a fixed 6 x 4 area, so the target must be at least that large and expected must hold four
// rows of six.
void ExpectPixels(const Target& target, const std::vector<std::vector<std::uint32_t>>& expected, const char* what) {
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.At(x, y), expected[y][x]) << what << " at " << x << "," << y;
}

TEST(StretchDIBits, EightBitPixelResults) {
    for (const DibCase& c : kDibCases) {
        Dib8 dib(kImage, kColours);
        Target target(6, 4, kBack);
        EXPECT_EQ(StretchDIBits(target.dc, c.destX, c.destY, c.destW, c.destH, c.srcX, c.srcY, c.srcW, c.srcH,
                                dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY),
                  c.result)
            << c.what;
        // Compares the whole target, so a stray pixel outside the destination fails as well.
        ExpectPixels(target, c.expected, c.what);
    }
}

TEST(StretchDIBits, OddWidthRowsArePaddedAndShortColourTablesGiveBlack) {
    Dib8 dib({{1, 2, 3}, {3, 2, 1}}, kColours);
    // The bytes for entries 2 and 3 still hold C2 and C3, so black there shows that the count
    // decides and not what lies in memory.
    dib.Header().biClrUsed = 2;  // only entries 0 and 1 exist
    Target target(6, 4, kBack);
    ASSERT_EQ(StretchDIBits(target.dc, 0, 0, 3, 2, 0, 0, 3, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 2);
    ExpectPixels(target, {{C1, 0, 0, _, _, _}, {0, 0, C1, _, _, _}, {_, _, _, _, _, _}, {_, _, _, _, _, _}},
                 "padded rows");
}

TEST(StretchDIBits, TopDownImageHasItsFirstRowOnTop) {
    Dib8 dib(kImage, kColours);
    // Same bytes read as top-down: the stored first row (the bottom one) is now on top.
    dib.Header().biHeight = -2;
    Target target(6, 4, kBack);
    ASSERT_EQ(StretchDIBits(target.dc, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 2);
    // The stored bytes begin with the row 0 1 2 3, so index 0 is now top left and the row starting
    // with 1 is below it.
    EXPECT_EQ(target.At(0, 0), C0);
    EXPECT_EQ(target.At(0, 1), C1);
}

TEST(StretchDIBits, TwentyFourAndThirtyTwoBitImages) {
    // 2 x 2, bottom-up, blue-green-red byte order.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biCompression = BI_RGB;

    info.bmiHeader.biBitCount = 24;
    // Two pixels take 6 bytes, so each row is padded to 8.
    const std::uint8_t bits24[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEE, 0xEE,   // bottom row + padding
                                   0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xEE, 0xEE};  // top row + padding
    Target t24(6, 4, kBack);
    ASSERT_EQ(StretchDIBits(t24.dc, 0, 0, 2, 2, 0, 0, 2, 2, bits24, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    // Bytes 10 20 30 are blue, green, red, which the surface holds as 0x302010.
    EXPECT_EQ(t24.At(0, 0), 0x302010u);
    EXPECT_EQ(t24.At(1, 0), 0x605040u);
    EXPECT_EQ(t24.At(0, 1), 0x030201u);
    EXPECT_EQ(t24.At(1, 1), 0x060504u);

    // Only the depth changes; the rest of the header is reused. Rows are now 2 * 4 = 8 bytes and
    // need no padding.
    info.bmiHeader.biBitCount = 32;
    const std::uint8_t bits32[] = {0x01, 0x02, 0x03, 0xFF, 0x04, 0x05, 0x06, 0xFF,
                                   0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0xFF};
    Target t32(6, 4, kBack);
    // Doubled both ways, so each source pixel covers a 2 x 2 block: (3, 0) shows the top right one
    // and (3, 3) the bottom right one. The result is still the two source rows.
    ASSERT_EQ(StretchDIBits(t32.dc, 0, 0, 4, 4, 0, 0, 2, 2, bits32, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(t32.At(0, 0), 0x302010u) << "the fourth byte never reaches the surface";
    EXPECT_EQ(t32.At(3, 0), 0x605040u);
    EXPECT_EQ(t32.At(3, 3), 0x060504u);
}

TEST(StretchDIBits, ClipsToTheContextClipRectangles) {
    Dib8 dib(kImage, kColours);
    Target target(6, 4, kBack);
    // Right and bottom edges are exclusive: the first rectangle lets through x 0 to 1 of row 0,
    // the second x 3 to 5 of row 1. The image is only four wide, so just x = 3 is drawn there.
    target.dc->clip = {RECT{0, 0, 2, 1}, RECT{3, 1, 6, 2}};
    ASSERT_EQ(StretchDIBits(target.dc, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 2);
    ExpectPixels(target, {{C1, C2, _, _, _, _}, {_, _, _, C3, _, _}, {_, _, _, _, _, _}, {_, _, _, _, _, _}},
                 "two clip rectangles");
}

TEST(StretchDIBits, RefusesBadArguments) {
    struct Case {
        const char* what;
        // Damages one thing in an otherwise valid image, so a refusal can be put down to that
        // alone. The size of 7 is one byte short of the two 4-byte rows.
        void (*spoil)(Dib8&);
        bool nullBits;
        bool nullInfo;
        UINT usage;
        DWORD rop;
    } cases[] = {
        {"null bits", [](Dib8&) {}, true, false, DIB_RGB_COLORS, SRCCOPY},
        {"null info", [](Dib8&) {}, false, true, DIB_RGB_COLORS, SRCCOPY},
        {"4-bit", [](Dib8& d) { d.Header().biBitCount = 4; }, false, false, DIB_RGB_COLORS, SRCCOPY},
        {"16-bit", [](Dib8& d) { d.Header().biBitCount = 16; }, false, false, DIB_RGB_COLORS, SRCCOPY},
        {"run-length compressed", [](Dib8& d) { d.Header().biCompression = 1; }, false, false, DIB_RGB_COLORS, SRCCOPY},
        {"short header", [](Dib8& d) { d.Header().biSize = 12; }, false, false, DIB_RGB_COLORS, SRCCOPY},
        {"zero width", [](Dib8& d) { d.Header().biWidth = 0; }, false, false, DIB_RGB_COLORS, SRCCOPY},
        {"zero height", [](Dib8& d) { d.Header().biHeight = 0; }, false, false, DIB_RGB_COLORS, SRCCOPY},
        {"image size too small for the rows", [](Dib8& d) { d.Header().biSizeImage = 7; }, false, false,
         DIB_RGB_COLORS, SRCCOPY},
        {"palette indices", [](Dib8&) {}, false, false, 1, SRCCOPY},
        {"other raster operation", [](Dib8&) {}, false, false, DIB_RGB_COLORS, 0x00EE0086u},
    };
    for (const Case& c : cases) {
        Dib8 dib(kImage, kColours);
        c.spoil(dib);
        Target target(6, 4, kBack);
        // A refusal is GDI_ERROR, distinct from the 0 returned when there is nothing to draw.
        EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 4, 2, 0, 0, 4, 2, c.nullBits ? nullptr : dib.bits.data(),
                                c.nullInfo ? nullptr : dib.Info(), c.usage, c.rop),
                  GDI_ERROR)
            << c.what;
        // A drawn image would put C1 here.
        EXPECT_EQ(target.At(0, 0), kBack) << c.what;
    }
    Dib8 dib(kImage, kColours);
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY),
              GDI_ERROR);
}

TEST(StretchDIBits, FullPageOntoScreenSizedSurfaceMatchesPaletteLookup) {
    constexpr int kWidth = 844, kHeight = 588;
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    *header = BITMAPINFOHEADER{40, kWidth, kHeight, 1, 8, BI_RGB, kWidth * kHeight, 0, 0, 0, 0};
    for (int i = 0; i < 256; ++i) {
        // All three channels derive from the index, so a wrong lookup shows. Index 100 gives blue
        // 100, green 155 and red 700 mod 256 = 188, which is 0xBC9B64.
        info[40 + i * 4] = static_cast<std::uint8_t>(i);
        info[40 + i * 4 + 1] = static_cast<std::uint8_t>(255 - i);
        info[40 + i * 4 + 2] = static_cast<std::uint8_t>(i * 7);
    }
    std::vector<std::uint8_t> page(static_cast<std::size_t>(kWidth) * kHeight);
    // Values step by 31 along a row and by 53 (mod 256) from one row to the next, so a shift by
    // one pixel either way changes the colour.
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(i * 31 + i / 844);
    // Large enough that nothing is clipped: the page ends at 90 + 844 = 934 and 90 + 588 = 678.
    Target screen(1024, 768, 0);
    ASSERT_EQ(StretchDIBits(screen.dc, 90, 90, kWidth, kHeight, 0, 0, kWidth, kHeight, page.data(),
                            reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY),
              kHeight);
    for (auto [x, y] : {std::pair{0, 0}, {843, 0}, {0, 587}, {843, 587}, {400, 300}}) {
        // The page is bottom-up, so y = 0 on screen reads stored row 587.
        const std::uint8_t index = page[static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x];
        const std::uint32_t want = (static_cast<std::uint32_t>(static_cast<std::uint8_t>(index * 7)) << 16) |
                                   (static_cast<std::uint32_t>(255 - index) << 8) | index;
        EXPECT_EQ(screen.At(90 + x, 90 + y), want) << x << "," << y;
    }
    // The columns just outside the page keep the fill. No table entry is 0, since green is zero
    // only at index 255, where blue is 255.
    EXPECT_EQ(screen.At(89, 90), 0u);
    EXPECT_EQ(screen.At(90 + kWidth, 90), 0u);
}

}  // namespace
