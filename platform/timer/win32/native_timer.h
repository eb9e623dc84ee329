// The multimedia timer of WINMM, seen through plain C++ types (a seam header, as native_window.h is
// to the host).
#pragma once

namespace platform::win32 {

using TimerTick = void (*)(void* context);
// A periodic (or one-shot) timer on the system's multimedia timer thread; 0 when refused. Stopping
// returns once the tick no longer runs.
unsigned StartMultimediaTimer(unsigned periodMs, bool periodic, TimerTick tick, void* context);
bool StopMultimediaTimer(unsigned id);
unsigned BeginTimerPeriod(unsigned ms);
unsigned EndTimerPeriod(unsigned ms);
unsigned MinTimerPeriod();

}  // namespace platform::win32
