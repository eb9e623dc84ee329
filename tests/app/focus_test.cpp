// A click on a button leaves the keyboard focus on that button; the main window takes it back on
// the next mouse move, cursor query or letter key, so the keys reach it again.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "screen/button_layout.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

enum class GiveBack { CursorOverAnotherButton, MouseMoveMessage, LetterKeyMessage };

struct FocusCase {
    const char* name;
    GiveBack how;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusComesBack : public ProgramTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusComesBack, ToTheMainWindow) {
    Start();
    EnterColouringScreen();
    const ControlRecord& shade = ShadeButtons[3];
    program->Click(shade.x + 10, shade.y + 10);
    Settle();
    ASSERT_EQ(CurrentShadeId, shade.id);
    ASSERT_EQ(GetFocus(), shade.window) << "the clicked button holds the focus";

    switch (GetParam().how) {
    case GiveBack::CursorOverAnotherButton: {
        // The move goes to the button under the pointer; only its cursor query reaches the main window.
        const ControlRecord& other = ShadeButtons[4];
        program->MouseMove(other.x + 10, other.y + 10);
        Settle();
        break;
    }
    case GiveBack::MouseMoveMessage:
        // As the busy pattern posts it, with no cursor query before it.
        Post(WM_MOUSEMOVE, 0, MAKELPARAM(500, 400));
        break;
    case GiveBack::LetterKeyMessage:
        Post(WM_CHAR, 'x');
        break;
    }
    EXPECT_EQ(GetFocus(), MainWindow);

    // And a key now reaches the main window: 'i' opens the About screen.
    program->Key('I', 'i');
    Settle();
    EXPECT_FALSE(IsWindowEnabled(MainWindow)) << "the About screen is up";
}

INSTANTIATE_TEST_SUITE_P(, FocusComesBack,
                         ::testing::Values(FocusCase{"CursorOverAnotherButton", GiveBack::CursorOverAnotherButton},
                                           FocusCase{"MouseMoveMessage", GiveBack::MouseMoveMessage},
                                           FocusCase{"LetterKeyMessage", GiveBack::LetterKeyMessage}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
