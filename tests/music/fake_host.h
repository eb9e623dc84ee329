// A host with a clock the test sets, a recorded sound channel (or none), and nothing else.
#pragma once
#include <cstdint>

#include "platform/core/host.h"
#include "platform/headless/recording_audio.h"

class FakeHost : public platform::Host {
public:
    explicit FakeHost(bool withAudio = true) : withAudio_(withAudio) { platform::SetHost(this); }
    ~FakeHost() override { platform::SetHost(nullptr); }

    void SetMillis(std::uint64_t ms) { now_ = ms * 1000; }

    std::uint64_t NowMicros() override { return now_; }
    void SleepMicros(std::uint64_t us) override { now_ += us; }
    void WaitForEvents(std::uint32_t) override {}
    void Wake() override {}
    void PumpEvents() override {}
    void Present(const std::uint32_t*) override {}
    void SetSystemCursor(platform::SystemCursor) override {}
    void SetCursorImage(const platform::CursorImage&) override {}
    void SetIcon(const platform::CursorImage&) override {}
    void ShowWindow(bool, bool) override {}
    void Raise() override {}
    bool SetFullScreen(bool) override { return true; }
    platform::AudioOut* Audio() override { return withAudio_ ? &audio : nullptr; }
    POINT CursorPos() override { return POINT{0, 0}; }

    platform::RecordingAudio audio{[this] { return now_; }};

private:
    bool withAudio_;
    std::uint64_t now_ = 0;
};
