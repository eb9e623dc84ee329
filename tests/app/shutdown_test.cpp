// The ways out of the program: every one shows the ending screen, keeps the child's colouring and
// ends with exit code 0 and the display given back.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "screen/dialogs.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

// Takes a running program from the colouring screen, the intro or behind the About screen to its
// end and checks what it leaves: page files, exit code, display state and log. The parameterised
// test pairs ways of asking to quit with ways of dismissing the ending screen; the single tests
// cover timing, a refused display switch and repeated requests. A request is followed by Settle,
// so that the ending screen is standing, with InputLocked at 1, before anything dismisses it.
enum class WayOut { QuitKey, QuitButton, QuitCommand, WindowManagerClose };
enum class Ending { Button, Enter };

struct ShutdownCase {
    const char* name;
    WayOut way;
    Ending ending;
};

void PrintTo(const ShutdownCase& c, std::ostream* os) { *os << c.name; }

class Shutdown : public ProgramTest, public ::testing::WithParamInterface<ShutdownCase> {
protected:
    // Settles after whichever way was taken, so the caller finds the program at rest. The ASSERT
    // inside returns from this method alone, which is why the caller wraps the call.
    void Leave(WayOut way) {
        switch (way) {
        case WayOut::QuitKey:
            program->Key('Q', 'q');
            break;
        // Relies on the quit button being the second record of CommandButtons, and aims at its
        // centre.
        case WayOut::QuitButton: {
            const ControlRecord& quit = CommandButtons[1];
            program->Click(quit.x + quit.width / 2, quit.y + quit.height / 2);
            break;
        }
        case WayOut::QuitCommand:
            // Posting only queues the command; Advance(0) then lets the program run without adding
            // clock time.
            ASSERT_TRUE(PostMessageA(MainWindow, WM_COMMAND, IDM_QUIT, 0));
            program->Advance(0);
            break;
        case WayOut::WindowManagerClose:
            program->RequestClose();
            break;
        }
        Settle();
    }
};

TEST_P(Shutdown, SavesThePageShowsTheEndingScreenAndEndsWithZero) {
    const ShutdownCase& c = GetParam();
    Start();
    EnterColouringScreen();
    const std::vector<char> pristine = Bytes(PageFile(0));
    // With an empty first reading, the later inequality would hold for any file with content and
    // prove nothing about the fill.
    ASSERT_FALSE(pristine.empty());
    ClickPage(FillablePoint());

    ASSERT_NO_FATAL_FAILURE(Leave(c.way));

    EXPECT_FALSE(program->Finished());
    EXPECT_EQ(InputLocked, 1) << "the ending screen is up";
    EXPECT_NE(Bytes(PageFile(0)), pristine) << "the filled page reached its file before the ending screen";
    if (c.ending == Ending::Button) {
        program->Click(kEndingButtonX, kEndingButtonY);
    } else {
        program->Key(VK_RETURN, '\r');
    }
    // The bounded wait turns a hang into a failure, and the exit code and final display state are
    // read only once the program has ended.
    ASSERT_TRUE(program->Join(5000)) << "the ending screen did not end";
    EXPECT_EQ(program->ExitCode(), 0);
    EXPECT_FALSE(program->Host().FullScreen()) << "the display is given back";
    EXPECT_EQ(program->Host().FullScreenRequests(), "on off");
    EXPECT_FALSE(fs::exists(fs::path(workDir) / "log.txt")) << "a normal run writes no log";
}

// Four cases click the ending button, and three repeat with Enter; QuitCommand has no Enter case.
// The names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    , Shutdown,
    ::testing::Values(ShutdownCase{"QuitKey", WayOut::QuitKey, Ending::Button},
                      ShutdownCase{"QuitButton", WayOut::QuitButton, Ending::Button},
                      ShutdownCase{"QuitCommand", WayOut::QuitCommand, Ending::Button},
                      ShutdownCase{"WindowManagerClose", WayOut::WindowManagerClose, Ending::Button},
                      ShutdownCase{"QuitKeyThenEnter", WayOut::QuitKey, Ending::Enter},
                      ShutdownCase{"QuitButtonThenEnter", WayOut::QuitButton, Ending::Enter},
                      ShutdownCase{"WindowManagerCloseThenEnter", WayOut::WindowManagerClose, Ending::Enter}),
    [](const auto& info) { return std::string(info.param.name); });

