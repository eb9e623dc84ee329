// A host whose clock stands where the test puts it; nothing else of the host is used by the log.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/core/host.h"

class ClockHost : public platform::Host {
public:
    ClockHost() { platform::SetHost(this); }
    ~ClockHost() override { platform::SetHost(nullptr); }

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
    platform::AudioOut* Audio() override { return nullptr; }
    POINT CursorPos() override { return POINT{0, 0}; }

private:
    std::uint64_t now_ = 0;
};

// Each test writes its log.txt in a fresh folder of its own.
inline std::string EnterFreshFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string path = std::string(base && *base ? base : "/tmp") + "/pintaloo-log-XXXXXX";
    if (!mkdtemp(path.data()) || chdir(path.c_str()) != 0) std::abort();
    return path;
}
