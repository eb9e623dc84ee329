// The window tree, the message queue and the input state of the window thread. Internal to the core.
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
void RegisterBuiltinClasses();

// Queue helpers.
void PostTo(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
void DrainInbox();         // turns host input into messages
void PumpHost(bool force); // host events, the instance channel and presenting, at most every ~1 ms
bool HasPendingWork();     // anything GetMessage would return now

// Painting.
void InvalidateWindow(Window* w, const RECT* rect, bool erase, bool children);
void ValidateWindow(Window* w);
void InvalidateBeneath(const RECT& screenRect, const Window* except);  // after a top-level window goes
HDC MakeWindowDc(Window* w);
void FreeWindowDc(HDC hdc);

// Sends WM_DRAWITEM for an owner-drawn button right now.
void RedrawButton(Window* button, UINT action);
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT MessageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Enter and Escape of a modal window: true when the key was taken.
bool HandleDialogKey(Window* dialog, const MSG& msg);
void RunModalLoop(Window* dialog, Window* owner);

// Single instance: answers requests of later processes, and forwards calls on their behalf.
void PollInstanceChannel();
bool ForwardWindowCall(DWORD remoteId, const char* op, int argument, int* result);

// Test hooks.
void SetTimerFailureForTests(bool fail);

}  // namespace platform::core
