// The busy pattern around a long operation on the main window.
#include "app/app_globals.h"
#include "screen/operation_state.h"

void BeginBusy(HWND window) {
    ++BusyDepth;
    CurrentCursor = WaitCursor;
    SetCursor(CurrentCursor);
    EnableWindow(window, FALSE);
}

void EndBusy(HWND window) {
    if (BusyDepth > 0) --BusyDepth;
    EnableWindow(window, TRUE);
    MSG msg;
    while (PeekMessageA(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&msg, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    POINT pt{};
    GetCursorPos(&pt);
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}
