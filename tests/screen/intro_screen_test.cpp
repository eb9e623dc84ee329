#include "screen/intro_screen.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "drawing_fixture.h"
#include "test_resources.h"

namespace {

using screen_test::TargetCanvas;

// Every pixel of the test tile differs, so a tile laid off the 8-pixel grid shows its offset.
std::uint32_t Tile(int x, int y) { return 0x00A00000u | static_cast<std::uint32_t>(y * 8 + x); }
std::uint32_t Picture(int x, int y) { return 0x00400000u | static_cast<std::uint32_t>((y << 9) | x); }

enum class Source { Background, RightShadow, BottomShadow, Picture };

struct IntroPoint {
    int x;
    int y;
    Source source;
};

std::uint32_t Expected(const IntroPoint& point) {
    switch (point.source) {
    case Source::Background: return Tile(point.x % 8, point.y % 8);
    case Source::RightShadow: return Tile((point.x - 742) % 8, (point.y - 158) % 8);
    case Source::BottomShadow: return Tile((point.x - 290) % 8, (point.y - 618) % 8);
    case Source::Picture: return Picture(point.x - 282, point.y - 150);
    }
    return 0;
}

const IntroPoint IntroPoints[] = {
    {0, 0, Source::Background},
    {1023, 767, Source::Background},
    {281, 150, Source::Background},
    {742, 157, Source::Background},      // above the right strip
    {750, 300, Source::Background},      // right of the right strip
    {289, 620, Source::Background},      // left of the bottom strip
    {746, 618, Source::RightShadow},     // right of the bottom strip, still on the right one
    {750, 618, Source::Background},
    {746, 622, Source::Background},      // below the right strip, beside the bottom one
    {300, 626, Source::Background},      // below the bottom strip
    {282, 150, Source::Picture},
    {741, 617, Source::Picture},
    {512, 400, Source::Picture},
    {742, 158, Source::RightShadow},
    {749, 165, Source::RightShadow},
    {745, 400, Source::RightShadow},
    {743, 617, Source::RightShadow},
    {290, 618, Source::BottomShadow},
    {297, 625, Source::BottomShadow},
    {500, 621, Source::BottomShadow},
    {742, 618, Source::BottomShadow},    // where the strips overlap the bottom one wins
    {745, 621, Source::BottomShadow},
    {742, 622, Source::BottomShadow},
};

TEST(IntroScreen, PaintsTilesShadowStripsAndPictureAtTheirOffsets) {
    screen_test::TestResources resources;
    resources.AddBitmap("DotPattern", 8, 8, Tile);
    resources.AddBitmap("IntroScr", 460, 468, Picture);
    TargetCanvas target(1024, 768);

    { IntroScreen intro(target.Dc()); }

    for (const IntroPoint& point : IntroPoints) {
        SCOPED_TRACE(::testing::Message() << "(" << point.x << ", " << point.y << ")");
        EXPECT_EQ(target.Pixel(point.x, point.y), Expected(point));
    }
}

TEST(IntroScreen, MissingBitmapsLeaveTheirPartsUndrawnWithoutFailing) {
    screen_test::TestResources resources;
    resources.AddSolidBitmap("IntroScr", 460, 468, 0x00336699);
    TargetCanvas target(1024, 768);

    { IntroScreen intro(target.Dc()); }

    EXPECT_EQ(target.Pixel(282, 150), 0x00336699u);
    EXPECT_NE(target.Pixel(0, 0), TargetCanvas::Untouched);  // the canvas is copied whole all the same
}

}  // namespace
