// The window system's semantics the program relies on: queue order and filters, paint order,
// owner-drawn buttons, disabled windows and the clipping of drawing contexts.
#include <algorithm>

#include "window_fixture.h"

using Kind = platform::InputEvent::Kind;

// Pins down the order and routing of messages, painting, input, clipping and time in the window
// system, one rule to a test. The tests build windows with the shared fixture, empty its log,
// cause something and compare the log, the screen's pixels or the values returned. Time moves by
// advancing the headless host, so timer and clock tests do not sleep.
TEST_F(WindowTest, PostedMessagesComeInOrderAndFiltersSelectThem) {
    HWND a = Top();
    HWND b = Top();
    PostMessageA(a, WM_USER + 1, 1, 0);
    PostMessageA(b, WM_USER + 2, 2, 0);
    PostMessageA(a, WM_USER + 3, 3, 0);
    PostMessageA(a, WM_KEYDOWN, VK_LEFT, 0);

    MSG m;
    // A window filter skips the other window's message; a range filter skips what lies outside it.
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE));
    // The message for the first window was posted earlier, so an unfiltered look would have shown
    // that one.
    EXPECT_EQ(m.message, WM_USER + 2u);
    ASSERT_TRUE(PeekMessageA(&m, a, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    // The previous call removed the only key message, so the same filter now finds nothing.
    EXPECT_FALSE(PeekMessageA(&m, a, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));

    std::vector<WPARAM> order;
    while (PeekMessageA(&m, nullptr, WM_USER, WM_USER + 10, PM_REMOVE)) order.push_back(m.wParam);
    // The second message is still here because the first look left it in the queue.
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 3}));
}

// The message is fetched through the parent's filter but still names the child as its window.
TEST_F(WindowTest, WindowFilterTakesTheMessagesOfChildrenToo) {
    HWND top = Top();
    HWND child = Child(top, "Recorder", 7, 10, 10, 20, 20);
    PostMessageA(child, WM_LBUTTONDOWN, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, top, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(m.hwnd, child);
}

// The repaint is asked for before the message is posted, yet the posted message is handled first.
// Only the parent is invalidated, and the child over it is painted as well.
TEST_F(WindowTest, PaintComesAfterQueuedMessagesAndParentsBeforeChildren) {
    HWND top = Top();
    HWND child = Child(top, "Recorder", 7, 100, 100, 50, 50);
    Pump();
    Log().clear();
    InvalidateRect(top, nullptr, FALSE);
    PostMessageA(top, WM_USER, 0, 0);
    Pump();
    std::vector<std::pair<HWND, UINT>> seen;
    for (const Seen& s : Log())
        if (s.msg == WM_PAINT || s.msg == WM_USER) seen.emplace_back(s.hwnd, s.msg);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(top, WM_USER));
    EXPECT_EQ(seen[1], std::make_pair(top, WM_PAINT));
    EXPECT_EQ(seen[2], std::make_pair(child, WM_PAINT));
}

