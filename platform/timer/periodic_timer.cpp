// timeGetDevCaps, timeBeginPeriod, timeEndPeriod, timeSetEvent and timeKillEvent over the installed
// timer service.
#include <atomic>

#include "platform/midi.h"
#include "platform/timer/system_timer.h"

namespace platform::midi {
namespace {

// Null means the system timer serves the calls.
std::atomic<TimerService*> installed{nullptr};

}  // namespace

// The service isn't owned here and must outlive its use; null goes back to the system timer.
void SetTimerService(TimerService* service) { installed.store(service); }

// Looked up anew on each call, so events should be killed before another service is installed:
// timeKillEvent asks the current one.
TimerService& CurrentTimerService() {
    if (TimerService* service = installed.load()) return *service;
    return SystemTimer();
}

}  // namespace platform::midi

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    // A larger structure is accepted, a smaller one refused before anything is written.
    if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    caps->wPeriodMin = platform::midi::CurrentTimerService().MinPeriodMs();
    caps->wPeriodMax = 1'000'000;
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT periodMs) {
    // A period of 0 is refused without asking the system.
    return periodMs != 0 && platform::midi::SystemBeginPeriod(periodMs) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
MMRESULT timeEndPeriod(UINT periodMs) {
    return periodMs != 0 && platform::midi::SystemEndPeriod(periodMs) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

// The second argument, the resolution, is ignored.
UINT timeSetEvent(UINT delayMs, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT eventKind) {
    return platform::midi::CurrentTimerService().SetEvent(delayMs, callback, user, eventKind);
}

MMRESULT timeKillEvent(UINT timerId) { return platform::midi::CurrentTimerService().KillEvent(timerId); }
