// The "button" class. Owner-drawn buttons ask their parent to draw them (WM_DRAWITEM): pressed while
// the mouse holds them down inside, focused from the press until the focus moves on, and a click
// (WM_COMMAND, BN_CLICKED) when the mouse is released inside.
#include "platform/window/window_system.h"

namespace platform::core {

// Draws at once through the parent, without waiting for a WM_PAINT. The action tells the parent
// what changed; the state is gathered afresh from the window on each call.
void RedrawButton(Window* b, UINT action) {
    if (!b->visible || !b->parent) return;
    HWND hwnd = b->handle();
    HDC hdc = GetDC(hwnd);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(b->ctrlId);
    dis.itemAction = action;
    dis.itemState = (b->pushed ? ODS_SELECTED : 0) | (Windows().focus == b ? ODS_FOCUS : 0) | (b->enabled ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    GetClientRect(hwnd, &dis.rcItem);
    SendMessageA(b->parent->handle(), WM_DRAWITEM, static_cast<WPARAM>(b->ctrlId), reinterpret_cast<LPARAM>(&dis));
    ReleaseDC(hwnd, hdc);
}

namespace {

// The position is relative to the button and signed, so it goes negative when a captured mouse
// leaves to the left or above. Right and bottom edges are outside: on a button 100 wide, 99 is in
// and 100 is out.
bool Inside(Window* b, LPARAM lParam) {
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    return x >= 0 && y >= 0 && x < b->rect.right - b->rect.left && y < b->rect.bottom - b->rect.top;
}

// The parent gets the control number in the low word, BN_CLICKED in the high word and the button's
// handle in lParam. Without a parent the click is dropped.
void Click(Window* b) {
    if (b->parent)
        SendMessageA(b->parent->handle(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b->ctrlId), BN_CLICKED),
                     reinterpret_cast<LPARAM>(b->handle()));
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* b = FindWindow(hwnd);
    if (!b) return 0;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // This pair only marks the area as painted. The drawing after it uses its own device
        // context, so the whole button is redrawn and not just the damaged part.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        RedrawButton(b, ODA_DRAWENTIRE);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, which avoids a flash before the parent draws over it.
        return 1;
    case WM_LBUTTONDOWN:
        // With the capture held, moves and the release reach the button even when the mouse is
        // outside it.
        SetCapture(hwnd);
        SetFocus(hwnd);
        b->tracking = true;
        b->pushed = true;
        RedrawButton(b, ODA_SELECT);
        return 0;
    case WM_MOUSEMOVE:
        // Redraws only when the mouse crosses the edge, not on every move.
        if (b->tracking && Inside(b, lParam) != b->pushed) {
            b->pushed = !b->pushed;
            RedrawButton(b, ODA_SELECT);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!b->tracking) return 0;
        // Kept before the capture is released, because that can bring WM_CAPTURECHANGED. With
        // tracking already false, that case then does nothing.
        bool clicked = b->pushed;
        b->tracking = false;
        ReleaseCapture();
        // Messages sent during the release may have destroyed the window, so the old pointer is
        // not used again.
        if (!(b = FindWindow(hwnd))) return 0;
        if (b->pushed) {
            b->pushed = false;
            RedrawButton(b, ODA_SELECT);
        }
        if (clicked) Click(b);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Still tracking here means the capture was taken away in the middle of a press: the
        // button springs back and no click is sent.
        if (b->tracking) {
            b->tracking = false;
            if (b->pushed) {
                b->pushed = false;
                RedrawButton(b, ODA_SELECT);
            }
        }
        return 0;
    case WM_KEYDOWN:
        // A held space bar repeats its key-down message; the pushed test lets only the first one
        // through.
        if (wParam == VK_SPACE && !b->pushed) {
            b->pushed = true;
            RedrawButton(b, ODA_SELECT);
        }
        return 0;
    case WM_KEYUP:
        // A press held by the mouse is left alone, so releasing space cannot end it or add a
        // click.
        if (wParam == VK_SPACE && b->pushed && !b->tracking) {
            b->pushed = false;
            RedrawButton(b, ODA_SELECT);
            Click(b);
        }
        return 0;
    case BM_SETSTATE:
        b->pushed = wParam != 0;
        RedrawButton(b, ODA_SELECT);
        return 0;
    case BM_GETSTATE:
        return (b->pushed ? BST_PUSHED : 0) | (Windows().focus == b ? BST_FOCUS : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        RedrawButton(b, ODA_FOCUS);
        return 0;
    case WM_ENABLE:
        RedrawButton(b, ODA_DRAWENTIRE);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace platform::core
