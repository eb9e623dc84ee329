// The Windows product host: the Win32 window of native_window.h behind the Host interface, and the
// sound-effect channel. Nothing of the display is touched until the program creates its window,
// so a second start that only hands over never opens a window.
#pragma once
#include <memory>
#include <string>

#include "platform/core/host.h"
#include "platform/win32/native_window.h"

namespace platform::win32 {

class Win32Host : public Host {
public:
    Win32Host();
    ~Win32Host() override;

    bool OpenDisplay() override;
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
    static void OnEvent(void* context, const NativeEvent& event);
    void Handle(const NativeEvent& event);

    NativeWindow window_;
    bool opened_ = false;
    bool displayFailed_ = false;
    std::string displayError_;
    int mouseX_ = 512;
    int mouseY_ = 384;
    bool audioOpened_ = false;
    std::unique_ptr<AudioOut> audio_;
};

}  // namespace platform::win32
