// A window-system fixture: the headless host on the test thread, a recording window class, and a
// pump that handles everything queued.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/screen.h"
#include "platform/window/test_hooks.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"

// Gives window tests a log of what reached their windows. The window procedure appends an entry
// for each message before handling it, and the fixture registers that procedure under the class
// name "Recorder". Tests queue input or post messages, call the pump to have them dispatched, then
// read the log, which is one list shared by all recorded windows and stays filled until it is
// cleared.
struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    UINT itemState = 0;  // WM_DRAWITEM
};

inline std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}

inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Seen s{hwnd, msg, wParam};
    // The draw structure belongs to the sender and is only good during the message, so the state
    // is copied out now.
    if (msg == WM_DRAWITEM) s.itemState = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->itemState;
    Log().push_back(s);
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // The begin and end pair marks the window as painted; without it WM_PAINT would come again
        // on every pump.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_SETCURSOR) return TRUE;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ResetWindowSystemForTests();
        platform::SetHost(&host);
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof(cls);
        cls.lpfnWndProc = RecordingProc;
        cls.lpszClassName = "Recorder";
        RegisterClassExA(&cls);
        Log().clear();
    }
    void TearDown() override {
        platform::SetHost(nullptr);
        platform::core::ResetWindowSystemForTests();
    }

    // Handles the creation messages and then empties the whole log, including entries of windows
    // made earlier.
    HWND Top(int x = 0, int y = 0, int w = 1024, int h = 768) {
        HWND hwnd = CreateWindowExA(0, "Recorder", "top", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
        Pump();
        Log().clear();
        return hwnd;
    }
    // Neither pumps nor clears the log, so a test that wants a clean start does both itself. A
    // child window's id travels in the menu argument.
    HWND Child(HWND parent, const char* cls, int id, int x, int y, int w, int h, DWORD extra = 0) {
        return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | extra, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    }
    // Dispatches everything there is to do now.
    void Pump() {
        MSG m;
        for (int guard = 0; guard < 10000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // Only queues the event; windows see it at the next pump.
    void Input(platform::InputEvent::Kind kind, int x = 0, int y = 0, UINT vk = 0, char ch = 0) {
        platform::InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.vk = vk;
        e.ch = ch;
        platform::PushInput(e);
    }
    // Keeps the order of arrival and repeats, so the size of the result is a count of deliveries.
    std::vector<UINT> Messages(HWND hwnd, std::vector<UINT> only) {
        std::vector<UINT> out;
        for (const Seen& s : Log())
            if (s.hwnd == hwnd && std::find(only.begin(), only.end(), s.msg) != only.end()) out.push_back(s.msg);
        return out;
    }
    std::uint32_t ScreenPixel(int x, int y) { return platform::core::Screen().Row(y)[x]; }

    platform::headless::HeadlessHost host;
};
