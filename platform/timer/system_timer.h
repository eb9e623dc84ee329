// What the system part of the timer service provides (timer/posix/ on Linux, timer/win32/ on
// Windows). The shared part in timer/ keeps the installed service and the timeSetEvent family over
// it; the system part runs the ticks, and also defines TickDueMicros and the punctual-ticks hold
// (timer_service.h), which belong to its tick thread.
#pragma once
#include "platform/midi.h"
#include "platform/timer/timer_service.h"

namespace platform::midi {

// The system's periodic timer, used while no other service is installed. Made on first use and
// never destroyed: a static object's destructor may still kill a timer at process exit.
TimerService& SystemTimer();
// What timeBeginPeriod and timeEndPeriod ask of the system (periodMs > 0): false when refused.
bool SystemBeginPeriod(UINT periodMs);
bool SystemEndPeriod(UINT periodMs);

}  // namespace platform::midi
