#include "platform/sdl/sdl_host.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/clock/public.h"
#include "platform/window/public.h"
#include "platform/sdl/display_facts.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"

namespace platform::sdl {
namespace {

std::uint64_t MonotonicMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u;
}

bool RenderReport() { return std::getenv("PINTALOO_RENDER_REPORT") != nullptr; }

}  // namespace

SdlHost::~SdlHost() {
    if (audio_) core::AnnounceAudioOutput(nullptr);
    audio_.reset();
    for (auto& [key, cursor] : cursors_) SDL_FreeCursor(cursor);
    for (SDL_Cursor* c : systemCursors_)
        if (c) SDL_FreeCursor(c);
    DestroyRenderer();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlHost::OpenDisplay() {
    if (window_) return true;
    if (displayFailed_) return false;
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The host makes the mouse from the fingers itself, so that a two-finger tap presses nothing.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        window_ = SDL_CreateWindow("Pintaloo 20", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                   kScreenHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    }
    if (window_) {
        SDL_SetWindowMinimumSize(window_, 320, 240);
        const char* driver = SDL_GetCurrentVideoDriver();
        videoDriver_ = driver ? driver : "";
        if (ShowsNothingUnasked(videoDriver_, std::getenv("SDL_VIDEODRIVER"))) {
            SDL_SetError("no display found (DISPLAY or WAYLAND_DISPLAY; SDL_VIDEODRIVER chooses one)");
        } else {
            DisplayFacts facts = LearnDisplayFacts(window_);
            rendererForced_ = !facts.forced.empty();
            rendererOrder_ = RendererOrder(facts);
            if (CreateFirstRenderer(rendererOrder_)) {
                wakeEvent_ = SDL_RegisterEvents(1);
                WatchDisplayLoss(window_, *this);
                videoReady_ = true;
                return true;
            }
        }
    }
    displayFailed_ = true;
    displayError_ = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
}

bool SdlHost::CreateFirstRenderer(const std::vector<RendererKind>& kinds) {
    for (RendererKind kind : kinds)
        if (CreateRenderer(kind)) return true;
    return false;
}

bool SdlHost::CreateRenderer(RendererKind kind) {
    DestroyRenderer();
    Uint32 flags = 0;
    // Only a driver with a framebuffer of its own gives the software renderer a path without GL.
    if (kind == RendererKind::Software && HasNativeFramebuffer(videoDriver_))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (kind == RendererKind::Gpu) flags = SDL_RENDERER_ACCELERATED;
    if (kind == RendererKind::Software) flags = SDL_RENDERER_SOFTWARE;
    if (kind == RendererKind::Software && HasNativeFramebuffer(videoDriver_) && surface_.Open(window_)) {
        rendererKind_ = kind;
        return true;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (renderer_) {
        SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                     kScreenHeight);
    }
    if (!texture_) {
        if (RenderReport())
            std::fprintf(stderr, "pintaloo: no %s renderer on %s: %s\n", RendererKindName(kind), videoDriver_.c_str(),
                         SDL_GetError());
        DestroyRenderer();
        return false;
    }
    rendererKind_ = kind;
    presentTimer_.Restart();
    return true;
}

void SdlHost::DestroyRenderer() {
    surface_.Close();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
}

// The chosen GPU renderer is checked on the program's own first frames, so nothing waits for a
// probe; one found slow gives way to the software renderer where that needs no GL.
void SdlHost::TimePresent(double ms, const std::uint32_t* pixels) {
    if (!presentTimer_.Add(ms)) return;
    double median = presentTimer_.MedianMs();
    if (RenderReport()) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        std::fprintf(stderr, "pintaloo: renderer %s (%s) on %s presents in %.2f ms\n", info.name,
                     RendererKindName(rendererKind_), videoDriver_.c_str(), median);
    }
    if (rendererForced_ || rendererKind_ != RendererKind::Gpu || median < kSlowPresentMs ||
        !HasNativeFramebuffer(videoDriver_))
        return;
    if (!CreateRenderer(RendererKind::Software) && !CreateFirstRenderer(rendererOrder_)) return;
    SDL_UpdateTexture(texture_, nullptr, pixels, kScreenWidth * 4);
    Redraw();
}

std::uint64_t SdlHost::NowMicros() { return MonotonicMicros(); }

void SdlHost::SleepMicros(std::uint64_t us) { platform::core::SystemSleepMicros(us); }

