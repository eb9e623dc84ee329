// The Win32 window: one borderless popup covering the monitor it starts on, the screen drawn into it
// with StretchDIBits, and the window's messages turned into the host's events.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/instance/win32/public.h"
#include "platform/win32/native_window.h"

namespace platform::win32 {

namespace {

// Shows a fixed-size pixel screen in a native window and reports input and system notices to one
// sink callback. Open creates the hidden window and ties it to its State through the window's user
// data, so WindowProc can pass each message to State::Handle. Pump drains the thread's queue,
// sending key messages straight to State::Key and dispatching the rest. Present stores a frame and
// paints it at once, and WM_PAINT later repaints from that copy. Painting and mouse translation
// share one placement, so the picture and the pointer agree. A caller's loop alternates Wait and
// Pump, and Wake ends a Wait early.
constexpr wchar_t kClassName[] = L"Pintaloo20Window";

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A colour cursor or icon from 32-bit pixels with their own transparency.
HICON MakeIcon(const NativeImage& image, bool cursor) {
    // Missing pixels or an empty size give null, which callers take as "keep the present image".
    if (!image.pixels || image.width <= 0 || image.height <= 0) return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = image.width;
    // A negative height makes the bitmap top-down, so the first source pixel is the top left one.
    // Rows of 32-bit pixels have no padding, which lets the whole image be copied in one run
    // below.
    header.bV5Height = -image.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!color) return nullptr;
    std::copy(image.pixels, image.pixels + static_cast<std::size_t>(image.width) * image.height,
              static_cast<std::uint32_t*>(bits));
    HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = cursor ? FALSE : TRUE;
    // The hot spot counts for cursors; the system ignores it for icons and uses the centre.
    info.xHotspot = static_cast<DWORD>(image.hotX);
    info.yHotspot = static_cast<DWORD>(image.hotY);
    info.hbmMask = mask;
    info.hbmColor = color;
    HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it
    // succeeded. The caller owns the returned handle.
    if (mask) DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

}  // namespace

// The window's user data holds a raw pointer to this object, so it must stay at one address until
// the destructor has cleared that pointer.
struct NativeWindow::State {
    Sink sink = nullptr;
    void* context = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    HWND hwnd = nullptr;
    HANDLE wakeEvent = nullptr;
    std::vector<std::uint32_t> frame;  // the last screen presented, for WM_PAINT
    bool presented = false;
    bool minimized = false;
    bool fullScreen = false;
    bool tracking = false;  // a button is down: the mouse is captured
    HCURSOR cursor = nullptr;
    HCURSOR arrow = nullptr;
    HCURSOR wait = nullptr;
    std::map<const void*, HCURSOR> cursors;
    HICON icon = nullptr;

    void Emit(const NativeEvent& e) { sink(context, e); }

    // Worked out afresh from the client area on each call, so a resize needs no cached geometry to
    // be updated.
    ScreenPlacement Placement() const {
        RECT client{};
        GetClientRect(hwnd, &client);
        return PlaceScreen(client.right - client.left, client.bottom - client.top, screenWidth, screenHeight);
    }

