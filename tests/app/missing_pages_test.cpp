// With every page file missing the colouring screen shows an empty page, after the warning and after
// the About screen, not what was drawn there before.
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/app_globals.h"
#include "pages/load_pages.h"
#include "platform/window/message_box.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

using MissingPages = ProgramTest;

constexpr std::uint32_t kEmptyPage = 0xEFEFEF;  // the unfilled grey

// Clicks the OK button of the message box in the middle of the screen. (Enter does not reach it: the
// colouring screen's first paint, which comes while the box is up, takes the focus back.)
void AnswerTheBox(ProgramHarness& program) {
    constexpr std::uint32_t kButtonFace = 0xE1E1E1;
    for (int y = 677; y >= 90; --y)
        if (program.Pixel(512, y) == kButtonFace) {
            program.Click(512, y - 4);
            return;
        }
    ADD_FAILURE() << "no box on the screen";
}

void ExpectEmptyPageArea(ProgramHarness& program) {
    for (int y : {90, 200, 383, 500, 677})
        for (int x : {90, 300, 511, 700, 933}) EXPECT_EQ(program.Pixel(x, y), kEmptyPage) << x << "," << y;
}

TEST_F(MissingPages, ThePageAreaIsAnEmptyPageAfterTheWarningAndAfterAbout) {
    fs::remove_all(fs::path(workDir) / "SaveQZ20");
    Start();
    program->Key(VK_RETURN, '\r');
    Settle();
    ASSERT_EQ(platform::core::MessageBoxesShown().size(), 1u) << "the warning that every page is missing";
    AnswerTheBox(*program);
    Settle();
    ASSERT_EQ(ScreenState, MainScreen);
    ASSERT_FALSE(LoadPages::Instance().HasPage());
    ExpectEmptyPageArea(*program);

    Command(IDM_INFO);
    program->Key(VK_ESCAPE);
    Settle();
    ExpectEmptyPageArea(*program);
}

// A child goes on clicking, paging and clearing with no page at all: no crash, no second warning,
// no page made up and saved, and Quit ends the program as usual.
TEST_F(MissingPages, TheProgramKeepsWorkingWithoutAPageAndEndsNormally) {
    fs::remove_all(fs::path(workDir) / "SaveQZ20");
    Start();
    program->Key(VK_RETURN, '\r');
    Settle();
    ASSERT_EQ(platform::core::MessageBoxesShown().size(), 1u);
    EXPECT_NE(platform::core::MessageBoxesShown()[0].text.find("missing or damaged"), std::string::npos);
    AnswerTheBox(*program);
    Settle();

    program->Click(90 + 400, 90 + 300);
    Settle();
    for (const ControlRecord* button : {&CommandButtons[5], &CommandButtons[6], &CommandButtons[3]}) {
        program->Click(button->x + 10, button->y + 10);
        Settle();
    }
    EXPECT_EQ(platform::core::MessageBoxesShown().size(), 1u) << "warned once per run";
    EXPECT_FALSE(LoadPages::Instance().HasPage());

    program->Click(CommandButtons[1].x + 10, CommandButtons[1].y + 10);  // Quit
    Settle();
    EndTheEndingScreen();
    EXPECT_FALSE(fs::exists(fs::path(workDir) / "SaveQZ20")) << "no page was made up and saved";
}

}  // namespace
}  // namespace app_test
