/*
 * Runs plain function-and-context ticks on WINMM's multimedia timers. Each timer's user value
 * points to a heap record, which OnTimer unpacks on the timer thread; the record stays in a locked
 * map under the timer's id until that id is stopped.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/timer/win32/native_timer.h"

namespace platform::win32 {

namespace {

struct TickTarget {
    TimerTick tick;
    void* context;
};

void CALLBACK OnTimer(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* target = reinterpret_cast<TickTarget*>(user);
    // Nothing reads target after this call, so a tick may stop its own timer, which frees the
    // record.
    target->tick(target->context);
}

std::mutex targetsLock;
// Never destroyed, so a stop during process exit still finds the map.
std::map<unsigned, std::unique_ptr<TickTarget>>& Targets() {
    static auto* targets = new std::map<unsigned, std::unique_ptr<TickTarget>>;
    return *targets;
}

}  // namespace

unsigned StartMultimediaTimer(unsigned periodMs, bool periodic, TimerTick tick, void* context) {
    auto target = std::make_unique<TickTarget>(TickTarget{tick, context});
    const UINT kind = (periodic ? TIME_PERIODIC : TIME_ONESHOT) | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS;
    const MMRESULT id = timeSetEvent(periodMs, 1, OnTimer, reinterpret_cast<DWORD_PTR>(target.get()), kind);
    if (id == 0) return 0;
    std::lock_guard guard(targetsLock);
    Targets()[id] = std::move(target);
    return id;
}

// With TIME_KILL_SYNCHRONOUS the tick has finished when timeKillEvent returns, so its target goes.
bool StopMultimediaTimer(unsigned id) {
    // Kill before taking the lock: it waits for a running tick, and one that needs targetsLock
    // itself would deadlock.
    const bool stopped = timeKillEvent(id) == TIMERR_NOERROR;
    std::lock_guard guard(targetsLock);
    Targets().erase(id);
    return stopped;
}

unsigned BeginTimerPeriod(unsigned ms) { return timeBeginPeriod(ms); }
unsigned EndTimerPeriod(unsigned ms) { return timeEndPeriod(ms); }

unsigned MinTimerPeriod() {
    TIMECAPS caps{};
    return timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR ? caps.wPeriodMin : 1;
}

}  // namespace platform::win32
