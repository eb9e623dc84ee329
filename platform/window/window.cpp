// The window tree: classes, creation and destruction, visibility, enabling, focus and capture.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/window/cursor.h"
#include "platform/window/builtin_classes.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/test_hooks.h"
#include "platform/instance/public.h"
#include "platform/error.h"

namespace platform::core {

// The single instance is built on the first call and keeps its address until the process ends.
WindowSystem& Windows() {
    static WindowSystem system;
    return system;
}

// A handle is the window's id, not its address, so the handle of a destroyed window just fails the
// lookup. After a SendMessageA, whose handler may destroy windows, a handle can be looked up again
// where a pointer could already be freed.
Window* FindWindow(HWND hwnd) {
    auto& ws = Windows();
    auto it = ws.windows.find(HandleToULong(hwnd));
    return it == ws.windows.end() ? nullptr : it->second.get();
}

// The walk starts at the bottom of the z-order, so with several ownerless windows the lowest one
// counts, and SetForegroundWindow can change which one that is.
Window* Primary() {
    for (Window* w : Windows().topLevel)
        if (!w->owner) return w;
    return nullptr;
}

// Adds the left and top of each ancestor to both edges, which keeps the size. A child at (10,
// 20)-(74, 80) in a top-level window at (100, 50) gives (110, 70)-(174, 130).
RECT ScreenRect(const Window* w) {
    RECT r = w->rect;
    for (const Window* p = w->parent; p; p = p->parent) {
        r.left += p->rect.left;
        r.right += p->rect.left;
        r.top += p->rect.top;
        r.bottom += p->rect.top;
    }
    return r;
}

// Being hidden blocks input just as being disabled does, at any level up to the top. A null window
// passes as true, so callers test for null first.
bool IsEnabledForInput(const Window* w) {
    for (; w; w = w->parent)
        if (!w->enabled || !w->visible) return false;
    return true;
}

// Follows parent links only, not owner links: an owned dialog is its own top-level window.
Window* TopLevelOf(Window* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

namespace {

// Class names are matched without regard to case through this key. The cast to unsigned char
// matters because tolower is undefined for negative char values; a null name becomes the empty
// string.
std::string Lower(const char* s) {
    std::string out(s ? s : "");
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A window of another process (the running instance, asked by a later start) is handled there.
BOOL ForwardToOwner(HWND hwnd, const char* op, int argument) {
    // Starts at 0 so that a call which writes no result reads as FALSE to the caller.
    int result = 0;
    ForwardWindowCall(HandleToULong(hwnd), op, argument, &result);
    return result;
}

void SetFocusTo(Window* w) {
    auto& ws = Windows();
    Window* old = ws.focus;
    if (old == w) return;
    // The new focus is stored before either message goes out, so a handler that calls GetFocus
    // already sees it.
    ws.focus = w;
    if (old) SendMessageA(old->handle(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(w ? w->handle() : nullptr), 0);
    // The WM_KILLFOCUS handler may have moved the focus again or destroyed w. DestroyTree clears
    // ws.focus in that case, so this comparison fails before w is dereferenced.
    if (w && ws.focus == w) SendMessageA(w->handle(), WM_SETFOCUS, reinterpret_cast<WPARAM>(old ? old->handle() : nullptr), 0);
}

void DestroyTree(Window* w) {
    auto& ws = Windows();
    // Set before any message is sent: a WM_DESTROY handler that calls DestroyWindow on the same
    // window then returns at once instead of starting a second teardown.
    w->destroying = true;
    // The parent hears WM_DESTROY before its children do, while they still exist and can be
    // queried.
    SendMessageA(w->handle(), WM_DESTROY, 0, 0);
    // Children may have been destroyed by the handler; copy before walking.
    std::vector<Window*> kids = w->children;
    for (Window* c : kids)
        if (FindWindow(c->handle())) DestroyTree(c);
    if (ws.focus == w) ws.focus = nullptr;
    if (ws.capture == w) ws.capture = nullptr;
    // invalidCount must equal the number of windows with invalid set; a window that goes while
    // unpainted has to give its count back, or WM_PAINT would stay owed to nobody.
    if (w->invalid) ws.invalidCount--;
    // Timers hold raw window pointers, so they must go before the window is freed.
    std::erase_if(ws.timers, [w](const Timer& t) { return t.window == w; });
    if (w->parent) std::erase(w->parent->children, w);
    std::erase(ws.topLevel, w);
    // Owned windows are not destroyed along with their owner; they stay open without one, and must
    // not keep a pointer to it.
    for (auto& [id, other] : ws.windows)
        if (other->owner == w) other->owner = nullptr;
    // This frees w, so it has to come after every step that reads it or removes a pointer to it.
    ws.windows.erase(w->id);
}

}  // namespace

void RegisterBuiltinClasses() {
    auto& ws = Windows();
    // "#messagebox" is the last class added below, so finding it means all of them are present and
    // repeated calls cost one lookup.
    if (ws.classes.count("#messagebox")) return;
    auto add = [&](const char* name, WNDPROC proc, HCURSOR cursor) {
        auto cls = std::make_unique<WindowClass>();
        cls->name = name;
        cls->proc = proc;
        cls->cursor = cursor;
        ws.classes[Lower(name)] = std::move(cls);
    };
    add("button", ButtonProc, LoadCursorA(nullptr, IDC_ARROW));
    add("#dialog", DialogProc, LoadCursorA(nullptr, IDC_ARROW));
    add("#messagebox", MessageBoxProc, LoadCursorA(nullptr, IDC_ARROW));
}

void SetTimerFailureForTests(bool fail) { Windows().timerFailureForTests = fail; }

void ResetWindowSystemForTests() {
    auto& ws = Windows();
    // The containers are emptied directly: no WM_DESTROY is sent and no handler runs. topLevel
    // holds plain pointers into windows, so both must be emptied together.
    ws.topLevel.clear();
    ws.windows.clear();
    // The built-in classes go too; the next RegisterClassExA or CreateWindowExA finds
    // "#messagebox" missing and adds them again.
    ws.classes.clear();
    ws.nextId = 0x10010;
    ws.focus = nullptr;
    ws.capture = nullptr;
    ws.cursor = nullptr;
    ws.cursorPos = POINT{512, 384};
    ws.appActive = false;
    ws.altDown = false;
    ws.leftDown = false;
    ws.queue.clear();
    ws.invalidCount = 0;
    ws.timers.clear();
    ws.quitPosted = false;
    ws.quitCode = 0;
    ws.peekCalls = 0;
    ws.lastPumpUs = 0;
    ws.timerFailureForTests = false;
    {
        // Other threads add to the inbox, so its contents and the pending flag are cleared
        // together under the lock.
        std::lock_guard<std::mutex> hold(ws.inboxLock);
        ws.inbox.clear();
        ws.inboxPending = false;
    }
    ForgetMessageBoxesForTests();
}

}  // namespace platform::core

using namespace platform::core;

ATOM RegisterClassExA(const WNDCLASSEXA* cls) {
    // Registering the built-in classes first reserves their names: a program that registers
    // "Button" gets ERROR_CLASS_ALREADY_EXISTS.
    RegisterBuiltinClasses();
    if (!cls || !cls->lpszClassName || !cls->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& ws = Windows();
    std::string key = Lower(cls->lpszClassName);
    if (ws.classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto wc = std::make_unique<WindowClass>();
    wc->name = cls->lpszClassName;
    wc->proc = cls->lpfnWndProc;
    wc->style = cls->style;
    wc->cursor = cls->hCursor;
    wc->icon = cls->hIcon;
    wc->background = cls->hbrBackground;
    ws.classes[key] = std::move(wc);
    // The number comes from the class count after insertion and is never 0, the failure value.
    // With the three built-in classes present, the first class a program registers gets 0xC000 + 4
    // = 0xC004.
    return static_cast<ATOM>(0xC000 + ws.classes.size());
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parentHandle, HMENU menuOrId, HINSTANCE instance, void* param) {
    RegisterBuiltinClasses();
    auto& ws = Windows();
    auto it = ws.classes.find(Lower(className));
    if (it == ws.classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent = nullptr;
    Window* owner = nullptr;
    // The meaning of parentHandle depends on the style. With WS_CHILD it is the parent; without
    // it, the top-level window above it becomes the owner, so passing a button makes the button's
    // main window the owner.
    if (parentHandle) {
        Window* p = FindWindow(parentHandle);
        if (!p) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (style & WS_CHILD) parent = p;
        else owner = TopLevelOf(p);
    } else if (style & WS_CHILD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A window without a parent needs the display. It is opened before anything is allocated or
    // linked, so a failure here leaves no half-made window behind.
    if (!parent) {
        if (auto* host = HostOrNull(); host && !host->OpenDisplay()) {
            SetLastError(ERROR_NOT_READY);
            return nullptr;
        }
    }
    auto w = std::make_unique<Window>();
    w->id = ws.nextId;
    ws.nextId += 2;
    w->cls = it->second.get();
    w->proc = w->cls->proc;
    // WS_VISIBLE is left out of the stored style because a window starts hidden and becomes
    // visible only through ShowWindow below, after WM_CREATE has succeeded.
    w->style = style & ~WS_VISIBLE;
    w->rect = RECT{x, y, x + width, y + height};
    w->parent = parent;
    w->owner = owner;
    // For a child the menu argument carries the control id that GetDlgItem searches for; a
    // top-level window gets 0.
    w->ctrlId = parent ? static_cast<int>(reinterpret_cast<std::uintptr_t>(menuOrId)) : 0;
    w->text = title ? title : "";
    w->enabled = !(style & WS_DISABLED);
    Window* raw = w.get();
    HWND handle = raw->handle();
    // The window is entered in the map and linked into the tree before WM_CREATE, so its handler
    // can already use the handle, for example to create children.
    ws.windows[raw->id] = std::move(w);
    if (parent) parent->children.push_back(raw);
    else ws.topLevel.push_back(raw);

    // A handler that answers -1 refuses the window, which then goes through the normal teardown
    // and gets WM_DESTROY. lParam is the caller's param itself, not a structure around it.
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(param)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window itself, so the handle is looked up again
    // before use.
    if (!FindWindow(handle)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return handle;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying) return TRUE;
    // The area, visibility and parent are read now because DestroyTree frees w, and the repaint
    // below needs them.
    RECT area = ScreenRect(w);
    bool wasVisible = w->visible;
    Window* parent = w->parent;
    DestroyTree(w);
    if (wasVisible) {
        if (parent) InvalidateWindow(parent, nullptr, true, false);
        else InvalidateBeneath(area, nullptr);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindow(hwnd) ? TRUE : FALSE; }

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = FindWindow(hwnd);
    if (!w) return ForwardToOwner(hwnd, "show", cmd);
    bool wasVisible = w->visible;
    bool hide = cmd == SW_HIDE;
    // Minimizing is not hiding: the window stays visible with minimized set. Any other command
    // except SW_HIDE clears minimized, so showing also restores.
    bool minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED;
    w->visible = !hide;
    w->minimized = minimize;
    // Only the primary window drives the host's own window; showing any other changes just the
    // tree and what must be repainted.
    if (w == Primary()) {
        if (auto* host = HostOrNull()) {
            if (HCURSOR__* icon = FindCursor(w->cls->icon); icon && !icon->system) host->SetIcon(icon->image);
            host->ShowWindow(!hide, minimize);
        }
        if (!hide && !minimize && !Windows().appActive) {
            // The program becomes the active application when its window is first shown.
            Windows().appActive = true;
            SendMessageA(hwnd, WM_ACTIVATEAPP, TRUE, 0);
        }
    }
    if (hide && wasVisible) {
        if (w->parent) InvalidateWindow(w->parent, nullptr, true, false);
        else InvalidateBeneath(ScreenRect(w), w);
    } else if (!hide && !wasVisible) {
        InvalidateWindow(w, nullptr, true, true);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (!w) return ForwardToOwner(hwnd, "iconic", 0);
    return w->minimized ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    for (; w; w = w->parent)
        if (!w->visible) return FALSE;
    // The loop ends with w null both for an unknown handle and for a window whose ancestors are
    // all visible; the second lookup tells them apart.
    return hwnd && FindWindow(hwnd) ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (!w) return ForwardToOwner(hwnd, "foreground", 0);
    w = TopLevelOf(w);
    auto& ws = Windows();
    // topLevel runs bottom first, so removing the window and adding it at the end puts it on top.
    std::erase(ws.topLevel, w);
    ws.topLevel.push_back(w);
    // Owned windows (a dialog over the main window) stay above their owner.
    for (auto& [id, other] : ws.windows) {
        if (other->owner == w && !other->parent) {
            std::erase(ws.topLevel, other.get());
            ws.topLevel.push_back(other.get());
        }
    }
    if (auto* host = HostOrNull()) host->Raise();
    InvalidateWindow(w, nullptr, true, true);
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FindWindow(hwnd);
    if (!w) return ForwardToOwner(hwnd, "enable", enable);
    bool wasDisabled = !w->enabled;
    bool now = enable != FALSE;
    // WM_ENABLE goes out only on a real change. The return value is the earlier state: disabling
    // an enabled window returns FALSE, and enabling it again returns TRUE.
    if (w->enabled != now) {
        w->enabled = now;
        auto& ws = Windows();
        if (!now) {
            // A disabled window loses the capture and the focus of itself and its children.
            for (Window* f = ws.capture; f; f = f->parent)
                if (f == w) { ReleaseCapture(); break; }
        }
        SendMessageA(hwnd, WM_ENABLE, now, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}

// No frame is subtracted, so the client area is the whole window moved to the origin: a rect of
// (6, 13)-(134, 77) gives (0, 0)-(128, 64).
BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = FindWindow(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = FindWindow(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ScreenRect(w);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    // Taken before rect is overwritten; afterwards the uncovered area could no longer be worked
    // out.
    RECT old = ScreenRect(w);
    w->rect = RECT{x, y, x + width, y + height};
    if (w->visible) {
        // What the window uncovered must be drawn again; the window itself is drawn at its new place.
        if (w->parent) InvalidateWindow(w->parent, nullptr, true, false);
        else InvalidateBeneath(old, w);
        InvalidateWindow(w, nullptr, true, true);
    }
    (void)repaint;
    return TRUE;
}

HWND GetParent(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent->handle();
    return w->owner ? w->owner->handle() : nullptr;
}

// Searches direct children only, in creation order, and the first match wins when ids repeat.
HWND GetDlgItem(HWND dialog, int id) {
    Window* w = FindWindow(dialog);
    if (!w) return nullptr;
    for (Window* c : w->children)
        if (c->ctrlId == id) return c->handle();
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    return w ? w->ctrlId : 0;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    w->text = text ? text : "";
    return TRUE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    Window* w = FindWindow(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    // One byte is kept for the terminator: with size 5, "Print" is cut to "Prin" and 4 is
    // returned.
    int n = std::min<int>(static_cast<int>(w->text.size()), size - 1);
    std::memcpy(buffer, w->text.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = FindWindow(hwnd);
    return w && index == GWLP_USERDATA ? w->userData : 0;
}

// Only GWLP_USERDATA is stored. A return of 0 can mean either failure or an earlier value of 0.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FindWindow(hwnd);
    if (!w || index != GWLP_USERDATA) return 0;
    LONG_PTR old = w->userData;
    w->userData = value;
    return old;
}

HWND SetFocus(HWND hwnd) {
    auto& ws = Windows();
    HWND old = ws.focus ? ws.focus->handle() : nullptr;
    Window* w = hwnd ? FindWindow(hwnd) : nullptr;
    if (hwnd && !w) return nullptr;
    // A disabled or hidden window, or one inside such a window, is refused: the focus stays where
    // it was and its holder is returned. A null hwnd skips this test and clears the focus.
    if (w && !IsEnabledForInput(w)) return old;
    SetFocusTo(w);
    return old;
}

HWND GetFocus() {
    auto& ws = Windows();
    return ws.focus ? ws.focus->handle() : nullptr;
}

HWND SetCapture(HWND hwnd) {
    auto& ws = Windows();
    HWND old = ws.capture ? ws.capture->handle() : nullptr;
    ws.capture = FindWindow(hwnd);
    return old;
}

BOOL ReleaseCapture() {
    auto& ws = Windows();
    Window* old = ws.capture;
    // Cleared before the message, so the WM_CAPTURECHANGED handler sees no capture and a nested
    // ReleaseCapture sends nothing more.
    ws.capture = nullptr;
    if (old) SendMessageA(old->handle(), WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    auto& ws = Windows();
    return ws.capture ? ws.capture->handle() : nullptr;
}

SHORT GetKeyState(int key) {
    auto& ws = Windows();
    const bool down = (key == static_cast<int>(VK_CONTROL) && ws.controlDown) ||
                      (key == static_cast<int>(VK_SHIFT) && ws.shiftDown) ||
                      (key == static_cast<int>(VK_MENU) && ws.altDown);
    // The pressed state is the high bit, which makes the SHORT negative (-32768), so callers can
    // test for < 0. Keys other than Control, Shift and Alt report 0.
    return down ? static_cast<SHORT>(0x8000) : 0;
}
