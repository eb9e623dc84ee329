// What a window does with a message its procedure leaves alone.
#include "platform/window/window_system.h"
#include "platform/gdi.h"

using namespace platform::core;

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Marks the window as painted; otherwise WM_PAINT would keep coming back.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        if (w->cls->background) {
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, w->cls->background);
            return 1;
        }
        // Zero says that nothing was erased, as the class has no brush.
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETCURSOR:
        // A child lets its parent choose first; the class cursor is the fallback.
        if (w->parent && SendMessageA(w->parent->handle(), WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_SYSKEYDOWN:
        // Alt+F4 with a child focused must close the whole window, so the message goes to the top
        // level. It is posted, and the close happens after this key has been handled.
        if (wParam == VK_F4) PostMessageA(TopLevelOf(w)->handle(), WM_CLOSE, 0, 0);
        return 0;
    case WM_SETFONT:
        // Only the handle is stored; nothing is redrawn and the font is not copied.
        w->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    default:
        return 0;
    }
}
