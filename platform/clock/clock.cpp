// The clocks and Sleep. Before a host is installed (static constructors run before main installs
// it) they read the monotonic clock themselves.
#include <time.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/core/host.h"
#include "platform/window/screen.h"
#include "platform/clock/session_end.h"

namespace {

// GetTickCount moves in whole ticks of 1/64 s, as the original platform's tick does.
constexpr std::uint64_t kTickMicros = 15625;

std::uint64_t NowMicros() {
    if (platform::Host* host = platform::core::HostOrNull()) return host->NowMicros();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

DWORD TickAt(std::uint64_t micros) { return static_cast<DWORD>(micros / kTickMicros * kTickMicros / 1000u); }

void SleepFor(std::uint64_t micros) {
    if (platform::Host* host = platform::core::HostOrNull()) {
        host->SleepMicros(micros);
        return;
    }
    timespec pause{static_cast<time_t>(micros / 1000000u), static_cast<long>(micros % 1000000u) * 1000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

}  // namespace

namespace platform::core {
// Set on the music's timer thread, which sleeps too but must never draw.
thread_local bool NoPresentOnSleep = false;
}

DWORD GetTickCount() { return TickAt(NowMicros()); }

DWORD timeGetTime() { return static_cast<DWORD>(NowMicros() / 1000u); }

void Sleep(DWORD ms) {
    // The program sleeps between frames of its animations: show what it drew first.
    if (!platform::core::NoPresentOnSleep) platform::core::PresentIfDue(true);
    SleepFor(static_cast<std::uint64_t>(ms) * 1000u);
}

DWORD WaitForTickAfter(DWORD tick) {
    platform::core::PresentIfDue(true);
    for (;;) {
        const std::uint64_t now = NowMicros();
        const DWORD current = TickAt(now);
        if (current != tick || platform::core::SessionEnding()) return current;
        SleepFor((now / kTickMicros + 1) * kTickMicros - now);
    }
}
