// The window tree and the state of the window thread: classes, windows, focus, capture, the
// message queue and its timers. Internal to the platform.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/host.h"
#include "platform/window.h"

namespace platform::core {

struct WindowClass {
    std::string name;  // as registered
    WNDPROC proc = nullptr;
    UINT style = 0;
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
    HBRUSH background = nullptr;
};

struct Window {
    DWORD id = 0;
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    RECT rect{};  // in the parent's client coordinates (screen coordinates for top-level windows)
    Window* parent = nullptr;
    Window* owner = nullptr;
    std::vector<Window*> children;  // bottom first
    int ctrlId = 0;
    std::string text;
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool invalid = false;
    bool erase = false;
    RECT invalidRect{};
    bool destroying = false;
    LONG_PTR userData = 0;
    HFONT font = nullptr;
    // Buttons.
    bool pushed = false;
    bool tracking = false;
    // Dialogs.
    DLGPROC dlgProc = nullptr;
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    LONG_PTR dialogMsgResult = 0;

    HWND handle() const { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id)); }
};

struct Timer {
    Window* window = nullptr;
    UINT_PTR id = 0;
    UINT periodMs = 0;
    TIMERPROC proc = nullptr;
    std::uint64_t dueUs = 0;
};

struct WindowSystem {
    std::unordered_map<std::string, std::unique_ptr<WindowClass>> classes;  // lower-case names
    std::unordered_map<DWORD, std::unique_ptr<Window>> windows;
    std::vector<Window*> topLevel;  // z-order, bottom first
    DWORD nextId = 0x10010;
    Window* focus = nullptr;
    Window* capture = nullptr;
    HCURSOR cursor = nullptr;
    POINT cursorPos{512, 384};
    bool appActive = false;
    bool altDown = false;
    bool controlDown = false;
    bool shiftDown = false;
    bool leftDown = false;

    std::deque<MSG> queue;  // posted and input messages in arrival order
    int invalidCount = 0;   // windows waiting for WM_PAINT
    std::vector<Timer> timers;
    bool quitPosted = false;
    int quitCode = 0;
    std::uint32_t peekCalls = 0;
    std::uint64_t lastPumpUs = 0;
    bool timerFailureForTests = false;

    // Input from hosts and other threads.
    std::mutex inboxLock;
    std::vector<InputEvent> inbox;
    std::atomic<bool> inboxPending{false};
};

WindowSystem& Windows();
Window* FindWindow(HWND hwnd);
Window* Primary();  // the first top-level window without an owner: the one the host shows
RECT ScreenRect(const Window* w);
bool IsEnabledForInput(const Window* w);  // the window and all its ancestors are enabled
Window* TopLevelOf(Window* w);

}  // namespace platform::core
