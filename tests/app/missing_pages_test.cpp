// A working folder with no page folder at all (deleted, or never copied).
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "pages/load_pages.h"
#include "platform/core/message_box.h"
#include "screen/button_layout.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

using MissingPageFolder = ProgramTest;

// No page folder at all (deleted, or never copied): the program starts, warns once, and keeps going
// without a page until it is closed; nothing is written for pages it does not have.
TEST_F(MissingPageFolder, TheProgramStartsWarnsAndEndsNormally) {
    fs::remove_all(fs::path(workDir) / "SaveQZ20");
    Start();
    program->Key(VK_RETURN, '\r');
    Settle();
    EXPECT_EQ(ScreenState, MainScreen);
    const auto boxes = platform::core::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u) << "one warning that the pages are missing";
    EXPECT_NE(boxes[0].text.find("missing or damaged"), std::string::npos) << boxes[0].text;
    program->Key(VK_RETURN, '\r');
    Settle();

    // A child goes on clicking and paging; none of it may crash or invent a page.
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
