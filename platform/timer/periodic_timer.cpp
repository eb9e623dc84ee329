// timeGetDevCaps, timeBeginPeriod, timeEndPeriod, timeSetEvent and timeKillEvent over the installed
// timer service.
#include <atomic>

#include "platform/midi.h"
#include "platform/timer/thread_timer.h"

namespace platform::midi {
namespace {

std::atomic<TimerService*> installed{nullptr};

}  // namespace

void SetTimerService(TimerService* service) { installed.store(service); }

TimerService& CurrentTimerService() {
    if (TimerService* service = installed.load()) return *service;
    // Never destroyed: a static object's destructor may still cancel a timer at process exit.
    static ThreadTimer* thread = new ThreadTimer;
    return *thread;
}

}  // namespace platform::midi

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    caps->wPeriodMin = platform::midi::CurrentTimerService().MinPeriodMs();
    caps->wPeriodMax = 1'000'000;
    return TIMERR_NOERROR;
}

// The timer thread always keeps to its period, so a period request has nothing to change.
MMRESULT timeBeginPeriod(UINT periodMs) { return periodMs == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT periodMs) { return periodMs == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }

UINT timeSetEvent(UINT delayMs, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT eventKind) {
    return platform::midi::CurrentTimerService().SetEvent(delayMs, callback, user, eventKind);
}

MMRESULT timeKillEvent(UINT timerId) { return platform::midi::CurrentTimerService().KillEvent(timerId); }
