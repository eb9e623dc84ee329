// The clock's system part over POSIX: the monotonic clock and nanosleep.
#include <time.h>

#include <cerrno>

#include "platform/clock/posix/posix_sleep.h"
#include "platform/clock/system_clock.h"

namespace platform::core {

std::uint64_t SystemNowMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

void SleepWith(SleepCall call, std::uint64_t micros) {
    // Split so that tv_nsec stays below one second, as nanosleep requires: 2500000 becomes 2 s and
    // 500000000 ns.
    timespec pause{static_cast<time_t>(micros / 1000000u), static_cast<long>(micros % 1000000u) * 1000L};
    for (;;) {
        timespec left{};
        if (call(&pause, &left) == 0 || errno != EINTR) return;
        // Only EINTR gets here; asking for the whole pause again would lengthen the wait with each
        // signal.
        pause = left;
    }
}

void SystemSleepMicros(std::uint64_t micros) { SleepWith(::nanosleep, micros); }

}  // namespace platform::core
