/*
 * Checks that DrawBorder puts each part of the two border bitmaps in its place around a 1024 by
 * 768 screen. The fixture swaps the global bitmap handles for patterns in which a pixel's colour
 * encodes its own coordinates, and the tests compare pixels of a drawn canvas with the pattern at
 * the expected source position.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/app_globals.h"
#include "drawing_fixture.h"
#include "screen/colouring_screen.h"
#include "screen/frame_bitmaps.h"

namespace {

using screen_test::TargetCanvas;

// Every pixel of a band bitmap names its own position, so a copy from the wrong place shows.
std::uint32_t TopBottom(int x, int y) { return 0x100000u | (static_cast<std::uint32_t>(y) << 10) | x; }
// x stays below 180 and fits the low 8 bits, so no two positions share a colour: (89, 587) gives
// 0x824B59.
std::uint32_t LeftRight(int x, int y) { return 0x800000u | (static_cast<std::uint32_t>(y) << 8) | x; }

class Border : public ::testing::Test {
protected:
    void SetUp() override {
        savedTopBottom = TopBottomBorderBitmap;
        savedLeftRight = LeftRightBorderBitmap;
        TopBottomBorderBitmap = screen_test::MakeBitmap(1024, 180, TopBottom);
        LeftRightBorderBitmap = screen_test::MakeBitmap(180, 588, LeftRight);
    }
    void TearDown() override {
        // The globals hold the patterns here, so these are deleted before the saved handles
        // return.
        DeleteObject(TopBottomBorderBitmap);
        DeleteObject(LeftRightBorderBitmap);
        TopBottomBorderBitmap = savedTopBottom;
        LeftRightBorderBitmap = savedLeftRight;
    }

    HBITMAP savedTopBottom = nullptr;
    HBITMAP savedLeftRight = nullptr;
};

struct BandPoint {
    const char* what;
    int x;  // on the screen
    int y;
    std::uint32_t expected;
};

// Bottom rows come from y - 588 and right columns from x - 844; side bands start at screen row 90,
// so row 400 reads row 310.
const BandPoint BandPoints[] = {
    {"top band, top left", 0, 0, TopBottom(0, 0)},
    {"top band, bottom right", 1023, 89, TopBottom(1023, 89)},
    {"bottom band, top left", 0, 678, TopBottom(0, 90)},
    {"bottom band, bottom right", 1023, 767, TopBottom(1023, 179)},
    {"left band, top left", 0, 90, LeftRight(0, 0)},
    {"left band, bottom right", 89, 677, LeftRight(89, 587)},
    {"right band, top left", 934, 90, LeftRight(90, 0)},
    {"right band, bottom right", 1023, 677, LeftRight(179, 587)},
    {"right band, inner edge", 934, 400, LeftRight(90, 310)},
};

TEST_F(Border, CopiesEachBandFromItsHalfOfTheBorderBitmaps) {
    TargetCanvas target(1024, 768);
    DrawBorder(target.Dc());
    for (const BandPoint& point : BandPoints) {
        SCOPED_TRACE(point.what);
        EXPECT_EQ(target.Pixel(point.x, point.y), point.expected);
    }
}

TEST_F(Border, LeavesTheBorderBitmapsLoadedAndFreeToSelectAgain) {
    TargetCanvas target(1024, 768);
    DrawBorder(target.Dc());
    // A second pass would show a bitmap deleted or altered by the first.
    DrawBorder(target.Dc());
    EXPECT_EQ(target.Pixel(1023, 767), TopBottom(1023, 179));
    EXPECT_EQ(target.Pixel(0, 90), LeftRight(0, 0));
}

}  // namespace