void SdlHost::WaitForEvents(std::uint32_t timeoutMs) {
    // As long as asked: every source of work for the window thread wakes it (input and the instance
    // channel through PushInput and WakeHost, the end-of-session signals through their thread).
    if (!videoReady_) {
        idleWait_.Wait(timeoutMs);
        return;
    }
    if (presented_) FinishStart();
    int wait = timeoutMs > static_cast<std::uint32_t>(INT_MAX) ? -1 : static_cast<int>(timeoutMs);
    // A finger's press held back is let through when its moment ends, input or not.
    if (const std::uint64_t deadline = fingers_.Deadline()) {
        const std::uint64_t now = MonotonicMicros() / 1000;
        const int left = deadline > now ? static_cast<int>(deadline - now) : 0;
        if (wait < 0 || left < wait) wait = left;
    }
    SDL_WaitEventTimeout(nullptr, wait);
}

void SdlHost::Wake() {
    idleWait_.Wake();
    // While the window thread polls, what the waker queued is looked at after the poll anyway.
    if (!videoReady_ || pumping_ || wakePending_.exchange(true)) return;
    SDL_Event e{};
    e.type = wakeEvent_;
    // A full queue already wakes the wait; a wake that stays pending would swallow all later ones.
    if (SDL_PushEvent(&e) != 1) wakePending_ = false;
}

void SdlHost::PumpEvents() {
    if (!videoReady_) return;
    pumping_ = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
    std::vector<TouchAction> actions;
    fingers_.Tick(MonotonicMicros() / 1000, actions);
    Apply(actions);
    pumping_ = false;
}

void SdlHost::Translate(const SDL_Event& e) {
    InputEvent in;
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // x and y are fractions of the window (of the screen's area where the renderer scales).
        int w = kScreenWidth, h = kScreenHeight;
        if (surface_.Active()) SDL_GetWindowSize(window_, &w, &h);
        int x = static_cast<int>(e.tfinger.x * float(w)), y = static_cast<int>(e.tfinger.y * float(h));
        if (surface_.Active()) surface_.ToScreen(&x, &y);
        x = std::clamp(x, 0, kScreenWidth - 1);
        y = std::clamp(y, 0, kScreenHeight - 1);
        const std::uint64_t now = MonotonicMicros() / 1000;
        const std::int64_t finger = e.tfinger.fingerId;
        std::vector<TouchAction> actions;
        if (e.type == SDL_FINGERDOWN) fingers_.Down(finger, x, y, now, actions);
        else if (e.type == SDL_FINGERMOTION) fingers_.Move(finger, x, y, now, actions);
        else fingers_.Up(finger, x, y, now, actions);
        Apply(actions);
        return;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the fingers make their own mouse
        SetMouse(e.motion.x, e.motion.y);
        in.kind = InputEvent::Kind::MouseMove;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        SetMouse(e.button.x, e.button.y);
        in.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
        in.button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        in.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        in.vk = VirtualKey(e.key.keysym.sym);
        in.ch = e.type == SDL_KEYDOWN ? TypedCharacter(e.key.keysym.sym, e.key.keysym.mod) : 0;
        in.repeat = e.key.repeat != 0;
        if (!in.vk) return;
        break;
    case SDL_QUIT:
        if (DisplayConnectionLost(window_)) EndForLostDisplay("the connection to the Wayland compositor was lost");
        in.kind = InputEvent::Kind::Close;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        // SDL follows a window's close request with SDL_QUIT, which is the one that counts: taking
        // both would be two close requests, and the second ends the ending screen at once.
        case SDL_WINDOWEVENT_CLOSE: return;
        case SDL_WINDOWEVENT_FOCUS_GAINED: in.kind = InputEvent::Kind::Activate; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            std::vector<TouchAction> actions;
            fingers_.Reset(actions);
            Apply(actions);
            in.kind = InputEvent::Kind::Deactivate;
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: in.kind = InputEvent::Kind::Minimized; break;
        case SDL_WINDOWEVENT_RESTORED: in.kind = InputEvent::Kind::Restored; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Redraw();
            return;
        default: return;
        }
        break;
    case SDL_SYSWMEVENT:
        if (WindowDestroyedUnderUs(window_, e)) EndForLostDisplay("another program destroyed the window");
        return;
    default:
        if (e.type == wakeEvent_) wakePending_ = false;
        return;
    }
    in.x = mouseX_;
    in.y = mouseY_;
    PushInput(in);
}

void SdlHost::Apply(const std::vector<TouchAction>& actions) {
    for (const TouchAction& a : actions) {
        InputEvent in;
        if (a.kind == TouchAction::Kind::Undo) {
            // The key that takes back the last change; the program ignores it while a fill or the
            // wipe runs.
            in.kind = InputEvent::Kind::KeyDown;
            in.vk = VK_BACK;
            in.ch = 0x08;
            in.x = mouseX_;
            in.y = mouseY_;
            PushInput(in);
            in.kind = InputEvent::Kind::KeyUp;
            in.ch = 0;
            PushInput(in);
            continue;
        }
        mouseX_ = a.x;
        mouseY_ = a.y;
        in.kind = a.kind == TouchAction::Kind::Move    ? InputEvent::Kind::MouseMove
                  : a.kind == TouchAction::Kind::Press ? InputEvent::Kind::MouseDown
                                                       : InputEvent::Kind::MouseUp;
        in.x = a.x;
        in.y = a.y;
        PushInput(in);
    }
}

