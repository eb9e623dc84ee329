// The product host on SDL's dummy video driver, fed finger events as a touch screen sends them: one
// finger clicks (its press held back a moment), two fingers tapped together take back the last
// change with the undo key and press nothing, and the mouse SDL makes from a finger is not taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_host.h"
#include "platform/window/test_hooks.h"

namespace {

// Checks how finger events pushed into SDL's queue come out as window messages. The fixture
// installs a real SDL host and one window whose procedure notes the few messages of interest in a
// shared list. Each test pushes events, pumps the message loop and compares that list, which the
// fixture empties once the window's opening messages have been handled.
std::vector<UINT>& Seen() {
    static std::vector<UINT> seen;
    return seen;
}

LRESULT Record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Backspace is the one key noted, so a lone WM_KEYDOWN in the list means the undo key and no
    // other.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || (msg == WM_KEYDOWN && wParam == VK_BACK)) Seen().push_back(msg);
    if (msg == WM_SETCURSOR) return TRUE;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class SdlFingers : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL chooses its drivers when its subsystems start, so both variables are set before the
        // window is created.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::core::ResetWindowSystemForTests();
        platform::SetHost(&host);
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof(cls);
        cls.lpfnWndProc = Record;
        cls.lpszClassName = "FingerRecorder";
        RegisterClassExA(&cls);
        hwnd = CreateWindowExA(0, "FingerRecorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                               nullptr, nullptr);
        Pump();
        Seen().clear();
    }
    void TearDown() override {
        if (hwnd) DestroyWindow(hwnd);
        // The host is a member of the fixture and dies with it, so the global pointer is cleared
        // here.
        platform::SetHost(nullptr);
        platform::core::ResetWindowSystemForTests();
    }
    void Pump() {
        MSG m;
        // A look for input takes what the host holds at once.
        PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_MOUSELAST, PM_NOREMOVE);
        // The guard ends the loop after 10000 messages, so a message that keeps coming back fails
        // a test instead of hanging it.
        for (int guard = 0; guard < 10000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // SDL gives finger positions as fractions of the window: 0.3 across a 1024 pixel width is
    // about pixel 307.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void TouchMouse(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        // This mouse id is SDL's mark for a mouse event made from a touch, the one thing that sets
        // it apart from a real click.
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 10;
        e.button.y = 10;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    platform::sdl::SdlHost host;
    HWND hwnd = nullptr;
};

TEST_F(SdlFingers, TwoFingersTappedTogetherUndoAndPressNothing) {
    ASSERT_NE(hwnd, nullptr) << "the dummy video driver opens no window";
    Finger(SDL_FINGERDOWN, 1, 0.3f, 0.5f);
    Finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f);
    Finger(SDL_FINGERUP, 1, 0.3f, 0.5f);
    Finger(SDL_FINGERUP, 2, 0.6f, 0.5f);
    Pump();
    EXPECT_EQ(Seen(), std::vector<UINT>{WM_KEYDOWN});
}

TEST_F(SdlFingers, OneFingerClicksOnceItsMomentHasPassed) {
    ASSERT_NE(hwnd, nullptr);
    Finger(SDL_FINGERDOWN, 1, 0.3f, 0.5f);
    Pump();
    EXPECT_TRUE(Seen().empty()) << "the press is held back";
    // The extra 20 ms puts the next look clearly past the hold time.
    SDL_Delay(platform::sdl::FingerTap::kHoldMs + 20);
    host.WaitForEvents(0);
    Pump();
    EXPECT_EQ(Seen(), std::vector<UINT>{WM_LBUTTONDOWN});
    Finger(SDL_FINGERUP, 1, 0.3f, 0.5f);
    Pump();
    EXPECT_EQ(Seen(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(SdlFingers, TheMouseMadeFromAFingerIsNotTaken) {
    ASSERT_NE(hwnd, nullptr);
    TouchMouse(SDL_MOUSEBUTTONDOWN);
    TouchMouse(SDL_MOUSEBUTTONUP);
    Pump();
    EXPECT_TRUE(Seen().empty());
}

}  // namespace
