// A host that does nothing but keep a clock the test sets. For tests and benchmarks of one piece of
// the program that needs a clock, a sleep or a sound channel and no window system; override what
// the test needs to watch.
#pragma once
#include <cstdint>

#include "platform/core/host.h"

namespace platform::headless {

class QuietHost : public Host {
public:
    explicit QuietHost(AudioOut* audio = nullptr) : audio_(audio) {}

    void SetMillis(std::uint64_t ms) { now_ = ms * 1000; }

    std::uint64_t NowMicros() override { return now_; }
    void SleepMicros(std::uint64_t us) override { now_ += us; }
    void WaitForEvents(std::uint32_t) override {}
    void Wake() override {}
    void PumpEvents() override {}
    void Present(const std::uint32_t*) override {}
    void SetSystemCursor(SystemCursor) override {}
    void SetCursorImage(const CursorImage&) override {}
    void SetIcon(const CursorImage&) override {}
    void ShowWindow(bool, bool) override {}
    void Raise() override {}
    bool SetFullScreen(bool) override { return true; }
    AudioOut* Audio() override { return audio_; }
    POINT CursorPos() override { return POINT{0, 0}; }

protected:
    std::uint64_t now_ = 0;
    AudioOut* audio_;
};

}  // namespace platform::headless
