// Input that reaches the main window while a fill or a clear runs starts nothing, and is dropped
// when the operation ends.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "screen/dialogs.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

constexpr int kClearSound = 37;
// The page value a filled point must hold again once a clear has run.
constexpr BYTE kUnfilled = 225;

struct QueuedInput {
    const char* name;
    UINT message;
    WPARAM wParam;
};

void PrintTo(const QueuedInput& c, std::ostream* os) { *os << c.name; }

// Each input would leave a trace the test looks for: a clear sound, the ending screen, another
// page or another colour. The family command differs from the family selected at start, 2001, so
// running it would move ColourIndex from 29 to 141.
constexpr QueuedInput kInputs[] = {
    {"ClearKey", WM_CHAR, 'c'},
    {"QuitKey", WM_CHAR, 'q'},
    {"NextPageKey", WM_KEYDOWN, VK_RIGHT},
    {"ClearCommand", WM_COMMAND, IDM_CLEAR},
    {"QuitCommand", WM_COMMAND, IDM_QUIT},
    {"FamilyCommand", WM_COMMAND, 2005},
};

class InputDuringAFill : public ProgramTest, public ::testing::WithParamInterface<QueuedInput> {};

TEST_P(InputDuringAFill, StartsNothing) {
    Start();
    EnterColouringScreen();
    // A point in page coordinates. The page starts at 90, 90 in the window, so page point (10, 20)
    // is pressed at (100, 110).
    const POINT point = FillablePoint();
    // Taken before the input is queued, so the checks compare with the colour the fill started
    // with, even if a family command slipped through.
    const int colour = ColourIndex;
    ForgetSounds();
    // Queued together, the input is taken by the fill's own message pump.
    ASSERT_TRUE(PostMessageA(MainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(point.x + 90, point.y + 90)));
    ASSERT_TRUE(PostMessageA(MainWindow, GetParam().message, GetParam().wParam, 0));
    program->Advance(0);
    Settle();

    EXPECT_EQ(LoadPages::Instance().Pixel(point.x, point.y), colour) << "the fill ran to its end";
    // The fill must leave the page unmarked; a Clear that ran after it would set the mark again.
    EXPECT_FALSE(LoadPages::Instance().IsCleared());
    EXPECT_EQ(Plays(kClearSound), 0);
    EXPECT_EQ(PageSequence::Instance().Index(), 0);
    EXPECT_EQ(ColourIndex, colour);
    EXPECT_EQ(InputLocked, 0) << "no ending screen";
    EXPECT_FALSE(program->Finished());
    // The last two checks show that the busy state was fully undone: the window takes input again
    // and the wait cursor is gone.
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_NE(CurrentCursor, WaitCursor);
}

INSTANTIATE_TEST_SUITE_P(, InputDuringAFill, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, AClickDuringAClearFillsNothing) {
    Start();
    EnterColouringScreen();
    const POINT point = FillablePoint();
    // This fill gives the clear something to do, and shows that the point can be filled, so the
    // later press would fill it if it were handled.
    ClickPage(point);
    ASSERT_EQ(LoadPages::Instance().Pixel(point.x, point.y), ColourIndex);

    ASSERT_TRUE(PostMessageA(MainWindow, WM_COMMAND, IDM_CLEAR, 0));
    ASSERT_TRUE(PostMessageA(MainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(point.x + 90, point.y + 90)));
    program->Advance(0);
    Settle();

    EXPECT_TRUE(LoadPages::Instance().IsCleared());
    // The second press aims at the point the clear resets. Had it been kept until the clear ended,
    // the point would hold ColourIndex again.
    EXPECT_EQ(LoadPages::Instance().Pixel(point.x, point.y), kUnfilled);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
}

}  // namespace
}  // namespace app_test
