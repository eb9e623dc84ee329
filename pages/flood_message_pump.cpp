/*
 * Takes waiting messages off the thread's queue and sorts them by number into dispatched, dropped
 * or kept. Kept ones sit in a fixed array until the destructor puts them back. The pump's lifetime
 * therefore has to match the flood's.
 */
#include "pages/flood_message_pump.h"

FloodMessageAction ClassifyFloodMessage(UINT message) {
    switch (message) {
        case WM_PAINT:
        case WM_TIMER:
        case WM_ACTIVATEAPP:
        case WM_SETCURSOR:
            return FloodMessageAction::Dispatch;
        case WM_CLOSE:
        case WM_ENDSESSION:
        case WM_QUIT:
            return FloodMessageAction::Defer;
        default:
            // The program's own posted messages only create controls; keys, clicks and commands
            // could change the page under the flood.
            return message >= WM_USER ? FloodMessageAction::Dispatch : FloodMessageAction::Drop;
    }
}

void FloodMessagePump::PumpOne() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    switch (ClassifyFloodMessage(msg.message)) {
        case FloodMessageAction::Dispatch:
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            break;
        case FloodMessageAction::Defer:
            // A repeat for the same window is kept once, so three WM_CLOSE messages to one window
            // come back as one.
            for (int i = 0; i < deferredCount_; ++i)
                if (deferred_[i].message == msg.message && deferred_[i].hwnd == msg.hwnd) return;
            if (deferredCount_ < kMaxDeferred) deferred_[deferredCount_++] = msg;
            break;
        case FloodMessageAction::Drop:
            break;
    }
}

FloodMessagePump::~FloodMessagePump() {
    for (int i = 0; i < deferredCount_; ++i) {
        const MSG& msg = deferred_[i];
        // WM_QUIT belongs to the thread, not to a window, so its exit code goes back through
        // PostQuitMessage.
        if (msg.message == WM_QUIT)
            PostQuitMessage(static_cast<int>(msg.wParam));
        else
            PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
}
