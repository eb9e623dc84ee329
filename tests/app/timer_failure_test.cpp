// When timer 1 cannot be started, start-up stops after one warning box, with the display given back.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "platform/window/message_box.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

using TimerFailure = ProgramTest;

// Makes the timers fail at start-up and follows the single warning box from its appearance to the
// program's end. The checks before the key press see the program halted at the box; those after
// Join see what it leaves behind.
TEST_F(TimerFailure, WarnsOnceRestoresTheDisplayAndEndsWithZero) {
    ProgramOptions options;
    options.failTimers = true;
    Start(options);

    ASSERT_FALSE(program->Finished()) << "the box waits for an answer";
    const auto boxes = platform::core::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not start timer.");
    EXPECT_EQ(boxes[0].caption, "Start Up");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_FALSE(IsWindowVisible(MainWindow)) << "the main window is never shown";
    EXPECT_TRUE(program->Host().FullScreen()) << "the display was taken before the timer";

    // Enter answers the box, without which Join would run out of time.
    program->Key(VK_RETURN, '\r');
    ASSERT_TRUE(program->Join(5000));
    EXPECT_EQ(program->ExitCode(), 0);
    // Still one: leaving the program added no second box.
    EXPECT_EQ(platform::core::MessageBoxesShown().size(), 1u);
    EXPECT_FALSE(program->Host().FullScreen());
    EXPECT_FALSE(program->Host().Visible());
    EXPECT_FALSE(fs::exists(fs::path(workDir) / "log.txt"));
}

}  // namespace
}  // namespace app_test