void SdlHost::SetMouse(int x, int y) {
    if (surface_.Active()) surface_.ToScreen(&x, &y);
    mouseX_ = std::clamp(x, 0, kScreenWidth - 1);
    mouseY_ = std::clamp(y, 0, kScreenHeight - 1);
}

void SdlHost::Present(const std::uint32_t* pixels) {
    if (surface_.Active()) {
        surface_.Present(pixels);
        presented_ = true;
        return;
    }
    if (!renderer_ || !texture_) return;
    std::uint64_t start = MonotonicMicros();
    SDL_UpdateTexture(texture_, nullptr, pixels, kScreenWidth * 4);
    Redraw();
    presented_ = true;
    TimePresent(double(MonotonicMicros() - start) / 1000.0, pixels);
}

void SdlHost::Redraw() {
    if (surface_.Active()) return surface_.Redraw();
    if (!renderer_ || !texture_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlHost::SetSystemCursor(SystemCursor cursor) {
    if (!window_) return;
    int i = cursor == SystemCursor::Wait ? 1 : 0;
    if (!systemCursors_[i])
        systemCursors_[i] = SDL_CreateSystemCursor(i ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    if (systemCursors_[i]) SDL_SetCursor(systemCursors_[i]);
}

void SdlHost::SetCursorImage(const CursorImage& image) {
    if (!window_) return;
    auto it = cursors_.find(image.pixels);
    if (it == cursors_.end()) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return;
        SDL_Cursor* c = SDL_CreateColorCursor(s, image.hotX, image.hotY);
        SDL_FreeSurface(s);
        if (!c) return;
        it = cursors_.emplace(image.pixels, c).first;
    }
    SDL_SetCursor(it->second);
}

void SdlHost::SetIcon(const CursorImage& image) {
    if (!window_) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

void SdlHost::ShowWindow(bool visible, bool minimized) {
    if (!window_) return;
    if (!visible) {
        SDL_HideWindow(window_);
        return;
    }
    SDL_ShowWindow(window_);
    if (minimized) SDL_MinimizeWindow(window_);
    else SDL_RestoreWindow(window_);
    // Some window managers apply full screen only to a window that is mapped.
    if (fullScreen_ && !minimized) fullScreenPending_ = true;
}

void SdlHost::Raise() {
    if (!window_) return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

bool SdlHost::SetFullScreen(bool on) {
    if (!window_) return false;
    if (on) {
        // Cover the desktop as a borderless window first: without a window manager that is all full
        // screen can be; with one, the full-screen request takes over.
        SDL_Rect bounds{};
        int display = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        fullScreen_ = true;
        // Before the first frame the request would hold the picture back, so it follows it.
        if (!presented_) {
            fullScreenPending_ = true;
            return true;
        }
        fullScreenPending_ = false;
        return RequestFullScreen();
    }
    fullScreen_ = false;
    fullScreenPending_ = false;
    if (managerFullScreen_) SendFullScreenState(window_, false);
    managerFullScreen_ = false;
    // SDL leaves a window that it never made full screen as it is, without a request.
    bool ok = SDL_SetWindowFullscreen(window_, 0) == 0;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, kScreenWidth, kScreenHeight);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return ok;
}

// SDL's X11 driver waits up to 100 ms for the window manager to act on a full-screen request. Where
// none runs, nothing would answer, and the borderless window that covers the display is full
// screen already; so the request goes only where a manager can take it.
bool SdlHost::RequestFullScreen() {
    if (!WindowManagerRuns(window_)) return true;
    // On X11 the window already covers the display; the manager is told and its answer not awaited.
    if (SendFullScreenState(window_, true)) {
        managerFullScreen_ = true;
        return true;
    }
    fullScreen_ = SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    return fullScreen_;
}

// What start-up leaves for the first idle moment after the first frame: the full-screen request
// and the audio device, so that the picture waits for neither the window manager nor the sound server.
void SdlHost::FinishStart() {
    if (fullScreenPending_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN)) {
        fullScreenPending_ = false;
        RequestFullScreen();
    }
    if (!audioOpened_) Audio();
}

AudioOut* SdlHost::Audio() {
    // Window thread only, like every other call of the host's but Wake.
    if (!audioOpened_) {
        audioOpened_ = true;
        audio_ = CreateSdlAudio();
        // The music renders into it from now on (the SoundFont loads here, after the first frame).
        if (audio_) core::AnnounceAudioOutput(audio_.get());
    }
    return audio_.get();
}

}  // namespace platform::sdl
