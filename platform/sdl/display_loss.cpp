#include "platform/sdl/display_loss.h"

#include <SDL_syswm.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/clock/public.h"
#include "platform/sdl/idle_wait.h"

#ifdef PINTALOO_WITH_X11
#include <X11/Xlib.h>
#endif
#ifdef PINTALOO_WITH_WAYLAND
#include <wayland-client.h>
#endif

namespace platform::sdl {
namespace {

Host* soundHost = nullptr;
pthread_t windowThread;
std::atomic<bool> ending{false};

// What the save may touch while the display is gone: a clock, sleeps and the sound channel.
class NoDisplayHost : public Host {
public:
    std::uint64_t NowMicros() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u;
    }
    void SleepMicros(std::uint64_t us) override {
        timespec ts{static_cast<time_t>(us / 1000000u), static_cast<long>((us % 1000000u) * 1000u)};
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }
    void WaitForEvents(std::uint32_t timeoutMs) override { idleWait_.Wait(timeoutMs); }
    void Wake() override { idleWait_.Wake(); }
    void PumpEvents() override {}
    void Present(const std::uint32_t*) override {}
    void SetSystemCursor(SystemCursor) override {}
    void SetCursorImage(const CursorImage&) override {}
    void SetIcon(const CursorImage&) override {}
    void ShowWindow(bool, bool) override {}
    void Raise() override {}
    bool SetFullScreen(bool) override { return false; }
    AudioOut* Audio() override { return soundHost ? soundHost->Audio() : nullptr; }
    POINT CursorPos() override { return POINT{0, 0}; }

private:
    IdleWait idleWait_;
};

#ifdef PINTALOO_WITH_X11
int OnXIoError(Display*) { EndForLostDisplay("the connection to the X server was lost"); }

// Another client may destroy the window or a resource of ours at any time; the requests that follow
// fail and the program goes on. A few lines tell a developer it happened.
int OnXError(Display* display, XErrorEvent* error) {
    static int told = 0;
    if (told < 5) {
        ++told;
        char text[128] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "pintaloo: X error ignored: %s (request %d, resource 0x%lx)\n", text,
                     static_cast<int>(error->request_code), error->resourceid);
    }
    return 0;
}
#endif

}  // namespace

void WatchDisplayLoss(SDL_Window* window, Host& host) {
    soundHost = &host;
    windowThread = pthread_self();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#ifdef PINTALOO_WITH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        // Both handlers are the process's; Xlib gives no per-display ones.
        XSetIOErrorHandler(OnXIoError);
        XSetErrorHandler(OnXError);
    }
#else
    (void)window;
#endif
}

bool DisplayConnectionLost(SDL_Window* window) {
#ifdef PINTALOO_WITH_WAYLAND
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND)
        return wl_display_get_error(info.info.wl.display) != 0;
#else
    (void)window;
#endif
    return false;
}

bool WindowDestroyedUnderUs(SDL_Window* window, const SDL_Event& event) {
#ifdef PINTALOO_WITH_X11
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != DestroyNotify) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
           x.xdestroywindow.window == info.info.x11.window;
#else
    (void)window;
    (void)event;
    return false;
#endif
}

void EndForLostDisplay(const char* why) {
    // Xlib may report the loss again from a call the save makes; the first report does the work.
    // Another thread waits for the window thread, whose next call on the display reports it too.
    if (!pthread_equal(pthread_self(), windowThread)) {
        for (;;) pause();
    }
    if (ending.exchange(true)) {
        std::fprintf(stderr, "pintaloo: %s while keeping the page\n", why);
        _exit(1);
    }
    std::fprintf(stderr, "pintaloo: %s; the page is kept and the program ends\n", why);
    static NoDisplayHost stand_in;
    SetHost(&stand_in);
    core::EndSessionNow();
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace platform::sdl
