// The browser host: the 1024 x 768 screen on a canvas, the pointer (mouse, touch and pen) and the
// keys from the page, the tab's visibility and focus as activation, the cursors on the canvas.
//
// Everything runs on the page's one thread. The program's blocking waits give the page back to the
// browser through Asyncify; while the program waits, the page's event handlers queue input in
// JavaScript, and PumpEvents takes it into the core on the program's own turn.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/host.h"

namespace platform::web {

class WebHost : public Host {
public:
    WebHost();
    ~WebHost() override;

    std::uint64_t NowMicros() override;
    void SleepMicros(std::uint64_t us) override;
    void WaitForEvents(std::uint32_t timeoutMs) override;
    void Wake() override;
    void PumpEvents() override;
    void Present(const std::uint32_t* pixels) override;
    void SetSystemCursor(SystemCursor cursor) override;
    void SetCursorImage(const CursorImage& image) override;
    // The page's icon is the site's own (the manifest names it).
    void SetIcon(const CursorImage&) override {}
    // The canvas is the page: there is nothing to hide or minimize.
    void ShowWindow(bool, bool) override {}
    void Raise() override;
    // A browser grants full screen only inside a gesture: the request is kept and made on the
    // first tap or click on the canvas.
    bool SetFullScreen(bool on) override;
    AudioOut* Audio() override;
    POINT CursorPos() override;

private:
    std::vector<std::uint8_t> rgba_;  // the screen as the canvas takes it
    std::unique_ptr<AudioOut> audio_;
};

}  // namespace platform::web
