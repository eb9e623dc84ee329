// The performance counter, sleeps and the DPI awareness of the process.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/clock/public.h"
#include "platform/win32/native_window.h"

namespace platform::win32 {

// The clock service's Windows part holds the performance counter and the rounded-up sleep.
std::uint64_t MonotonicMicros() { return core::SystemNowMicros(); }

void SleepMicros(std::uint64_t us) { core::SystemSleepMicros(us); }

void BecomeDpiAware() {
    // Windows 10 1703 and later; older systems read the manifest's setting instead.
    using SetContext = BOOL(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto set = user32 ? reinterpret_cast<SetContext>(
                            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                      : nullptr;
    if (set && set(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)))) return;  // per monitor, v2
    SetProcessDPIAware();
}

}  // namespace platform::win32
