// The timer service's system part on Windows, over native_timer.h (this file sees the program's
// declarations, so never <windows.h>): the system's multimedia timer runs the music's ticks on its
// own thread, and timeBeginPeriod is the system's, so the ticks keep to a 1 ms grid.
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/clock/public.h"
#include "platform/midi.h"
#include "platform/timer/system_timer.h"
#include "platform/timer/win32/native_timer.h"
#include "platform/core/win32/call_log.h"

namespace platform::midi {
namespace {

thread_local std::int64_t runningTickDueUs = -1;
std::atomic<int> punctualHolds{0};

// After a stall this long the schedule starts afresh instead of stamping every tick late.
constexpr std::int64_t kMaxLagUs = 100'000;

class MultimediaTimer final : public TimerService {
public:
    UINT MinPeriodMs() override { return win32::MinTimerPeriod(); }

    UINT SetEvent(UINT periodMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) override {
        if (!callback || periodMs == 0) return 0;
        auto event = std::make_unique<Event>();
        event->callback = callback;
        event->user = user;
        event->periodUs = std::int64_t{periodMs} * 1000;
        // A timer set from a tick (a song's restart) keeps that tick's schedule.
        const std::int64_t from = runningTickDueUs >= 0 ? runningTickDueUs : static_cast<std::int64_t>(core::SystemNowMicros());
        event->dueUs = from + event->periodUs;
        Event* raw = event.get();
        std::lock_guard guard(lock_);
        const unsigned id = win32::StartMultimediaTimer(periodMs, (kind & TIME_PERIODIC) != 0, &Tick, raw);
        win32::LogCall("timeSetEvent %u ms%s -> %u", periodMs, (kind & TIME_PERIODIC) ? " periodic" : "", id);
        if (id == 0) return 0;
        raw->id = id;
        events_[id] = std::move(event);
        return id;
    }

    MMRESULT KillEvent(UINT timerId) override {
        std::unique_ptr<Event> event;
        {
            std::lock_guard guard(lock_);
            auto it = events_.find(timerId);
            if (it == events_.end()) return TIMERR_NOCANDO;
            event = std::move(it->second);
            events_.erase(it);
        }
        // From the tick itself the event must outlive its own return: kept until the next kill.
        const bool fromTick = runningTickDueUs >= 0;
        win32::StopMultimediaTimer(timerId);
        win32::LogCall("timeKillEvent %u", timerId);
        if (fromTick) {
            std::lock_guard guard(lock_);
            retired_ = std::move(event);
        }
        return TIMERR_NOERROR;
    }

private:
    struct Event {
        unsigned id = 0;
        LPTIMECALLBACK callback = nullptr;
        DWORD_PTR user = 0;
        std::int64_t periodUs = 0;
        std::int64_t dueUs = 0;  // timer thread only once started
    };

    static void Tick(void* context) {
        auto* event = static_cast<Event*>(context);
        core::NoPresentOnSleep = true;  // the timer thread must never draw
        const auto now = static_cast<std::int64_t>(core::SystemNowMicros());
        if (now - event->dueUs > kMaxLagUs) event->dueUs = now;
        runningTickDueUs = event->dueUs;
        event->callback(event->id, 0, event->user, 0, 0);
        runningTickDueUs = -1;
        event->dueUs += event->periodUs;
    }

    std::mutex lock_;
    std::unordered_map<unsigned, std::unique_ptr<Event>> events_;
    std::unique_ptr<Event> retired_;
};

}  // namespace

void HoldPunctualTicks(bool hold) { punctualHolds.fetch_add(hold ? 1 : -1); }
bool PunctualTicksHeld() { return punctualHolds.load() > 0; }
std::int64_t TickDueMicros() { return runningTickDueUs; }

TimerService& SystemTimer() {
    static MultimediaTimer* system = new MultimediaTimer;
    return *system;
}

bool SystemBeginPeriod(UINT periodMs) {
    const unsigned r = win32::BeginTimerPeriod(periodMs);
    win32::LogCall("timeBeginPeriod %u -> %u", periodMs, r);
    return r == 0;
}

bool SystemEndPeriod(UINT periodMs) {
    const unsigned r = win32::EndTimerPeriod(periodMs);
    win32::LogCall("timeEndPeriod %u -> %u", periodMs, r);
    return r == 0;
}

}  // namespace platform::midi
