// The test host: no display, a virtual clock, input injected by the test, the screen read back.
// The program's code path is the product's; only the host differs.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <utility>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/host.h"
#include "platform/null/recording_audio.h"

namespace platform::headless {

class HeadlessHost : public Host {
public:
    HeadlessHost();

    // Every read of the clock moves it on by one microsecond, so a loop that waits for the clock to
    // change ends, and a run is the same every time.
    std::uint64_t NowMicros() override { return clock_.fetch_add(1, std::memory_order_relaxed) + 1; }
    void SleepMicros(std::uint64_t us) override { clock_.fetch_add(us, std::memory_order_relaxed); }
    void WaitForEvents(std::uint32_t timeoutMs) override;
    void Wake() override;
    void PumpEvents() override;
    void Present(const std::uint32_t* pixels) override {
        presents_.fetch_add(1);
        if (presentObserver_) presentObserver_(pixels);
    }
    void SetSystemCursor(SystemCursor cursor) override;
    void SetCursorImage(const CursorImage& image) override;
    void SetIcon(const CursorImage& image) override { iconSet_ = true; }
    void ShowWindow(bool visible, bool minimized) override;
    void Raise() override { raised_.fetch_add(1); }
    bool SetFullScreen(bool on) override;
    AudioOut* Audio() override { return &audio_; }
    POINT CursorPos() override { return POINT{0, 0}; }

    // For tests.
    // Input the host keeps until the program pumps it, as a real host's event queue does: what a
    // person does while the program is busy waits there.
    void HoldInput(const InputEvent& event);
    void HoldKey(UINT vk, char ch = 0);      // press and release
    void HoldClick(int x, int y);            // move, press, release
    void Advance(std::uint64_t ms);       // moves the clock on and wakes the program
    void SetAutoAdvance(bool on) { autoAdvance_ = on; }  // an idle wait with a timeout lets that time pass
    // Sees every present on the window thread (set before the program starts).
    void SetPresentObserver(std::function<void(const std::uint32_t*)> observer) { presentObserver_ = std::move(observer); }
    void RefuseFullScreen(bool refuse) { refuseFullScreen_ = refuse; }
    bool WaitUntilIdle(int realTimeoutMs);  // the window thread waits for input with nothing to do
    void Stop();                            // ends every wait for good
    std::uint64_t Now() const { return clock_.load(); }
    int Presents() const { return presents_.load(); }
    bool FullScreen() const { return fullScreen_.load(); }
    // Every full-screen request in order: "on", "refused" or "off", space-separated.
    std::string FullScreenRequests() const;
    bool Visible() const { return visible_.load(); }
    bool Minimized() const { return minimized_.load(); }
    int Raised() const { return raised_.load(); }
    std::string CursorShown() const;  // "arrow", "wait" or "image"
    RecordingAudio& Sounds() { return audio_; }

private:
    std::atomic<std::uint64_t> clock_{10'000'000};
    std::atomic<int> presents_{0};
    std::atomic<bool> fullScreen_{false};
    std::atomic<bool> visible_{false};
    std::atomic<bool> minimized_{false};
    std::atomic<int> raised_{0};
    std::atomic<bool> refuseFullScreen_{false};
    std::atomic<bool> autoAdvance_{false};
    bool iconSet_ = false;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool waiting_ = false;
    bool wake_ = false;
    bool stop_ = false;
    std::string cursor_ = "arrow";
    std::string fullScreenRequests_;
    RecordingAudio audio_;
    std::function<void(const std::uint32_t*)> presentObserver_;
    std::vector<InputEvent> held_;  // under mutex_
};

}  // namespace platform::headless
