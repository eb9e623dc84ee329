// The periodic multimedia timer behind timeSetEvent and timeKillEvent. The product runs a timer
// thread; the headless host installs a virtual timer that a test steps tick by tick.
#pragma once
#include <cstdint>

#include "platform/midi.h"

namespace platform::midi {

class TimerService {
public:
    virtual ~TimerService() = default;
    virtual UINT MinPeriodMs() = 0;
    // 0 when the timer cannot be created.
    virtual UINT SetEvent(UINT periodMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) = 0;
    // Returns once the timer's callback no longer runs, unless called from that callback.
    virtual MMRESULT KillEvent(UINT timerId) = 0;
};

// On the timer thread while a tick runs: the monotonic time in microseconds at which that tick was
// due; -1 elsewhere. Messages sent from a tick are stamped with it, so a tick that runs late still
// sounds on time.
std::int64_t TickDueMicros();

// An output that plays each message the moment it arrives (an ALSA port) needs every tick on time,
// and holds the timer to that while it is open. Without one, the timer thread may run ticks in
// small batches, each stamped with its own due time, and wake a quarter as often.
void HoldPunctualTicks(bool hold);
bool PunctualTicksHeld();

// Null restores the timer thread.
void SetTimerService(TimerService* service);
TimerService& CurrentTimerService();

}  // namespace platform::midi
