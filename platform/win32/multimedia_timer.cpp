// timeSetEvent and its family on Windows: the system's multimedia timer runs the music's ticks on
// its own thread, and timeBeginPeriod is the system's, so the ticks keep to a 1 ms grid.
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/midi.h"
#include "platform/timer/timer_service.h"
#include "platform/win32/call_log.h"
#include "platform/win32/native_midi.h"
#include "platform/win32/native_window.h"

namespace platform::core {
extern thread_local bool NoPresentOnSleep;
}

namespace platform::midi {
namespace {

// The scheduled time of the tick running on this thread, on the MonotonicMicros clock, or -1
// outside a tick. KillEvent reads the sign to learn whether a callback called it.
thread_local std::int64_t runningTickDueUs = -1;
// A count and not a flag, so holds may overlap: after two holds and one release it is 1 and ticks
// are still held. Every hold needs its own release.
std::atomic<int> punctualHolds{0};

// After a stall this long the schedule starts afresh instead of stamping every tick late.
constexpr std::int64_t kMaxLagUs = 100'000;

// Owns one heap-allocated Event per started timer, found by id, while the system's timer keeps the
// raw pointer as its context. The Event must therefore stay at its address and outlive the ticks
// that use it.
class MultimediaTimer final : public TimerService {
public:
    UINT MinPeriodMs() override { return win32::MinTimerPeriod(); }

    UINT SetEvent(UINT periodMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) override {
        if (!callback || periodMs == 0) return 0;
        auto event = std::make_unique<Event>();
        event->callback = callback;
        event->user = user;
        event->periodUs = std::int64_t{periodMs} * 1000;
        event->dueUs = static_cast<std::int64_t>(win32::MonotonicMicros()) + event->periodUs;
        Event* raw = event.get();
        // Held across the start, so a KillEvent from another thread or an early tick waits until
        // the id is in the map.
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
            // The lock covers the lookup and is dropped before the stop, so a tick running
            // meanwhile can call SetEvent or KillEvent without blocking on this call.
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
            // Tick still adds the period to this Event after the callback returns. It is freed
            // when a later kill from a tick replaces it.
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
        const auto now = static_cast<std::int64_t>(win32::MonotonicMicros());
        // With a 10 ms period and a due time of 1,000,000 us, a tick at 1,004,000 is still stamped
        // 1,000,000 and the next is due at 1,010,000, so small delays do not add up. At 1,150,000
        // the lag exceeds the limit: the stamp becomes 1,150,000 and the next 1,160,000.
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

// Not owned; null selects the built-in system timer.
std::atomic<TimerService*> installedTimer{nullptr};

}  // namespace

void HoldPunctualTicks(bool hold) { punctualHolds.fetch_add(hold ? 1 : -1); }
bool PunctualTicksHeld() { return punctualHolds.load() > 0; }
std::int64_t TickDueMicros() { return runningTickDueUs; }

void SetTimerService(TimerService* service) { installedTimer.store(service); }

TimerService& CurrentTimerService() {
    if (TimerService* service = installedTimer.load()) return *service;
    static MultimediaTimer* system = new MultimediaTimer;  // a static's destructor may still kill a timer
    return *system;
}

}  // namespace platform::midi

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    caps->wPeriodMin = platform::midi::CurrentTimerService().MinPeriodMs();
    caps->wPeriodMax = 1'000'000;
    return TIMERR_NOERROR;
}

// Goes straight to the system, even when another TimerService is installed.
MMRESULT timeBeginPeriod(UINT periodMs) {
    if (periodMs == 0) return TIMERR_NOCANDO;
    const unsigned r = platform::win32::BeginTimerPeriod(periodMs);
    platform::win32::LogCall("timeBeginPeriod %u -> %u", periodMs, r);
    return r == 0 ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT periodMs) {
    if (periodMs == 0) return TIMERR_NOCANDO;
    const unsigned r = platform::win32::EndTimerPeriod(periodMs);
    platform::win32::LogCall("timeEndPeriod %u -> %u", periodMs, r);
    return r == 0 ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

// The unnamed second parameter, the resolution, is ignored.
UINT timeSetEvent(UINT delayMs, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT eventKind) {
    return platform::midi::CurrentTimerService().SetEvent(delayMs, callback, user, eventKind);
}

MMRESULT timeKillEvent(UINT timerId) { return platform::midi::CurrentTimerService().KillEvent(timerId); }