    // Serves both WM_PAINT and Present. Bars and picture together cover the client area. With a
    // 1920 x 1080 client and a picture placed at x 240, y 0, sized 1440 x 1080, the top and bottom
    // bars are empty, the left one spans 0 to 240 and the right one 1680 to 1920.
    void Paint(HDC dc) {
        RECT client{};
        GetClientRect(hwnd, &client);
        const ScreenPlacement p = Placement();
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // The bars only: painting under the picture too would flicker.
        RECT bars[4] = {{0, 0, client.right, p.y},
                        {0, p.y + p.height, client.right, client.bottom},
                        {0, p.y, p.x, p.y + p.height},
                        {p.x + p.width, p.y, client.right, p.y + p.height}};
        for (const RECT& r : bars)
            if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, black);
        // Until the first Present the frame holds nothing to show, so the picture's place is
        // filled black as well.
        if (!presented) {
            RECT screen{p.x, p.y, p.x + p.width, p.y + p.height};
            FillRect(dc, &screen, black);
            return;
        }
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = screenWidth;
        // Negative for top-down rows, matching the order in which Present receives them.
        bmi.bmiHeader.biHeight = -screenHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        // One to one the pixels are copied as they are; scaled, the smoother filter.
        const bool same = p.width == screenWidth && p.height == screenHeight;
        SetStretchBltMode(dc, same ? COLORONCOLOR : HALFTONE);
        // Windows requires the brush origin to be set again after HALFTONE is chosen, or the brush
        // pattern can be misaligned.
        if (!same) SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, p.x, p.y, p.width, p.height, 0, 0, screenWidth, screenHeight, frame.data(), &bmi,
                      DIB_RGB_COLORS, SRCCOPY);
    }

    void Mouse(NativeEvent::Kind kind, int button, LPARAM lParam) {
        NativeEvent e;
        e.kind = kind;
        e.button = button;
        // The halves are signed: a captured pointer can be left of or above the window. 0xFFFB
        // must become -5, not 65531.
        e.x = static_cast<short>(LOWORD(lParam));
        e.y = static_cast<short>(HIWORD(lParam));
        ClientToScreenPixel(Placement(), screenWidth, screenHeight, &e.x, &e.y);
        if (kind == NativeEvent::Kind::MouseDown) {
            // Capture keeps moves and the release coming when a drag leaves the window.
            SetCapture(hwnd);
            tracking = true;
        } else if (kind == NativeEvent::Kind::MouseUp && tracking &&
                   (GetKeyState(VK_LBUTTON) & 0x8000) == 0 && (GetKeyState(VK_RBUTTON) & 0x8000) == 0 &&
                   (GetKeyState(VK_MBUTTON) & 0x8000) == 0) {
            // Cleared first because ReleaseCapture sends WM_CAPTURECHANGED back into Handle before
            // it returns.
            tracking = false;
            ReleaseCapture();
        }
        Emit(e);
    }

    // Sends a full Backspace press and release, so the sink sees the same pair as from a keyboard.
    // The character goes with the press and is cleared for the release.
    void EmitUndoKey() {
        NativeEvent e;
        e.kind = NativeEvent::Kind::KeyDown;
        e.vk = VK_BACK;
        e.ch = 0x08;
        Emit(e);
        e.kind = NativeEvent::Kind::KeyUp;
        e.ch = 0;
        Emit(e);
    }

    // Called from Pump in place of dispatching, so the default key handling does not see these
    // messages.
    void Key(const MSG& msg) {
        const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        NativeEvent e;
        e.kind = down ? NativeEvent::Kind::KeyDown : NativeEvent::Kind::KeyUp;
        e.vk = static_cast<unsigned>(msg.wParam);
        // Bit 30 of lParam says the key was already down before this message, which marks an
        // auto-repeat.
        e.repeat = down && (msg.lParam & (LPARAM(1) << 30)) != 0;
        if (down) {
            // The character rides with its key, as the program's own message loop expects.
            TranslateMessage(&msg);
            MSG typed{};
            // TranslateMessage has just posted the character, so it is taken back out of the queue
            // here. One at 0x100 or above, such as the euro sign 0x20AC, is removed too but leaves
            // ch as it was, since ch is a single char.
            if (PeekMessageW(&typed, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE) && typed.wParam < 0x100)
                e.ch = static_cast<char>(typed.wParam);
            // Left in the queue, these would be dispatched by Pump, and the default handling beeps
            // at an Alt combination that matches no menu.
            while (PeekMessageW(&typed, hwnd, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE)) {
            }
            while (PeekMessageW(&typed, hwnd, WM_DEADCHAR, WM_DEADCHAR, PM_REMOVE)) {
            }
        }
        Emit(e);
    }

    // A case that returns has dealt with the message; one that breaks falls through to
    // DefWindowProcW.
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
        using K = NativeEvent::Kind;
        switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // Claims the background is erased, since Paint covers the client area itself.
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEMOVE: Mouse(K::MouseMove, 0, lParam); return 0;
        case WM_LBUTTONDOWN: Mouse(K::MouseDown, 0, lParam); return 0;
        case WM_RBUTTONDOWN: Mouse(K::MouseDown, 1, lParam); return 0;
        case WM_MBUTTONDOWN: Mouse(K::MouseDown, 2, lParam); return 0;
        case WM_LBUTTONUP: Mouse(K::MouseUp, 0, lParam); return 0;
        case WM_RBUTTONUP: Mouse(K::MouseUp, 1, lParam); return 0;
        case WM_MBUTTONUP: Mouse(K::MouseUp, 2, lParam); return 0;
        case WM_CAPTURECHANGED: tracking = false; return 0;
        case WM_GESTURE: {
            // A tap with two fingers at once takes back the last change, as the undo key does.
            GESTUREINFO info{};
            info.cbSize = sizeof(info);
            const auto gesture = reinterpret_cast<HGESTUREINFO>(lParam);
            // Other gestures go to DefWindowProcW, which closes their handle. A gesture handled
            // here must have its handle closed here.
            if (!GetGestureInfo(gesture, &info) || info.dwID != GID_TWOFINGERTAP) break;
            CloseGestureInfoHandle(gesture);
            EmitUndoKey();
            return 0;
        }
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(cursor ? cursor : arrow);
                return TRUE;
            }
            break;
        // Not passed on, because the default would destroy the window; closing is left to the
        // sink.
        case WM_CLOSE: Emit(NativeEvent{K::Close}); return 0;
        case WM_ACTIVATEAPP: Emit(NativeEvent{wParam ? K::Activate : K::Deactivate}); return 0;
        case WM_SIZE:
            // The flag turns repeated WM_SIZE messages into one event per change. It also stops
            // Present from drawing while minimized.
            if (wParam == SIZE_MINIMIZED && !minimized) {
                minimized = true;
                Emit(NativeEvent{K::Minimized});
            } else if (wParam != SIZE_MINIMIZED && minimized) {
                minimized = false;
                Emit(NativeEvent{K::Restored});
            }
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_DPICHANGED:
            // Full screen keeps covering its monitor; nothing else is laid out in pixels of the desktop.
            if (fullScreen) SetFullScreenOn();
            return 0;
        case WM_COPYDATA: {
            // A later start of the program asking this copy to show itself.
            std::intptr_t result = 0;
            if (HandleRequestMessage(msg, wParam, lParam, &result)) return static_cast<LRESULT>(result);
            break;
        }
        case WM_QUERYENDSESSION: Emit(NativeEvent{K::QueryEndSession}); return TRUE;  // saved, so it may end
        case WM_ENDSESSION:
            // Windows may end the process as soon as this returns: the page is saved before.
            if (wParam) Emit(NativeEvent{K::SessionEnd});
            return 0;
        case WM_SYSCOMMAND:
            // The menu key alone would open a window menu this window does not have.
            if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
            break;
        default:
            break;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    // A window already in full screen stays on its own monitor; otherwise the pointer's monitor is
    // chosen. Monitor rectangles can have negative origins: one 1920 wide, left of the primary,
    // runs from -1920 to 0, so the width is taken as right minus left.
    bool SetFullScreenOn() {
        POINT pointer{};
        GetCursorPos(&pointer);
        HMONITOR monitor = fullScreen && hwnd ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST)
                                               : MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (!GetMonitorInfoW(monitor, &info)) return false;
        const RECT& r = info.rcMonitor;
        fullScreen = true;
        return SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            SWP_NOACTIVATE | SWP_FRAMECHANGED) != FALSE;
    }
};

