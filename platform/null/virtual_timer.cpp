/*
 * Simulates a periodic timer by counting down each event's remaining time as Step is called.
 * Callbacks run inside Step on the caller's thread and may set or kill timers, so a tick first
 * collects the ids that are due and then looks each one up again before firing it.
 */
#include "platform/null/virtual_timer.h"

#include <algorithm>

namespace platform::headless {

VirtualTimer::VirtualTimer(UINT minPeriodMs) : minPeriod_(minPeriodMs) { midi::SetTimerService(this); }

VirtualTimer::~VirtualTimer() { midi::SetTimerService(nullptr); }

UINT VirtualTimer::SetEvent(UINT periodMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) {
    // 0 is the failure value, which is why ids start at 1.
    if (!callback || periodMs == 0) return 0;
    UINT id = nextId_++;
    events_.push_back(Event{id, periodMs, periodMs, callback, user, (kind & TIME_PERIODIC) != 0});
    ++timersSet_;
    if (ticking_ && onSetDuringTick) onSetDuringTick();
    return id;
}

MMRESULT VirtualTimer::KillEvent(UINT timerId) {
    auto it = std::find_if(events_.begin(), events_.end(), [&](const Event& e) { return e.id == timerId; });
    if (it == events_.end()) return TIMERR_NOCANDO;
    events_.erase(it);
    return TIMERR_NOERROR;
}

void VirtualTimer::Step() {
    ++ticks_;
    std::vector<UINT> due;
    for (Event& e : events_) {
        // Clamped at 0 because the value is unsigned. With a minimum period of 10, a 25 ms timer
        // goes 25, 15, 5, 0 and fires on the third tick.
        e.remainingMs = e.remainingMs > minPeriod_ ? e.remainingMs - minPeriod_ : 0;
        if (e.remainingMs == 0) due.push_back(e.id);
    }
    ticking_ = true;
    for (UINT id : due) {
        auto it = std::find_if(events_.begin(), events_.end(), [&](const Event& e) { return e.id == id; });
        if (it == events_.end()) continue;  // cancelled by an earlier callback of this tick
        // Work from a copy: the callback may add or erase events, which invalidates the iterator.
        // The event is rearmed or removed beforehand, so a periodic callback can kill its own
        // timer.
        Event fire = *it;
        if (fire.periodic) it->remainingMs = fire.periodMs;
        else events_.erase(it);
        fire.callback(fire.id, 0, fire.user, 0, 0);
    }
    ticking_ = false;
}

}  // namespace platform::headless
