// The performance counter, sleeps and the DPI awareness of the process.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/win32/native_window.h"

namespace platform::win32 {

std::uint64_t MonotonicMicros() {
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

void SleepMicros(std::uint64_t us) {
    // Sleep counts whole milliseconds; the timer period set at start makes them about that long.
    ::Sleep(static_cast<DWORD>((us + 999) / 1000));
}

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