namespace {

// WM_NCCREATE carries the State given to CreateWindowExW, and hwnd is stored at that moment
// because later creation messages already need it. Messages without a State, before that or during
// destruction, get the default handling.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<NativeWindow::State*>(create->lpCreateParams)->hwnd = hwnd;
    }
    auto* state = reinterpret_cast<NativeWindow::State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!state) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return state->Handle(msg, wParam, lParam);
}

}  // namespace

NativeWindow::NativeWindow(Sink sink, void* context, int screenWidth, int screenHeight) : state_(new State) {
    state_->sink = sink;
    state_->context = context;
    state_->screenWidth = screenWidth;
    state_->screenHeight = screenHeight;
    state_->frame.assign(static_cast<std::size_t>(screenWidth) * screenHeight, 0);
    // Auto-reset and initially unsignalled: a Wake sent before Wait is remembered, and the Wait it
    // ends resets it.
    state_->wakeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

NativeWindow::~NativeWindow() {
    if (state_->hwnd) {
        // Detached first, so the messages DestroyWindow sends do not reach the State or the sink.
        SetWindowLongPtrW(state_->hwnd, GWLP_USERDATA, 0);
        DestroyWindow(state_->hwnd);
    }
    // Only the cursors made by MakeIcon are destroyed; arrow and wait are shared system cursors.
    for (auto& [key, cursor] : state_->cursors) DestroyCursor(cursor);
    if (state_->icon) DestroyIcon(state_->icon);
    if (state_->wakeEvent) CloseHandle(state_->wakeEvent);
}

// A second call on an open window succeeds without doing anything. State's hwnd is filled in by
// WindowProc during creation, not here.
bool NativeWindow::Open(std::string* error) {
    if (state_->hwnd) return true;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    state_->arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    state_->wait = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = nullptr;  // WM_SETCURSOR sets the program's
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        if (error) *error = "the window class cannot be registered (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // Used as it stands if the monitor cannot be queried.
    RECT r{0, 0, state_->screenWidth, state_->screenHeight};
    if (GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &info)) r = info.rcMonitor;
    // Created without WS_VISIBLE, so it stays hidden until Show or Raise.
    HWND hwnd = CreateWindowExW(WS_EX_APPWINDOW, kClassName, L"Pintaloo 20", WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance,
                                state_.get());
    if (!hwnd) {
        if (error) *error = "the window cannot be created (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    return true;
}

bool NativeWindow::IsOpen() const { return state_->hwnd != nullptr; }

void NativeWindow::Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The second test matters before Open: thread messages have a null hwnd, which would equal
        // the null handle.
        if (msg.hwnd == state_->hwnd && state_->hwnd &&
            (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
             msg.message == WM_SYSKEYUP)) {
            // Keys are the program's, Alt+F4 included: the system's default would close twice.
            state_->Key(msg);
            continue;
        }
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void NativeWindow::Wait(std::uint32_t timeoutMs) {
    HANDLE handles[1] = {state_->wakeEvent};
    // Returns on a Wake, on new input or at the timeout, and handles no messages itself. Input
    // already looked at may not end the wait, so Pump should empty the queue first.
    MsgWaitForMultipleObjects(state_->wakeEvent ? 1 : 0, handles, FALSE, timeoutMs == ~0u ? INFINITE : timeoutMs,
                              QS_ALLINPUT);
}

void NativeWindow::Wake() {
    if (state_->wakeEvent) SetEvent(state_->wakeEvent);
}

// The buffer must hold the full screen, width times height pixels: 786432 for 1024 x 768. It is
// copied even while hidden or minimized, so a later repaint shows the newest frame.
void NativeWindow::Present(const std::uint32_t* pixels) {
    std::copy(pixels, pixels + state_->frame.size(), state_->frame.begin());
    state_->presented = true;
    if (!state_->hwnd || state_->minimized) return;
    HDC dc = GetDC(state_->hwnd);
    if (!dc) return;
    state_->Paint(dc);
    ReleaseDC(state_->hwnd, dc);
    // The window was just painted in full, so a pending WM_PAINT would repeat the work.
    ValidateRect(state_->hwnd, nullptr);
}

void NativeWindow::SetWaitCursor(bool wait) {
    // Stored for later WM_SETCURSOR messages; the SetCursor call shows the change without waiting
    // for the mouse to move.
    state_->cursor = wait ? state_->wait : state_->arrow;
    SetCursor(state_->cursor);
}

void NativeWindow::SetCursorImage(const NativeImage& image) {
    // Cursors are cached by pixel address, not content, so a buffer must keep its address and its
    // pixels for as long as this window uses it.
    auto it = state_->cursors.find(image.pixels);
    if (it == state_->cursors.end()) {
        HICON made = MakeIcon(image, true);
        if (!made) return;
        it = state_->cursors.emplace(image.pixels, static_cast<HCURSOR>(made)).first;
    }
    state_->cursor = it->second;
    SetCursor(state_->cursor);
}

void NativeWindow::SetIcon(const NativeImage& image) {
    if (!state_->hwnd) return;
    HICON icon = MakeIcon(image, false);
    if (!icon) return;
    SendMessageW(state_->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(state_->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // The old icon is destroyed only after the window has been given the new one.
    if (state_->icon) DestroyIcon(state_->icon);
    state_->icon = icon;
}

void NativeWindow::Show(bool visible, bool minimized) {
    if (!state_->hwnd) return;
    if (!visible) {
        ShowWindow(state_->hwnd, SW_HIDE);
        return;
    }
    // SW_RESTORE brings a minimized window back to its former size and place before it is shown
    // and given the foreground.
    ShowWindow(state_->hwnd, minimized ? SW_SHOWMINIMIZED : SW_RESTORE);
    if (!minimized) {
        ShowWindow(state_->hwnd, SW_SHOW);
        SetForegroundWindow(state_->hwnd);
    }
}

void NativeWindow::Raise() {
    if (!state_->hwnd) return;
    if (IsIconic(state_->hwnd)) ShowWindow(state_->hwnd, SW_RESTORE);
    // In front of the other windows first: the foreground alone may only flash the taskbar button.
    BringWindowToTop(state_->hwnd);
    SetWindowPos(state_->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(state_->hwnd);
}

bool NativeWindow::SetFullScreen(bool on) {
    if (!state_->hwnd) return false;
    if (on) return state_->SetFullScreenOn();
    // Out of full screen: a screen-sized popup in the middle of its monitor.
    state_->fullScreen = false;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromWindow(state_->hwnd, MONITOR_DEFAULTTONEAREST), &info)) return false;
    const RECT& work = info.rcWork;
    // Limited to the work area, which leaves out the taskbar. A 1024 x 768 screen in a 1920 x 1040
    // work area goes 448 from its left and 136 from its top.
    const int w = std::min<int>(state_->screenWidth, work.right - work.left);
    const int h = std::min<int>(state_->screenHeight, work.bottom - work.top);
    return SetWindowPos(state_->hwnd, nullptr, work.left + (work.right - work.left - w) / 2,
                        work.top + (work.bottom - work.top - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

}  // namespace platform::win32
