// The product host: one SDL2 window showing the 1024 x 768 screen, full screen on the desktop with
// its proportions kept, the mouse and keys, the cursor, the icon and the sound-effect channel.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/host.h"

namespace platform::sdl {

class SdlHost : public Host {
public:
    SdlHost() = default;
    ~SdlHost() override;

    // Opens the window (hidden until the program shows it). False when there is no display.
    bool Open();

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
    AudioOut* Audio() override { return audio_.get(); }
    POINT CursorPos() override { return POINT{mouseX_, mouseY_}; }

private:
    bool CreateRenderer(bool accelerated);
    double MeasurePresentMs();
    void Redraw();
    void Translate(const SDL_Event& e);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Uint32 wakeEvent_ = 0;
    std::atomic<bool> wakePending_{false};
    bool pumping_ = false;
    bool fullScreen_ = false;
    int mouseX_ = 512;
    int mouseY_ = 384;
    std::map<const void*, SDL_Cursor*> cursors_;
    SDL_Cursor* systemCursors_[2] = {nullptr, nullptr};
    std::unique_ptr<AudioOut> audio_;
};

}  // namespace platform::sdl
