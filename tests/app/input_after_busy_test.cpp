// Keys and clicks still queued when a fill or a clear ends (they came after the operation's last
// look at the queue, while its closing frame was shown) are dropped, not acted on afterwards: those
// already in the program's queue and those the host still holds in its own.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "screen/dialogs.h"
#include "screen/operation_state.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

// Each case starts a fill or a clear and, from a present observer, injects one kind of input into
// every frame shown while that operation runs. Input is injected on every such frame because the
// test cannot tell which one is the last, and the last is the one that matters. Once the program
// has settled, the page index, the main window's enabled state, one pixel and the input lock show
// whether any of it was acted on.
enum class Operation { Fill, Clear };
enum class Input { NextPageKey, InfoKey, ClickOnThePage, HostNextPageKey, HostInfoKey, HostClickOnThePage };

struct LateInputCase {
    // Becomes the test name's suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Operation operation;
    Input input;
};

void PrintTo(const LateInputCase& c, std::ostream* os) { *os << c.name; }

class InputQueuedAtTheEnd : public ProgramTest, public ::testing::WithParamInterface<LateInputCase> {};

TEST_P(InputQueuedAtTheEnd, IsDropped) {
    const LateInputCase& c = GetParam();
    Start();
    EnterColouringScreen();
    const POINT point = FillablePoint();
    // A clear needs a filled point, or the final pixel check could not tell that it ran.
    if (c.operation == Operation::Clear) ClickPage(point);
    // The page area starts at (90, 90) in the window, so page point (100, 50) is clicked at (190,
    // 140).
    const LPARAM at = MAKELPARAM(point.x + 90, point.y + 90);
    // Read before the operation, because the click cases also post a shade command that could
    // change ColourIndex.
    const BYTE after = c.operation == Operation::Fill ? static_cast<BYTE>(ColourIndex) : BYTE{kUnfilledIndex};

    bool during = false;
    program->Host().SetPresentObserver([&](const std::uint32_t*) {
        // Frames from the setup and from after the operation must inject nothing: input arriving
        // then is legitimate and would be acted on.
        if (!during || !OperationRunning()) return;
        switch (c.input) {
        case Input::NextPageKey:
            PostMessageA(MainWindow, WM_KEYDOWN, VK_RIGHT, 0);
            break;
        case Input::InfoKey:
            PostMessageA(MainWindow, WM_CHAR, 'i', 0);
            break;
        case Input::ClickOnThePage:
            // Another shade first, so a click that got through would fill the point again.
            PostMessageA(MainWindow, WM_COMMAND, IDM_SHADE0 + 5, 0);
            PostMessageA(MainWindow, WM_LBUTTONDOWN, 1, at);
            PostMessageA(MainWindow, WM_LBUTTONUP, 0, at);
            break;
        case Input::HostNextPageKey:
            // Held by the host instead of posted, so it tests the second queue, which PostMessageA
            // bypasses.
            program->Host().HoldKey(VK_RIGHT);
            break;
        case Input::HostInfoKey:
            program->Host().HoldKey('I', 'i');
            break;
        case Input::HostClickOnThePage:
            PostMessageA(MainWindow, WM_COMMAND, IDM_SHADE0 + 5, 0);
            program->Host().HoldClick(point.x + 90, point.y + 90);
            break;
        }
    });
    during = true;
    if (c.operation == Operation::Fill) ClickPage(point);
    else Command(IDM_CLEAR);
    during = false;
    Settle();

    // A Right key that got through would make this 1.
    EXPECT_EQ(PageSequence::Instance().Index(), 0) << "no page move";
    EXPECT_TRUE(IsWindowEnabled(MainWindow)) << "no About screen";
    EXPECT_EQ(LoadPages::Instance().Pixel(point.x, point.y), after) << "no second fill";
    // A lock left set would make the program ignore later input as well.
    EXPECT_EQ(InputLocked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    , InputQueuedAtTheEnd,
    ::testing::Values(LateInputCase{"FillThenNextPageKey", Operation::Fill, Input::NextPageKey},
                      LateInputCase{"FillThenInfoKey", Operation::Fill, Input::InfoKey},
                      LateInputCase{"FillThenClick", Operation::Fill, Input::ClickOnThePage},
                      LateInputCase{"ClearThenNextPageKey", Operation::Clear, Input::NextPageKey},
                      LateInputCase{"ClearThenClick", Operation::Clear, Input::ClickOnThePage},
                      LateInputCase{"FillThenNextPageKeyHeldByTheHost", Operation::Fill, Input::HostNextPageKey},
                      LateInputCase{"FillThenInfoKeyHeldByTheHost", Operation::Fill, Input::HostInfoKey},
                      LateInputCase{"FillThenClickHeldByTheHost", Operation::Fill, Input::HostClickOnThePage},
                      LateInputCase{"ClearThenNextPageKeyHeldByTheHost", Operation::Clear, Input::HostNextPageKey},
                      LateInputCase{"ClearThenClickHeldByTheHost", Operation::Clear, Input::HostClickOnThePage}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
