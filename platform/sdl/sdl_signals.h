// The signals that end a session (SIGHUP, SIGINT, SIGTERM) go to the program as WM_ENDSESSION instead
// of SDL's quit event, which would show the ending screen and wait for a click nobody makes.
#pragma once

namespace platform::sdl {

// Before SDL_Init, so SDL leaves the signals alone. SDL's wait cannot be woken from a signal handler,
// so one small thread, asleep on a semaphore the handler posts, wakes the window thread for it.
void InstallSessionEndSignals();

}  // namespace platform::sdl