TEST_F(WindowTest, TimerTicksComeOnlyWhenNothingElseIsQueued) {
    HWND top = Top();
    ASSERT_TRUE(SetTimer(top, 1, 50, nullptr));
    // At 60 ms the 50 ms timer is already due before the message is posted, so the order below
    // comes from priority and not from time.
    host.Advance(60);
    PostMessageA(top, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 1u);
    // The next tick is a period later.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

struct ButtonCase {
    const char* name;
    std::vector<std::pair<int, int>> path;  // press at the first point, move through, release at the last
    bool clicked;
};

// GoogleTest finds this function by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ButtonTest : public WindowTest, public ::testing::WithParamInterface<ButtonCase> {};

// The button covers x 100 to 159 and y 100 to 139, so (300, 300) is outside. What counts is where
// the release falls: a press that leaves and returns is still a click.
TEST_P(ButtonTest, ClickOnlyWhenReleasedInside) {
    HWND top = Top();
    HWND button = Child(top, "button", 2001, 100, 100, 60, 40, BS_OWNERDRAW);
    Pump();
    Log().clear();
    const auto& path = GetParam().path;
    Input(Kind::MouseMove, path.front().first, path.front().second);
    Input(Kind::MouseDown, path.front().first, path.front().second);
    // Starts at 1 because the first point was already used for the press. The last point is moved
    // to before the release happens there.
    for (std::size_t i = 1; i < path.size(); ++i) Input(Kind::MouseMove, path[i].first, path[i].second);
    Input(Kind::MouseUp, path.back().first, path.back().second);
    Pump();
    int clicks = 0;
    // A button reports to its parent: the low word holds its id and the high word the kind of
    // notification.
    for (const Seen& s : Log())
        if (s.hwnd == top && s.msg == WM_COMMAND && LOWORD(s.wParam) == 2001 && HIWORD(s.wParam) == BN_CLICKED) ++clicks;
    EXPECT_EQ(clicks, GetParam().clicked ? 1 : 0);
    // Pressing shows the pushed and focused face; the button keeps the focus after the release.
    auto pushedDraw = std::find_if(Log().begin(), Log().end(),
                                   [](const Seen& s) { return s.msg == WM_DRAWITEM && (s.itemState & ODS_SELECTED); });
    ASSERT_NE(pushedDraw, Log().end());
    EXPECT_TRUE(pushedDraw->itemState & ODS_FOCUS);
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, ButtonTest,
                         ::testing::Values(ButtonCase{"inside", {{120, 120}, {130, 125}}, true},
                                           ButtonCase{"outside", {{120, 120}, {300, 300}}, false},
                                           ButtonCase{"outAndBack", {{120, 120}, {300, 300}, {125, 110}}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neighbouring draws with the same face are counted once, so the test fixes the sequence of faces
// and not the number of redraws.
TEST_F(WindowTest, MovingOutAndBackTogglesThePushedFace) {
    HWND top = Top();
    Child(top, "button", 5, 100, 100, 60, 40, BS_OWNERDRAW);
    Pump();
    Log().clear();
    Input(Kind::MouseMove, 120, 120);
    Input(Kind::MouseDown, 120, 120);
    Input(Kind::MouseMove, 400, 400);
    Input(Kind::MouseMove, 121, 121);
    Pump();
    std::vector<bool> pushed;
    for (const Seen& s : Log())
        if (s.msg == WM_DRAWITEM && (pushed.empty() || pushed.back() != ((s.itemState & ODS_SELECTED) != 0)))
            pushed.push_back((s.itemState & ODS_SELECTED) != 0);
    // The focus draw comes first, unpushed; then pushed, out (unpushed), back in (pushed).
    EXPECT_EQ(pushed, (std::vector<bool>{false, true, false, true}));
}

// There is no pump between sending the state and reading the log, so the draw must happen inside
// the call. The button's own messages do not pass through the recording procedure; the single
// entry is the draw request sent to its parent.
TEST_F(WindowTest, SetStateRedrawsAtOnce) {
    HWND top = Top();
    HWND button = Child(top, "button", 9, 0, 0, 64, 64, BS_OWNERDRAW);
    Pump();
    Log().clear();
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].msg, WM_DRAWITEM);
    EXPECT_TRUE(Log()[0].itemState & ODS_SELECTED);
    SendMessageA(button, BM_SETSTATE, FALSE, 0);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_FALSE(Log()[1].itemState & ODS_SELECTED);
}

// Presses fall both on the button, at (120, 120), and on the bare parent, at (500, 500), to show
// that disabling the parent covers both.
TEST_F(WindowTest, DisabledWindowAndItsChildrenTakeNoInput) {
    HWND top = Top();
    Child(top, "button", 3, 100, 100, 60, 40, BS_OWNERDRAW);
    SetFocus(top);
    Pump();
    EnableWindow(top, FALSE);
    Log().clear();
    Input(Kind::MouseMove, 120, 120);
    Input(Kind::MouseDown, 120, 120);
    Input(Kind::MouseUp, 120, 120);
    Input(Kind::MouseDown, 500, 500);
    Input(Kind::KeyDown, 0, 0, VK_RIGHT);
    Pump();
    for (const Seen& s : Log()) {
        EXPECT_FALSE(s.msg == WM_COMMAND || s.msg == WM_LBUTTONDOWN || s.msg == WM_KEYDOWN || s.msg == WM_MOUSEMOVE)
            << "message " << s.msg;
    }
    EnableWindow(top, TRUE);
    Input(Kind::KeyDown, 0, 0, VK_RIGHT);
    Pump();
    // Exactly one key message shows that the key pressed while the window was disabled was not
    // kept for later. The focus is not set again after enabling.
    EXPECT_EQ(Messages(top, {WM_KEYDOWN}).size(), 1u);
}

TEST_F(WindowTest, KeysTypeCharactersThroughTranslateMessage) {
    HWND top = Top();
    SetFocus(top);
    // The key code and the character differ on purpose, so the check on WM_CHAR can tell which of
    // them was passed on.
    Input(Kind::KeyDown, 0, 0, 'Q', 'q');
    Pump();
    auto seen = Messages(top, {WM_KEYDOWN, WM_CHAR});
    ASSERT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    auto ch = std::find_if(Log().begin(), Log().end(), [](const Seen& s) { return s.msg == WM_CHAR; });
    EXPECT_EQ(ch->wParam, static_cast<WPARAM>('q'));
}

// Ctrl and Shift read as the key messages left them, also while the window is disabled (a key let
// go during a fill), and as up once another window has the keyboard.
TEST_F(WindowTest, KeyStateFollowsCtrlAndShift) {
    HWND top = Top();
    SetFocus(top);
    // The high bit of the 16-bit result says the key is down; the low bit is the toggle state and
    // is masked away.
    auto down = [](UINT key) { return (GetKeyState(static_cast<int>(key)) & 0x8000) != 0; };
    const struct {
        const char* what;
        Kind kind;
        UINT vk;
        bool enabled;
        bool ctrl, shift;
    } steps[] = {
        {"Ctrl down", Kind::KeyDown, VK_CONTROL, true, true, false},
        {"Shift down", Kind::KeyDown, VK_SHIFT, true, true, true},
        {"a letter changes neither", Kind::KeyDown, 'Z', true, true, true},
        {"Shift up while disabled", Kind::KeyUp, VK_SHIFT, false, true, false},
        {"Ctrl up", Kind::KeyUp, VK_CONTROL, true, false, false},
        {"Ctrl down again", Kind::KeyDown, VK_CONTROL, true, true, false},
        {"the program no longer active", Kind::Deactivate, 0, true, false, false},
    };
    // The steps build on each other: each one starts from the key state the one before left, so
    // their order matters.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Set before the input, so the Shift release is both queued and pumped while the window is
        // disabled.
        EnableWindow(top, step.enabled ? TRUE : FALSE);
        Input(step.kind, 0, 0, step.vk);
        Pump();
        EXPECT_EQ(down(VK_CONTROL), step.ctrl);
        EXPECT_EQ(down(VK_SHIFT), step.shift);
    }
    // Z was pressed and never released in the steps, yet it reads as up at the end.
    EXPECT_FALSE(down('Z'));
}

TEST_F(WindowTest, ChildContextIsClippedToTheChildAndWindowsAbove) {
    HWND top = Top();
    HWND child = Child(top, "Recorder", 4, 100, 100, 50, 40);
    HWND above = Top(120, 100, 10, 10);
    Pump();
    HDC screen = GetDC(top);
    RECT all{0, 0, 1024, 768};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(screen, &all, black);
    ReleaseDC(top, screen);

    HDC dc = GetDC(child);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // In the child's coordinates this runs from screen (0, 0) to (600, 600), far beyond its 50 by
    // 40 area, so clipping alone limits the white.
    RECT big{-100, -100, 500, 500};
    FillRect(dc, &big, white);
    ReleaseDC(child, dc);
    (void)above;

    struct Probe {
        int x, y;
        std::uint32_t expected;
    } probes[] = {
        {100, 100, 0xFFFFFF}, {149, 139, 0xFFFFFF},  // inside the child
        {99, 100, 0}, {150, 100, 0}, {100, 140, 0},  // just outside it
        {125, 105, 0},                               // under the window above
    };
    // The mask drops the top byte and compares colour only.
    for (const Probe& p : probes) EXPECT_EQ(ScreenPixel(p.x, p.y) & 0xFFFFFF, p.expected) << p.x << "," << p.y;
}

TEST_F(WindowTest, DestroyingAWindowDestroysItsChildrenAndRepaintsWhatWasBeneath) {
    HWND top = Top();
    HWND popup = Top(200, 200, 100, 100);
    HWND child = Child(popup, "button", 1, 0, 0, 10, 10, BS_OWNERDRAW);
    Pump();
    Log().clear();
    DestroyWindow(popup);
    // Both handles must be dead as soon as the call returns, before anything is pumped.
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(IsWindow(child));
    Pump();
    EXPECT_EQ(Messages(top, {WM_PAINT}).size(), 1u);
}

// A tick is 1000 / 64 = 15.625 ms, so in whole milliseconds one tick shows as a step of 15 or 16.
// An advance of 16 ms is slightly longer than a tick and can cross two, which shows as 31 or 32.
TEST_F(WindowTest, GetTickCountMovesInSixtyFourthsOfASecond) {
    DWORD first = GetTickCount();
    DWORD t = first;
    int changes = 0;
    std::vector<DWORD> steps;
    for (int i = 0; i < 5; ++i) {
        host.Advance(16);
        DWORD now = GetTickCount();
        if (now != t) {
            steps.push_back(now - t);
            ++changes;
        }
        t = now;
    }
    ASSERT_GT(changes, 0);
    for (DWORD step : steps) EXPECT_TRUE(step == 15 || step == 16 || step == 31 || step == 32) << step;
    DWORD ms = timeGetTime();
    host.Advance(1);
    // Unlike the tick count, this clock follows the host to the millisecond.
    EXPECT_EQ(timeGetTime() - ms, 1u);
}
