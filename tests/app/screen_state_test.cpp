// The screens from the intro to the colouring screen, and what each step leaves behind.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "pages/load_pages.h"
#include "platform/window/window_system.h"
#include "platform/resource_table.h"
#include "screen/button_layout.h"
#include "screen/dialogs.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

// Windows made after the main window, counted from the handle the window system gives next.
int WindowsCreatedAfterMain() {
    const DWORD mainId = HandleToULong(MainWindow);
    // Window ids go up by 2, and the 1 taken off is the main window itself. With the main window
    // at 2 and the next id 6, (6 - 2) / 2 - 1 gives 1. Windows destroyed since then still count.
    return static_cast<int>((platform::core::Windows().nextId - mainId) / 2) - 1;
}

int ColouringButtonsPresent() {
    int count = 0;
    // Row 0 is the intro's OK button, so the count starts at row 1.
    for (int row = 1; row < CommandButtonCount; ++row) count += CommandButtons[row].window != nullptr;
    for (const ControlRecord& button : FamilyButtons) count += button.window != nullptr;
    for (const ControlRecord& button : ShadeButtons) count += button.window != nullptr;
    return count;
}

using ScreenStates = ProgramTest;

TEST_F(ScreenStates, TheFirstPaintShowsTheIntroWithItsOkButton) {
    Start();
    EXPECT_EQ(ScreenState, IntroShown);
    ASSERT_NE(CommandButtons[0].window, nullptr);
    EXPECT_TRUE(IsWindowVisible(CommandButtons[0].window));
    EXPECT_EQ(ColouringButtonsPresent(), 0);
    // The OK button is the one window made so far; the colouring buttons come with the next
    // screen.
    EXPECT_EQ(WindowsCreatedAfterMain(), 1);
    EXPECT_FALSE(LoadPages::Instance().HasPage());
    EXPECT_EQ(CurrentCursor, ArrowCursor);
    EXPECT_TRUE(program->Host().Visible());
    EXPECT_TRUE(program->Host().FullScreen());
}

// In a key case vk and ch go to Key together; the button case leaves both at 0.
struct LeaveIntroCase {
    const char* name;
    UINT vk;   // 0: click the OK button instead
    char ch;
};

void PrintTo(const LeaveIntroCase& c, std::ostream* os) { *os << c.name; }

class LeavingTheIntro : public ProgramTest, public ::testing::WithParamInterface<LeaveIntroCase> {};

TEST_P(LeavingTheIntro, ReachesTheColouringScreenWithItsButtonsAndTheEditCursor) {
    Start();
    ASSERT_EQ(ScreenState, IntroShown);
    const LeaveIntroCase& c = GetParam();
    if (c.vk) {
        program->Key(c.vk, c.ch);
    } else {
        // The table gives the button's place and its centre is clicked: at x 100 and 50 wide, that
        // is 125.
        const ControlRecord& ok = CommandButtons[0];
        ASSERT_NE(ok.window, nullptr);
        program->Click(ok.x + ok.width / 2, ok.y + ok.height / 2);
    }
    Settle();

    EXPECT_EQ(ScreenState, MainScreen);
    EXPECT_EQ(ColouringButtonsPresent(), 42);
    // The table entry has to go back to null; a button that was merely hidden would fail here.
    EXPECT_EQ(CommandButtons[0].window, nullptr) << "the OK button goes with the intro";
    EXPECT_TRUE(LoadPages::Instance().HasPage());
    EXPECT_EQ(CurrentCursor, EditCursor);
    // CurrentCursor is the program's own record, so the host is asked as well which cursor it
    // shows.
    EXPECT_EQ(program->Host().CursorShown(), "image");
    EXPECT_TRUE(IsWindowEnabled(MainWindow)) << "the first colouring paint enables the window again";
    EXPECT_EQ(InputLocked, 0);
}

// Two keys and a click on the button have to lead to the same state.
INSTANTIATE_TEST_SUITE_P(, LeavingTheIntro,
                         ::testing::Values(LeaveIntroCase{"Enter", VK_RETURN, '\r'}, LeaveIntroCase{"Space", VK_SPACE, ' '},
                                           LeaveIntroCase{"OkButton", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EarlyOkCase {
    const char* name;
    bool beforeFirstPaint;
    int windowsAfterMain;  // the OK button, if made, and the 42 colouring buttons
};

void PrintTo(const EarlyOkCase& c, std::ostream* os) { *os << c.name; }

class OkBeforeTheFirstPaint : public ProgramTest, public ::testing::WithParamInterface<EarlyOkCase> {};

TEST_P(OkBeforeTheFirstPaint, GoesStraightOnAndNeverMakesTheOkButton) {
    const EarlyOkCase& c = GetParam();
    if (c.beforeFirstPaint) {
        // Queued before the program starts, the key comes ahead of the first paint.
        ProgramOptions options;
        // The fixture's Start builds and launches in one step, which leaves no moment to queue a
        // key, so the harness is set up by hand with the same options. Keeping it in the program
        // member lets TearDown end it as usual.
        options.resources = pintaloo_resources;
        options.resourceCount = pintaloo_resource_count;
        options.workDir = workDir;
        options.runtimeDir = runtimeDir;
        program = std::make_unique<ProgramHarness>(options);
        program->Key(VK_RETURN, '\r');
        program->Start();
        Settle();
    } else {
        Start();
        // The intro has been painted by now and its button exists, so this case does create the OK
        // button.
        program->Key(VK_RETURN, '\r');
        Settle();
    }
    EXPECT_EQ(ScreenState, MainScreen);
    EXPECT_EQ(ColouringButtonsPresent(), 42);
    // The same 42 buttons are present in both cases, so the windows made since the main one tell
    // them apart: 43 with the OK button, although it is gone by now, and 42 without it.
    EXPECT_EQ(WindowsCreatedAfterMain(), c.windowsAfterMain);
    EXPECT_TRUE(LoadPages::Instance().HasPage());
    EXPECT_EQ(CurrentCursor, EditCursor);
}

INSTANTIATE_TEST_SUITE_P(, OkBeforeTheFirstPaint,
                         ::testing::Values(EarlyOkCase{"AfterTheIntroIsShown", false, 43},
                                           EarlyOkCase{"BeforeTheFirstPaint", true, 42}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
