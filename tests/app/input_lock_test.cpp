// While the ending screen is up, characters, commands, mouse moves and clicks that reach the main
// window are ignored; key presses still press their buttons.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "screen/button_layout.h"
#include "screen/dialogs.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

struct LockCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool clickFillablePoint;  // lParam: the fillable point; else (10, 10), over the frame
    bool actsWhileLocked;
};

struct LockRun {
    LockCase input;
    bool locked;
};

void PrintTo(const LockRun& c, std::ostream* os) { *os << c.input.name << (c.locked ? " locked" : " unlocked"); }

class InputLock : public ProgramTest, public ::testing::WithParamInterface<LockRun> {};

TEST_P(InputLock, IgnoresAllButKeyPressesWhileSet) {
    const LockCase& c = GetParam().input;
    const bool locked = GetParam().locked;
    Start();
    EnterColouringScreen();
    const POINT point = FillablePoint();
    const BYTE pixelBefore = LoadPages::Instance().Pixel(point.x, point.y);
    const LPARAM lParam = c.clickFillablePoint ? MAKELPARAM(point.x + 90, point.y + 90) : MAKELPARAM(10, 10);
    ASSERT_EQ(CurrentCursor, EditCursor);
    InputLocked = locked ? 1 : 0;
    const std::uint64_t before = program->Host().Now();

    Post(c.message, c.wParam, lParam);

    bool acted = false;
    switch (c.message) {
    case WM_CHAR:  // 'i' opens the About screen, which disables the main window
        acted = !IsWindowEnabled(MainWindow);
        break;
    case WM_COMMAND:
        acted = CurrentFamilyId == static_cast<int>(c.wParam);
        break;
    case WM_MOUSEMOVE:
        acted = CurrentCursor == ArrowCursor;
        break;
    case WM_LBUTTONDOWN:
        acted = LoadPages::Instance().Pixel(point.x, point.y) != pixelBefore;
        break;
    case WM_KEYDOWN:
        // The key shows its button pressed for 125 ms; the command it posts is itself locked out.
        acted = program->Host().Now() - before >= 125'000;
        EXPECT_EQ(PageSequence::Instance().Index(), locked ? 0 : 1);
        break;
    }
    EXPECT_EQ(acted, !locked || c.actsWhileLocked);
    InputLocked = 0;
}

constexpr LockCase kLockCases[] = {
    {"Char", WM_CHAR, 'i', false, false},
    {"Command", WM_COMMAND, 2003, false, false},
    {"MouseMove", WM_MOUSEMOVE, 0, false, false},
    {"LeftButtonDown", WM_LBUTTONDOWN, 0, true, false},
    {"KeyDown", WM_KEYDOWN, VK_RIGHT, false, true},
};

std::vector<LockRun> LockRuns() {
    std::vector<LockRun> runs;
    for (const LockCase& c : kLockCases)
        for (bool locked : {true, false}) runs.push_back(LockRun{c, locked});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(, InputLock, ::testing::ValuesIn(LockRuns()), [](const auto& info) {
    return std::string(info.param.input.name) + (info.param.locked ? "Locked" : "Unlocked");
});

}  // namespace
}  // namespace app_test
