// Where the 1024 x 768 screen goes in a window of any size (proportions kept, centred, black bars),
// and where a click there lands on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/native_window.h"

namespace {

using platform::win32::ClientToScreenPixel;
using platform::win32::PlaceScreen;

TEST(ScreenPlacement, KeepsTheProportionsWithBarsAround) {
    struct Case {
        int clientW, clientH;
        int x, y, w, h;
    };
    const std::vector<Case> cases = {
        {1024, 768, 0, 0, 1024, 768},   // one to one
        {1920, 1080, 240, 0, 1440, 1080},  // wide: bars left and right
        {1280, 1024, 0, 32, 1280, 960},  // tall: bars above and below
        {2560, 1600, 213, 0, 2133, 1600},
        {800, 600, 0, 0, 800, 600},      // smaller than the screen
        {0, 0, 0, 0, 0, 0},              // minimised
    };
    for (const Case& c : cases) {
        const auto p = PlaceScreen(c.clientW, c.clientH, 1024, 768);
        EXPECT_EQ(p.x, c.x) << c.clientW << "x" << c.clientH;
        EXPECT_EQ(p.y, c.y) << c.clientW << "x" << c.clientH;
        EXPECT_EQ(p.width, c.w) << c.clientW << "x" << c.clientH;
        EXPECT_EQ(p.height, c.h) << c.clientW << "x" << c.clientH;
    }
}

TEST(ScreenPlacement, ClicksLandOnTheScreenAndTheBarsOnItsEdge) {
    const auto p = PlaceScreen(1920, 1080, 1024, 768);
    struct Case {
        int x, y;
        int screenX, screenY;
    };
    const std::vector<Case> cases = {
        {240, 0, 0, 0},
        {240 + 1439, 1079, 1023, 767},
        {960, 540, 512, 384},
        {10, 540, 0, 384},      // on the left bar
        {1910, 540, 1023, 384}, // on the right bar
        {-50, -50, 0, 0},       // captured outside the window
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        ClientToScreenPixel(p, 1024, 768, &x, &y);
        EXPECT_EQ(x, c.screenX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.screenY) << c.x << "," << c.y;
    }
}

}  // namespace