using ShutdownPaths = ProgramTest;

TEST_F(ShutdownPaths, QuitByKeyShowsTheButtonPressedThenWaitsOnceMore) {
    Start();
    EnterColouringScreen();
    const std::uint64_t before = program->Host().Now();
    program->Key('Q', 'q');
    Settle();
    ASSERT_EQ(InputLocked, 1);
    // The pulse of 125 ms and the further wait of 125 ms before the command runs.
    const std::uint64_t elapsedUs = program->Host().Now() - before;
    // The clock counts microseconds: twice 125 ms is 250,000. The upper limit leaves 50 ms of
    // slack, too little for a third wait of 125 ms to pass unnoticed.
    EXPECT_GE(elapsedUs, 250'000u);
    EXPECT_LT(elapsedUs, 300'000u);
    EndTheEndingScreen();
}

TEST_F(ShutdownPaths, ARefusedFullScreenStillRunsAndEnds) {
    ProgramOptions options;
    options.refuseFullScreen = true;
    Start(options);
    EXPECT_EQ(ScreenState, IntroShown);
    EnterColouringScreen();
    program->Key('Q', 'q');
    Settle();
    EndTheEndingScreen();
    // Nothing was switched, so the end switches nothing back.
    EXPECT_EQ(program->Host().FullScreenRequests(), "refused");
}

TEST_F(ShutdownPaths, ACloseOnTheIntroWritesNoPage) {
    Start();
    std::vector<std::vector<char>> pristine;
    // Copies each page before the close, so that a write to any of them shows up, not just one to
    // the first.
    for (int index = 0; index < kPageCount; ++index) pristine.push_back(Bytes(PageFile(index)));
    program->RequestClose();
    Settle();
    EXPECT_EQ(InputLocked, 1) << "the ending screen is up";
    EndTheEndingScreen();
    for (int index = 0; index < kPageCount; ++index) EXPECT_EQ(Bytes(PageFile(index)), pristine[index]) << index;
}

TEST_F(ShutdownPaths, QuitPressedTwiceStillShowsTheEndingScreen) {
    Start();
    EnterColouringScreen();
    // Both presses wait in the queue, as they do when the second comes during the first one's pulse.
    ASSERT_TRUE(PostMessageA(MainWindow, WM_CHAR, 'q', 0));
    ASSERT_TRUE(PostMessageA(MainWindow, WM_CHAR, 'q', 0));
    program->Advance(0);
    Settle();
    EXPECT_FALSE(program->Finished()) << "the ending screen was skipped";
    // The EXPECT above does not stop the test, so this condition keeps a failed run from trying to
    // dismiss a screen that is already gone.
    if (!program->Finished()) EndTheEndingScreen();
}

TEST_F(ShutdownPaths, ACloseRequestBehindTheAboutScreenEndsTheProgram) {
    Start();
    EnterColouringScreen();
    program->Key('I', 'i');
    Settle();
    // The disabled main window proves that the About screen is up when the close request comes.
    ASSERT_FALSE(IsWindowEnabled(MainWindow));
    program->RequestClose();
    Settle();
    EndTheEndingScreen();
    EXPECT_FALSE(program->Host().FullScreen());
}

TEST_F(ShutdownPaths, ASecondCloseRequestEndsTheEndingScreen) {
    Start();
    EnterColouringScreen();
    program->RequestClose();
    Settle();
    ASSERT_EQ(InputLocked, 1);
    // This second request stands in for the click or Enter, so Join follows with no other input.
    program->RequestClose();
    ASSERT_TRUE(program->Join(5000));
    EXPECT_EQ(program->ExitCode(), 0);
    EXPECT_FALSE(program->Host().FullScreen());
}

}  // namespace
}  // namespace app_test
