// The product host: one SDL2 window showing the 1024 x 768 screen, full screen on the desktop with
// its proportions kept, the mouse and keys, the cursor, the icon and the sound-effect channel.
//
// Nothing of SDL is touched until the program creates its window: a second start, which only hands
// over to the running copy and ends, never opens the display or the audio device.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/host.h"
#include "platform/sdl/finger_tap.h"
#include "platform/sdl/idle_wait.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/surface_present.h"

namespace platform::sdl {

class SdlHost : public Host {
public:
    SdlHost() = default;
    ~SdlHost() override;

    // Opens the display and the window (hidden until the program shows it). False when there is no
    // display or no renderer at all can be made; DisplayError() then says why.
    bool OpenDisplay() override;
    bool Open() { return OpenDisplay(); }
    bool DisplayFailed() const { return displayFailed_; }
    const std::string& DisplayError() const { return displayError_; }

    std::uint64_t NowMicros() override;
    void SleepMicros(std::uint64_t us) override;
    void WaitForEvents(std::uint32_t timeoutMs) override;
    void Wake() override;
    void PumpEvents() override;
    void Present(const std::uint32_t* pixels) override;
    void SetSystemCursor(SystemCursor cursor) override;
    void SetCursorImage(const CursorImage& image) override;
    void SetIcon(const CursorImage& image) override;
    void ShowWindow(bool visible, bool minimized) override;
    void Raise() override;
    bool SetFullScreen(bool on) override;
    AudioOut* Audio() override;
    POINT CursorPos() override { return POINT{mouseX_, mouseY_}; }

private:
    bool CreateRenderer(RendererKind kind);
    bool CreateFirstRenderer(const std::vector<RendererKind>& kinds);
    void DestroyRenderer();
    void TimePresent(double ms, const std::uint32_t* pixels);
    void FinishStart();
    bool RequestFullScreen();
    void Redraw();
    void Translate(const SDL_Event& e);
    void SetMouse(int x, int y);  // from the window's pixels
    void Apply(const std::vector<TouchAction>& actions);  // what the fingers made

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SurfacePresenter surface_;  // the software path where the driver has a framebuffer of its own
    std::string videoDriver_;
    std::vector<RendererKind> rendererOrder_;
    RendererKind rendererKind_ = RendererKind::SdlDefault;
    bool rendererForced_ = false;
    PresentTimer presentTimer_;
    bool displayFailed_ = false;
    std::string displayError_;
    std::atomic<bool> videoReady_{false};
    Uint32 wakeEvent_ = 0;
    std::atomic<bool> wakePending_{false};
    std::atomic<bool> pumping_{false};  // read by Wake on other threads
    IdleWait idleWait_;  // the wait before the display opens
    bool fullScreen_ = false;
    bool fullScreenPending_ = false;
    bool managerFullScreen_ = false;  // the window manager was asked directly (X11)
    bool presented_ = false;
    FingerTap fingers_;
    int mouseX_ = 512;
    int mouseY_ = 384;
    std::map<const void*, SDL_Cursor*> cursors_;
    SDL_Cursor* systemCursors_[2] = {nullptr, nullptr};
    bool audioOpened_ = false;
    std::unique_ptr<AudioOut> audio_;
};

}  // namespace platform::sdl
