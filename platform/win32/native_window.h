// The Win32 window behind the Windows host, seen through plain C++ types only: this header is the
// seam between the files that include <windows.h> and those that see the program's own window
// declarations of the same names, so no file ever includes both.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform::win32 {

struct NativeEvent {
    enum class Kind {
        MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Close, Activate, Deactivate, Minimized, Restored,
        SessionEnd,  // WM_ENDSESSION with the session really ending: save now, before returning
        QueryEndSession,  // WM_QUERYENDSESSION: the program's main window is asked before returning
    };
    Kind kind = Kind::MouseMove;
    int x = 0;  // in the 1024 x 768 screen
    int y = 0;
    int button = 0;  // 0 left, 1 right, 2 middle
    unsigned vk = 0;
    char ch = 0;  // the character the key types, in Windows-1252; 0 for none
    bool repeat = false;
};

// 32-bit 0xAARRGGBB pixels, top row first.
struct NativeImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    const std::uint32_t* pixels = nullptr;
};

// Where the screen goes inside a client area of the given size: scaled with its proportions kept,
// centred, black bars around it.
struct ScreenPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
ScreenPlacement PlaceScreen(int clientWidth, int clientHeight, int screenWidth, int screenHeight);
// A client-area point in screen coordinates, clamped to the screen.
void ClientToScreenPixel(const ScreenPlacement& place, int screenWidth, int screenHeight, int* x, int* y);

class NativeWindow {
public:
    using Sink = void (*)(void* context, const NativeEvent& event);
    NativeWindow(Sink sink, void* context, int screenWidth, int screenHeight);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // Creates the (hidden) window on the monitor the pointer is on. False with a reason when it
    // cannot be made.
    bool Open(std::string* error);
    bool IsOpen() const;
    // Dispatches every waiting window message; events reach the sink meanwhile.
    void Pump();
    // Waits for a window message or Wake, at most timeoutMs.
    void Wait(std::uint32_t timeoutMs);
    void Wake();  // any thread
    void Present(const std::uint32_t* pixels);
    void SetWaitCursor(bool wait);
    void SetCursorImage(const NativeImage& image);
    void SetIcon(const NativeImage& image);
    void Show(bool visible, bool minimized);
    void Raise();
    bool SetFullScreen(bool on);

    struct State;

private:
    std::unique_ptr<State> state_;
};

std::uint64_t MonotonicMicros();
void SleepMicros(std::uint64_t us);
// Per-monitor DPI awareness, before any window exists.
void BecomeDpiAware();

}  // namespace platform::win32
