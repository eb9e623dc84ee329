// The command dispatch of the main window on the colouring screen: the page and About commands, and
// the ids that are no command at all.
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

// What a command could change, taken while the program is idle.
struct ProgramState {
    int screenState;
    int colourIndex;
    int familyId;
    int shadeId;
    int pageIndex;
    int inputLocked;
    BOOL mainEnabled;
    HCURSOR cursor;
    std::vector<char> pageFile;

    bool operator==(const ProgramState&) const = default;
};

class Commands : public ProgramTest {
protected:
    ProgramState State() const {
        return ProgramState{ScreenState, ColourIndex, CurrentFamilyId, CurrentShadeId, PageSequence::Instance().Index(),
                            InputLocked, IsWindowEnabled(MainWindow), CurrentCursor, Bytes(PageFile(0))};
    }
};

class NoCommand : public Commands, public ::testing::WithParamInterface<WPARAM> {};

TEST_P(NoCommand, ChangesNothing) {
    Start();
    EnterColouringScreen();
    ClickPage(FillablePoint());  // unsaved colouring that a stray save or reload would show
    const ProgramState before = State();
    ForgetSounds();

    Command(GetParam());

    EXPECT_FALSE(program->Finished());
    EXPECT_TRUE(State() == before);
    EXPECT_TRUE(SoundsPlayed().empty());
}

INSTANTIATE_TEST_SUITE_P(, NoCommand, ::testing::Values(0, 1000, 1004, 1009, 1999, 2036, 2999, 0xFFFF),
                         [](const auto& info) { return "Id" + std::to_string(info.param); });

struct PageCommandCase {
    const char* name;
    WPARAM command;
    int pageIndex;
};

void PrintTo(const PageCommandCase& c, std::ostream* os) { *os << c.name; }

class PageCommand : public Commands, public ::testing::WithParamInterface<PageCommandCase> {};

TEST_P(PageCommand, SavesTheCurrentPageAndMoves) {
    const PageCommandCase& c = GetParam();
    Start();
    EnterColouringScreen();
    const std::vector<char> pristine = Bytes(PageFile(0));
    ClickPage(FillablePoint());

    Command(c.command);

    EXPECT_EQ(PageSequence::Instance().Index(), c.pageIndex);
    EXPECT_NE(Bytes(PageFile(0)), pristine) << "the page left reached its file";
    EXPECT_EQ(ScreenState, MainScreen);
}

INSTANTIATE_TEST_SUITE_P(, PageCommand,
                         ::testing::Values(PageCommandCase{"UpWrapsToTheLastPage", IDM_UPARR, kPageCount - 1},
                                           PageCommandCase{"Down", IDM_DNARR, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, InfoRunsTheAboutScreenModally) {
    Start();
    EnterColouringScreen();
    Command(IDM_INFO);
    EXPECT_FALSE(IsWindowEnabled(MainWindow));
    EXPECT_NE(GetFocus(), MainWindow);

    program->Key(VK_ESCAPE);
    Settle();
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_EQ(ScreenState, MainScreen);
    EXPECT_FALSE(program->Finished());
}

// How the focus could be left on the clicked button, and what hands it back first:
// - About: the screen gives the focus back to the button it found; only the command's own SetFocus
//   sends the very next key to the main window, so the key follows the Escape without a pause.
// - Print: the print dialog repaints its owner as it closes, and that paint takes the focus and drops
//   the keys queued behind the Escape; the command's own SetFocus comes after it and cannot be told.
// - Clear and a fill: the busy pattern's closing mouse move is queued ahead of any later input and
//   takes the focus back before a key is given a window, so their own SetFocus cannot be told either.
enum class Then { Nothing, EscapeAndKey, EscapeSettleKey };

struct FocusCase {
    const char* name;
    WPARAM command;  // 0: a fill, by a press on the page that no mouse move brought there
    bool fillFirst;  // so that Clear has something to clear
    Then then;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusBack : public Commands, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusBack, TheNextKeyReachesTheMainWindow) {
    const FocusCase& c = GetParam();
    Start();
    EnterColouringScreen();
    if (c.fillFirst) ClickPage(FillablePoint());
    // A clicked button keeps the focus, so keys would go to it.
    const ControlRecord& family = FamilyButtons[3];
    program->Click(family.x + family.width / 2, family.y + family.height / 2);
    Settle();
    ASSERT_EQ(GetFocus(), family.window);

    if (c.command != 0) {
        Command(c.command);
    } else {
        const POINT p = FillablePoint();
        Post(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x + 90, p.y + 90));
        ASSERT_EQ(LoadPages::Instance().Pixel(p.x, p.y), ColourIndex) << "the press filled";
    }
    switch (c.then) {
    case Then::Nothing:
        program->Key('I', 'i');
        break;
    case Then::EscapeAndKey:
        // Both queued before the program takes the Escape: the key must not wait for the repaint
        // behind the About screen, which drops the input queued by then.
        program->Together([&] {
            program->Key(VK_ESCAPE);
            program->Key('I', 'i');
        });
        break;
    case Then::EscapeSettleKey:
        program->Key(VK_ESCAPE);
        Settle();
        program->Key('I', 'i');
        break;
    }
    Settle();
    EXPECT_FALSE(IsWindowEnabled(MainWindow)) << "the key did not reach the main window: no About screen";
}

INSTANTIATE_TEST_SUITE_P(, FocusBack,
                         ::testing::Values(FocusCase{"Print", IDM_PRINT, false, Then::EscapeSettleKey},
                                           FocusCase{"Clear", IDM_CLEAR, true, Then::Nothing},
                                           FocusCase{"Info", IDM_INFO, false, Then::EscapeAndKey},
                                           FocusCase{"Fill", 0, false, Then::Nothing}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
