// The clock's system part on Windows: QueryPerformanceCounter and Sleep. Sees only system_clock.h,
// which declares nothing of the program's Windows names.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/clock/system_clock.h"

namespace platform::core {

std::uint64_t SystemNowMicros() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f.QuadPart > 0 ? f.QuadPart : LONGLONG{1000000};
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    const auto ticks = static_cast<std::uint64_t>(now.QuadPart);
    const auto f = static_cast<std::uint64_t>(frequency);
    return ticks / f * 1000000u + ticks % f * 1000000u / f;
}

// Sleep counts whole milliseconds: rounded up, so the wait is never shorter than asked.
void SystemSleepMicros(std::uint64_t micros) { ::Sleep(static_cast<DWORD>((micros + 999) / 1000)); }

}  // namespace platform::core
