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
    DropInput();
    POINT pt{};
    GetCursorPos(&pt);
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}
