// What the system part of the clock service provides (clock/posix/ on Linux; one subfolder per
// system). The shared part in clock/ steps the tick, presents before a sleep and turns the end of the
// session into WM_ENDSESSION; these are only the calls it cannot make itself. They serve until a
// host is installed (static constructors run before main installs it), and the hosts that have no
// clock of their own use them too.
#pragma once
#include <cstdint>

namespace platform::core {

// Microseconds of a clock that never goes back and does not jump with the time of day.
std::uint64_t SystemNowMicros();
// Waits at least `micros` unless the system refuses the wait; a signal does not shorten it.
void SystemSleepMicros(std::uint64_t micros);

// The system part also defines InstallSessionEndSignals (clock/session_end.h): how the system tells
// a process that the session ends, turned into RequestSessionEnd.

}  // namespace platform::core
