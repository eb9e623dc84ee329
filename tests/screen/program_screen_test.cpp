// The screens of the whole program on the headless host, driven as a child would drive them.
#include <gtest/gtest.h>

#include <cstdint>

#include "program_fixture.h"
#include "screen/bitmap_copy.h"
#include "screen/button_layout.h"

namespace {

using screen_test::ProgramScreens;

TEST_F(ProgramScreens, TheFirstColouringPaintRemovesTheIntrosOkButton) {
    ASSERT_NE(CommandButtons[0].window, nullptr);
    EXPECT_EQ(FamilyButtons[0].window, nullptr) << "only the OK button exists on the intro";

    EnterColouringScreen();

    EXPECT_EQ(CommandButtons[0].window, nullptr);
    // The loop starts at 1 because record 0 is the OK button, which has just been checked as gone.
    for (int row = 1; row < CommandButtonCount; ++row) EXPECT_NE(CommandButtons[row].window, nullptr) << row;
    const ControlRecord& quit = CommandButtons[1];
    // Button records count the OK button and these bitmaps do not, so record 1 is compared with
    // bitmap 0.
    EXPECT_TRUE(ScreenShows(quit.x, quit.y, quit.width, quit.height, CommandUpBitmaps[0], 0, 0));
}

// The click lands 30 pixels inside a 60 x 65 face. Colour numbers run one ahead of the bitmap
// index here: ColourIndex 85 goes with ShadeBitmaps[84], the first shade of the new family.
TEST_F(ProgramScreens, AFamilyChangeRedrawsEveryShadeInTheNewFamily) {
    EnterColouringScreen();
    const ControlRecord& family3 = FamilyButtons[3];
    program->Click(family3.x + 30, family3.y + 30);
    program->MouseMove(500, 400);  // back over the page: the focus returns to the main window
    ASSERT_TRUE(program->WaitIdle());

    EXPECT_EQ(ColourIndex, 85);
    const ControlRecord& family1 = FamilyButtons[1];
    EXPECT_TRUE(ScreenShows(family1.x, family1.y, 60, 65, FamilyBitmaps[1], 0, 0)) << "old family, normal face";
    // Family bitmaps stack their two faces, with the selected one starting at row 65; shade
    // bitmaps put theirs side by side, with the selected one starting at column 64.
    EXPECT_TRUE(ScreenShows(family3.x, family3.y, 60, 65, FamilyBitmaps[3], 0, 65)) << "new family, selected face";
    for (int shade = 0; shade < ShadeButtonCount; ++shade) {
        SCOPED_TRACE(shade);
        const ControlRecord& button = ShadeButtons[shade];
        const int faceX = shade == 0 ? 64 : 0;  // the first shade stays the selected one
        EXPECT_TRUE(ScreenShows(button.x, button.y, 64, 64, ShadeBitmaps[84 + shade], faceX, 0));
    }
}

TEST_F(ProgramScreens, AboutCoversItsSquareAndEscapeClosesIt) {
    EnterColouringScreen();
    // The square spans columns 332 to 691 and rows 204 to 563, so these three samples sit one
    // pixel outside its left, right and lower edges. The fourth lies inside and must come back
    // once the box closes.
    const std::uint32_t leftBefore = program->Pixel(331, 300);
    const std::uint32_t rightBefore = program->Pixel(692, 300);
    const std::uint32_t belowBefore = program->Pixel(500, 564);
    const std::uint32_t insideBefore = program->Pixel(500, 300);
    HBITMAP frame = LoadBitmapResource("AboutTextFrame");
    ASSERT_NE(frame, nullptr);

    program->Key('I', 'i');
    ASSERT_TRUE(program->WaitIdle());
    EXPECT_TRUE(ScreenShows(332, 204, 360, 60, frame, 0, 0));
    EXPECT_TRUE(ScreenShows(332, 556, 360, 8, frame, 0, 352));  // below its button
    // The colouring screen stays visible around the square.
    EXPECT_EQ(program->Pixel(331, 300), leftBefore);
    EXPECT_EQ(program->Pixel(692, 300), rightBefore);
    EXPECT_EQ(program->Pixel(500, 564), belowBefore);

    program->Key(VK_ESCAPE);
    ASSERT_TRUE(program->WaitIdle());
    EXPECT_EQ(program->Pixel(500, 300), insideBefore);
    EXPECT_FALSE(program->Finished());
    DeleteObject(frame);
}

class EndingScreen : public ProgramScreens {
protected:
    // Returns void because the ASSERT macros it uses leave the function with a plain return.
    void ShowEndingScreenAndPressEscape();
};

// Q on the colouring screen shows the ending screen over everything; Escape leaves it up.
void EndingScreen::ShowEndingScreenAndPressEscape() {
    EnterColouringScreen();
    HBITMAP ending = LoadBitmapResource("EndingScrn");
    HBITMAP quitFace = LoadBitmapResource("QuitBtnUpEnd");
    ASSERT_NE(ending, nullptr);
    ASSERT_NE(quitFace, nullptr);

    program->Key('Q', 'q');
    ASSERT_TRUE(program->WaitIdle());
    EXPECT_TRUE(ScreenShows(0, 0, 1024, 8, ending, 0, 0));
    // The strip stops at column 448 because the button begins there and reaches down to row 763,
    // over part of these rows.
    EXPECT_TRUE(ScreenShows(0, 760, 448, 8, ending, 0, 760));
    EXPECT_TRUE(ScreenShows(448, 694, 128, 70, quitFace, 0, 0));

    program->Key(VK_ESCAPE);
    ASSERT_TRUE(program->WaitIdle());
    EXPECT_FALSE(program->Finished());
    EXPECT_TRUE(ScreenShows(0, 0, 1024, 8, ending, 0, 0));
    DeleteObject(ending);
    DeleteObject(quitFace);
}

TEST_F(EndingScreen, IgnoresEscapeAndEndsOnEnter) {
    ShowEndingScreenAndPressEscape();
    program->Key(VK_RETURN, '\r');
    // The program is expected to end here, so the test waits for that rather than for idleness,
    // and reads the exit code only afterwards.
    ASSERT_TRUE(program->Join(5000));
    EXPECT_EQ(program->ExitCode(), 0);
}

TEST_F(EndingScreen, EndsThroughItsButton) {
    ShowEndingScreenAndPressEscape();
    // The point (512, 729) is the middle of the 128 x 70 button face.
    program->Click(448 + 64, 694 + 35);
    ASSERT_TRUE(program->Join(5000));
    EXPECT_EQ(program->ExitCode(), 0);
}

}  // namespace
