/*
 * Simulates a host for tests, with time as a counter and input as a list held until the program
 * pumps it. The program blocks in WaitForEvents; a test feeds it through HoldInput or Advance,
 * which both end in Wake, and uses WaitUntilIdle to learn that it has settled. The mutex guards
 * the wait flags, held input, cursor name and full-screen log, while the clock and window states
 * are atomics.
 */
#include "platform/headless/headless_host.h"

#include <chrono>

#include "platform/clock/public.h"

namespace platform::headless {

// Audio loads the clock directly because NowMicros would move it on.
HeadlessHost::HeadlessHost() : audio_([this] { return clock_.load(std::memory_order_relaxed); }) {}

void HeadlessHost::WaitForEvents(std::uint32_t timeoutMs) {
    // ~0u means no timeout, so there is no span to skip; a timeout of 16 adds 16000 microseconds
    // and returns without blocking.
    if (autoAdvance_ && timeoutMs != ~0u) {
        clock_.fetch_add(std::uint64_t(timeoutMs) * 1000);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_ = true;
    cv_.notify_all();
    // A signal cannot wake the wait, so it looks at the end-of-session flag now and then.
    while (!cv_.wait_for(lock, std::chrono::milliseconds(20), [this] { return wake_ || stop_; }))
        if (core::SessionEnding()) break;
    // Wakes are remembered but not counted: one sent before the wait ends it at once, and several
    // collapse into one.
    wake_ = false;
    waiting_ = false;
}

void HeadlessHost::Wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = true;
    cv_.notify_all();
}

void HeadlessHost::Advance(std::uint64_t ms) {
    clock_.fetch_add(ms * 1000);
    Wake();
}

bool HeadlessHost::WaitUntilIdle(int realTimeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // After Wake, waiting_ stays true until the waiting thread runs again, so wake_ must be clear
    // too.
    return cv_.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), [this] { return (waiting_ && !wake_) || stop_; });
}

void HeadlessHost::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    cv_.notify_all();
}

void HeadlessHost::SetSystemCursor(SystemCursor cursor) {
    std::lock_guard<std::mutex> lock(mutex_);
    cursor_ = cursor == SystemCursor::Wait ? "wait" : "arrow";
}

void HeadlessHost::SetCursorImage(const CursorImage&) {
    std::lock_guard<std::mutex> lock(mutex_);
    cursor_ = "image";
}

std::string HeadlessHost::CursorShown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cursor_;
}

void HeadlessHost::ShowWindow(bool visible, bool minimized) {
    visible_ = visible;
    minimized_ = minimized;
}

bool HeadlessHost::SetFullScreen(bool on) {
    const bool refused = on && refuseFullScreen_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fullScreenRequests_.empty()) fullScreenRequests_ += ' ';
        fullScreenRequests_ += refused ? "refused" : on ? "on" : "off";
    }
    if (refused) return false;
    fullScreen_ = on;
    return true;
}

std::string HeadlessHost::FullScreenRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fullScreenRequests_;
}

}  // namespace platform::headless

namespace platform::headless {

void HeadlessHost::HoldInput(const InputEvent& event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_.push_back(event);
    }
    // Wake locks the same non-recursive mutex, so the block above must release it first.
    Wake();
}

void HeadlessHost::HoldKey(UINT vk, char ch) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.vk = vk;
    e.ch = ch;
    HoldInput(e);
    e.kind = InputEvent::Kind::KeyUp;
    e.ch = 0;
    HoldInput(e);
}

void HeadlessHost::HoldClick(int x, int y) {
    InputEvent e;
    e.x = x;
    e.y = y;
    for (InputEvent::Kind kind : {InputEvent::Kind::MouseMove, InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp}) {
        e.kind = kind;
        HoldInput(e);
    }
}

void HeadlessHost::PumpEvents() {
    std::vector<InputEvent> taken;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping keeps the order and lets PushInput run unlocked; input held meanwhile waits for
        // the next pump.
        taken.swap(held_);
    }
    for (const InputEvent& e : taken) PushInput(e);
}

}  // namespace platform::headless
