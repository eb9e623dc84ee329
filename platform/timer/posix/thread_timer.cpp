#include "platform/timer/posix/thread_timer.h"

#include <time.h>

#include <algorithm>
#include <atomic>

#include "platform/clock/public.h"
#include "platform/timer/system_timer.h"

namespace platform::midi {
namespace {

std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// After a stall this long (a suspended machine, a stopped process) the schedule starts afresh
// instead of firing every missed tick at once.
constexpr std::int64_t kMaxLagNs = 100'000'000;

// Batched ticks come at most this late, inside the built-in synthesizer's latency: the thread
// wakes about every 20 ms instead of every millisecond while the output buffers ahead.
constexpr std::int64_t kBatchSlackNs = 20'000'000;

thread_local std::int64_t runningTickDueUs = -1;
std::atomic<int> punctualHolds{0};

}  // namespace

void HoldPunctualTicks(bool hold) { punctualHolds.fetch_add(hold ? 1 : -1); }
bool PunctualTicksHeld() { return punctualHolds.load() > 0; }

std::int64_t TickDueMicros() { return runningTickDueUs; }

TimerService& SystemTimer() {
    static ThreadTimer* thread = new ThreadTimer;
    return *thread;
}

// The timer thread always keeps to its period, so a period request has nothing to change.
bool SystemBeginPeriod(UINT) { return true; }
bool SystemEndPeriod(UINT) { return true; }

ThreadTimer::~ThreadTimer() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

UINT ThreadTimer::SetEvent(UINT periodMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) {
    if (!callback || periodMs == 0) return 0;
    std::lock_guard<std::mutex> hold(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    const std::int64_t period = std::int64_t(periodMs) * 1'000'000;
    UINT id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    // A timer set from a tick (a song's restart) keeps that tick's schedule, however late it ran.
    const std::int64_t from = runningTickDueUs >= 0 ? runningTickDueUs * 1000 : NowNs();
    events_.push_back(Event{id, period, from + period, callback, user, (kind & TIME_PERIODIC) != 0});
    changed_.notify_all();
    return id;
}

MMRESULT ThreadTimer::KillEvent(UINT timerId) {
    std::unique_lock<std::mutex> hold(mutex_);
    auto it = std::find_if(events_.begin(), events_.end(), [&](const Event& e) { return e.id == timerId; });
    bool known = it != events_.end();
    if (known) events_.erase(it);
    changed_.notify_all();
    if (std::this_thread::get_id() != thread_.get_id()) tickDone_.wait(hold, [&] { return running_ != timerId; });
    return known || running_ == timerId ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

void ThreadTimer::Run() {
    // The music's ticks sleep on this thread, and only the window thread may draw.
    platform::core::NoPresentOnSleep = true;
    std::unique_lock<std::mutex> hold(mutex_);
    while (!stop_) {
        if (events_.empty()) {
            changed_.wait(hold);
            continue;
        }
        auto next = std::min_element(events_.begin(), events_.end(),
                                     [](const Event& a, const Event& b) { return a.dueNs < b.dueNs; });
        std::int64_t now = NowNs();
        if (next->dueNs > now) {
            // The condition variable's steady clock is CLOCK_MONOTONIC, the clock of dueNs.
            const std::int64_t slack = PunctualTicksHeld() ? 0 : kBatchSlackNs;
            auto wake = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(next->dueNs + slack));
            changed_.wait_until(hold, wake);
            continue;
        }
        Event fire = *next;
        const std::int64_t dueNs = fire.dueNs;
        if (fire.periodic) {
            next->dueNs += fire.periodNs;
            if (now - next->dueNs > kMaxLagNs) next->dueNs = now + fire.periodNs;
        } else {
            events_.erase(next);
        }
        running_ = fire.id;
        hold.unlock();
        runningTickDueUs = dueNs / 1000;
        fire.callback(fire.id, 0, fire.user, 0, 0);
        runningTickDueUs = -1;
        hold.lock();
        running_ = 0;
        tickDone_.notify_all();
    }
}

}  // namespace platform::midi
