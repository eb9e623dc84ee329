// The sleep of the POSIX clock, with the sleep call passed in so its loop can be tried against
// every answer the call may give.
#pragma once
#include <time.h>

#include <cstdint>

namespace platform::core {

using SleepCall = int (*)(const timespec* request, timespec* remaining);

// Sleeps `micros` with `call` (nanosleep in the product). An interrupting signal does not end the
// wait: it goes on with the time that was left. Any other failure ends it at once, so a refused
// sleep can never turn into a busy loop.
void SleepWith(SleepCall call, std::uint64_t micros);

}  // namespace platform::core
