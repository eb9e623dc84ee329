// The colouring screen shows the loaded page, pixel for pixel, after start, after a page move and
// after a clear.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

using PageOnScreen = ProgramTest;

TEST_F(PageOnScreen, AfterStartAPageMoveAndAClear) {
    Start();
    EnterColouringScreen();
    EXPECT_EQ(PageAreaMismatches(), 0) << "the first page after start";

    // Kept from before the move: only if the two files differ does a matching screen afterwards
    // prove that the new page was drawn, not the old one left standing.
    const std::vector<char> firstFile = Bytes(PageFile(PageSequence::Instance().Index()));
    program->Key(VK_NEXT);
    Settle();
    EXPECT_EQ(PageSequence::Instance().Index(), 1);
    EXPECT_NE(Bytes(PageFile(1)), firstFile) << "the next page is another picture";
    EXPECT_EQ(PageAreaMismatches(), 0) << "the page after a page move";

    const POINT point = FillablePoint();
    ClickPage(point);
    // Stops the test if the fill did not take, since the check after the clear looks for this same
    // pixel losing ColourIndex and would pass without any clear on a page never filled.
    ASSERT_EQ(LoadPages::Instance().Pixel(point.x, point.y), ColourIndex);
    EXPECT_EQ(PageAreaMismatches(), 0) << "the page after a fill";
    Command(IDM_CLEAR);
    ASSERT_NE(LoadPages::Instance().Pixel(point.x, point.y), ColourIndex) << "the clear ran";
    EXPECT_EQ(PageAreaMismatches(), 0) << "the page after a clear";
}

}  // namespace
}  // namespace app_test
