// The clocks and Sleep. They read the host's clock; before a host is installed (static
// constructors run before main installs it) they read the system's.
#include <cstdint>

#include "platform/clock.h"
#include "platform/clock/session_end.h"
#include "platform/clock/sleep_present.h"
#include "platform/clock/system_clock.h"
#include "platform/core/host.h"
#include "platform/window/public.h"

namespace {

// GetTickCount moves in whole ticks of 1/64 s: the animations pace their frames on it, so their speed
// is the same on every system and host.
constexpr std::uint64_t kTickMicros = 15625;

std::uint64_t NowMicros() {
    if (platform::Host* host = platform::core::HostOrNull()) return host->NowMicros();
    return platform::core::SystemNowMicros();
}

DWORD TickAt(std::uint64_t micros) { return static_cast<DWORD>(micros / kTickMicros * kTickMicros / 1000u); }

void SleepFor(std::uint64_t micros) {
    if (platform::Host* host = platform::core::HostOrNull()) {
        host->SleepMicros(micros);
        return;
    }
    platform::core::SystemSleepMicros(micros);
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
