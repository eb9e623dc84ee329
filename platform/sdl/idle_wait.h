// The window thread's wait while SDL has no display to wait on (before the window opens, and after
// the display is lost): the timeout asked for, or until Wake from any thread. A wake that comes
// before the wait is not lost: the next wait returns at once.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::sdl {

class IdleWait {
public:
    // timeoutMs ~0u waits until woken.
    void Wait(std::uint32_t timeoutMs) {
        std::unique_lock<std::mutex> hold(mutex_);
        if (timeoutMs == ~0u) woken_.wait(hold, [this] { return awake_; });
        else woken_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return awake_; });
        awake_ = false;
    }
    void Wake() {
        std::lock_guard<std::mutex> hold(mutex_);
        awake_ = true;
        woken_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool awake_ = false;
};

}  // namespace platform::sdl
